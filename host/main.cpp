// The host executable: loads the engine library beside it and enters it.
#include <dlfcn.h>
#include <linux/limits.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

using ExeMainFn = int (*)(void* instance, unsigned int ignored, const char* commandLine);

// The folder of this executable, so the library is found beside it wherever the host is started from.
std::string ExecutableFolder() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (n <= 0) return ".";
  path[n] = '\0';
  std::string s(path);
  std::size_t slash = s.rfind('/');
  return slash == std::string::npos ? "." : s.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv) {
  std::string library = ExecutableFolder() + "/liborvanel.so";
  // Global symbols, so plug-ins loaded later can reach the engine's call-backs.
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!handle) {
    std::fprintf(stderr, "orvanel: cannot load %s: %s\n", library.c_str(), dlerror());
    return 1;
  }
  auto exeMain = reinterpret_cast<ExeMainFn>(dlsym(handle, "ExeMain"));
  if (!exeMain) {
    std::fprintf(stderr, "orvanel: %s has no ExeMain\n", library.c_str());
    dlclose(handle);
    return 1;
  }
  const char* commandLine = argc > 1 ? argv[1] : "";
  int result = exeMain(handle, 0, commandLine);
  // The library stays loaded: its own libraries may still run exit handlers.
  return result == 1 ? 0 : 1;
}
