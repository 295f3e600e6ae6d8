// The main configuration file "main.cfg".
#include <cstdio>
#include <string>

#include "framework/path.h"
#include "shell/game_ui.h"

int CGameUI::ReadMainConfig(const char* path) {
  if (!path) return 0;
  std::FILE* file = std::fopen(ResolvePath(path).c_str(), "rb");
  if (!file) return 0;
  // Read to the end: a read that stops early counts as unreadable.
  char buffer[4096];
  while (std::fread(buffer, 1, sizeof(buffer), file) == sizeof(buffer)) {
  }
  bool ok = std::ferror(file) == 0;
  std::fclose(file);
  return ok ? 1 : 0;
}
