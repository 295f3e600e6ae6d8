// Every fuzz target's committed corpus, seeds and regression inputs, replayed once through its entry: a
// regression fails here as the crash, leak or sanitizer report it was, without a fuzzer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/fuzz_target.h"

namespace fs = std::filesystem;

namespace {

// Root of the layout: corpus files, dictionaries and the fuzz sources are all looked up beneath it
// by target name.
const fs::path kFuzzDir = ORVANEL_FUZZ_DIR;

std::vector<fs::path> CorpusFiles(const std::string& target) {
  std::vector<fs::path> files;
  // With an error code, a missing folder gives an empty list instead of an exception, and TestBody
  // then reports which target has no corpus.
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(kFuzzDir / "corpus" / target, ignored)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  // Directory order is unspecified; sorting replays the files in the same order each run.
  std::sort(files.begin(), files.end());
  return files;
}

// One instance replays one target. It overrides TestBody itself because main registers it at run
// time, once per row, instead of through a TEST macro.
class CorpusReplay : public ::testing::Test {
 public:
  explicit CorpusReplay(CFuzzTargetRow row) : row_(row) {}
  void TestBody() override {
    std::vector<fs::path> files = CorpusFiles(row_.name);
    ASSERT_FALSE(files.empty()) << "no corpus for " << row_.name;
    for (const fs::path& file : files) {
      SCOPED_TRACE(file.filename().string());
      std::ifstream in(file, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // An expectation, not an assertion, so one failing input does not hide the files after it.
      // An empty file is replayed too, with size 0.
      EXPECT_EQ(0, row_.entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
  }

 private:
  CFuzzTargetRow row_;
};

// Each corpus folder and dictionary belongs to a target, and each target has both.
TEST(FuzzLayout, CorpusFoldersAndDictionariesMatchTheTargets) {
  // Here targets are checked for a dictionary and a source file, then folders and dictionaries for
  // a target. A target without a corpus folder is caught by CorpusReplay instead.
  std::set<std::string> targets;
  for (const CFuzzTargetRow& row : FuzzTargets()) {
    targets.insert(row.name);
    EXPECT_TRUE(fs::exists(kFuzzDir / "dict" / (std::string(row.name) + ".dict"))) << row.name;
    EXPECT_TRUE(fs::exists(kFuzzDir / (std::string(row.name) + "_fuzz.cpp"))) << row.name;
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(kFuzzDir / "corpus")) {
    EXPECT_TRUE(targets.count(entry.path().filename().string())) << entry.path();
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(kFuzzDir / "dict")) {
    EXPECT_TRUE(targets.count(entry.path().stem().string())) << entry.path();
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Registration has to come before RUN_ALL_TESTS. The factory runs only later, so it captures the
  // row by value; googletest deletes the test it returns.
  for (const CFuzzTargetRow& row : FuzzTargets()) {
    ::testing::RegisterTest("CorpusReplay", row.name, nullptr, nullptr, __FILE__, __LINE__,
                            [row]() -> ::testing::Test* { return new CorpusReplay(row); });
  }
  return RUN_ALL_TESTS();
}
