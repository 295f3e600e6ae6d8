// The flag line: sparse lists read back to the same bytes; damaged lines neither allocate nor lose a list.
#include "data/flag_list_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "framework/token_reader.h"
#include "support/keyed_text.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"

namespace {

// Fixture that owns one flag list in flags_. Load() passes the address of that pointer, so a
// successful read can put a new list in place of the old one.
class FlagListLineTest : public ::testing::Test {
 protected:
  void TearDown() override { delete flags_; }

  // Reads the line's key, then the list into flags_; the result, what was printed and the next token.
  int Load(const std::string& text, std::string* printed, std::string* next) {
    return ReadAfterKey(dir_, text, "FLAGS:", printed, next,
                        [&](CDataFileReader& reader) { return LoadCreateBListOpenFile(reader.GetFile(), &flags_); });
  }
  std::string Save(const CBList* list) {
    return WrittenText(dir_, [&](std::FILE* file) { return SaveBListOpenFile(file, list, kFlagListKey); });
  }
  // The nonzero bytes of flags_ by position.
  std::map<int, int> Set() const {
    std::map<int, int> set;
    for (int i = 0; flags_ && i < flags_->GetSize(); ++i) {
      // Data is indexed from 0 while positions on the line count from 1, hence i + 1. Without a
      // list the loop ends at once and the map is empty.
      if (flags_->GetData()[i]) set[i + 1] = flags_->GetData()[i];
    }
    return set;
  }

  TempDir dir_;
  CBList* flags_ = nullptr;
};

TEST_F(FlagListLineTest, SparseListReadsBackToTheSameBytes) {
  CBList list;
  ASSERT_EQ(InitBList(&list, 300), 1);
  SetBListByte(&list, 1, 1);
  SetBListByte(&list, 7, 255);
  SetBListByte(&list, 300, 42);
  // The line holds the size and then only the nonzero bytes. The set positions include both ends
  // of the list, 1 and 300, and 255 is the largest value a byte can hold.
  const std::string golden = "FLAGS: 300; 1 1; 7 255; 300 42\n";
  ASSERT_EQ(Save(&list), golden);

  for (const char* end : {"\n", "\r\n"}) {
    SCOPED_TRACE(end);
    std::string text = golden;
    // The last character of the golden line is its line feed; swapping it tests both line ends
    // with the same content.
    text.replace(text.size() - 1, 1, end);
    // A list read before is replaced (and freed).
    delete flags_;
    flags_ = new CBList;
    ASSERT_EQ(InitBList(flags_, 3), 1);
    std::string printed, next;
    ASSERT_EQ(Load(text + "VAC: 2\n", &printed, &next), 1);
    EXPECT_EQ(printed, "");
    // Finding "VAC:" next shows that the read consumed the whole flag line and nothing beyond it.
    EXPECT_EQ(next, "VAC:");
    EXPECT_EQ(Save(flags_), golden);
  }
  // No list writes nothing at all, whereas a list of size 0 still writes its key and size.
  EXPECT_EQ(Save(nullptr), "");
  CBList empty;
  EXPECT_EQ(Save(&empty), "FLAGS: 0\n");
}

TEST_F(FlagListLineTest, DamagedLines) {
  struct Case {
    std::string name;
    std::string text;
    int ok;
    int size;
    std::map<int, int> set;
    std::string printed;
  };
  const std::string tooLong(6000, 'x');
  // A bad entry costs only itself, and the rest of the line is still read; a bad size fails the
  // whole line. Values wrap to a byte: 300 becomes 300 - 256 = 44 and -1 becomes 255. Size 65535
  // is the last one accepted. In "no size on the line" the 7 of the next line must not be taken
  // for the size.
  const Case cases[] = {
      {"position beyond the size", "FLAGS: 10; 3 4; 12 1; 5 6\n", 1, 10, {{3, 4}, {5, 6}},
       "ERROR (LoadCreateBListOpenFile): Could not load 12\n"},
      {"position 0 and a huge one", "FLAGS: 10; 0 1; 99999999999 2; 4 1\n", 1, 10, {{4, 1}},
       "ERROR (LoadCreateBListOpenFile): Could not load 0\n"
       "ERROR (LoadCreateBListOpenFile): Could not load 99999999999\n"},
      {"values keep their low byte; missing ones are 0", "FLAGS: 5; 2 300; 3; word; 4 -1\n", 1, 5,
       {{2, 44}, {4, 255}}, ""},
      {"an over-long entry", "FLAGS: 5; " + tooLong + "; 1 9\n", 1, 5, {{1, 9}}, ""},
      {"cut after an entry", "FLAGS: 5; 2 7", 1, 5, {{2, 7}}, ""},
      {"largest size", "FLAGS: 65535; 65535 3\n", 1, 65535, {{65535, 3}}, ""},
      {"huge size", "FLAGS: 4000000000; 1 1\n", 0, 3, {},
       "ERROR (LoadCreateBListOpenFile): Invalid list size 4000000000\n"},
      {"size past the 16-bit positions", "FLAGS: 65536\n", 0, 3, {},
       "ERROR (LoadCreateBListOpenFile): Invalid list size 65536\n"},
      {"negative size", "FLAGS: -1\n", 0, 3, {}, "ERROR (LoadCreateBListOpenFile): Invalid list size -1\n"},
      {"no size on the line", "FLAGS:\n7 1\n", 0, 3, {}, "ERROR (LoadCreateBListOpenFile): Missing list size\n"},
      {"cut after the key", "FLAGS:", 0, 3, {}, "ERROR (LoadCreateBListOpenFile): Missing list size\n"},
      {"empty input", "", 0, 3, {}, "ERROR (LoadCreateBListOpenFile): Missing list size\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A failed line leaves the list the character had.
    delete flags_;
    flags_ = new CBList;
    ASSERT_EQ(InitBList(flags_, 3), 1);
    // Remembered for comparison only. After a successful read this list has been freed, so the
    // pointer must not be followed.
    CBList* before = flags_;
    std::string printed, next;
    EXPECT_EQ(Load(c.text, &printed, &next), c.ok);
    EXPECT_EQ(printed, c.printed);
    ASSERT_NE(flags_, nullptr);
    if (!c.ok) {
      // The same pointer, together with size 3 and no set bytes below, shows that a failed line
      // left the old list untouched.
      EXPECT_EQ(flags_, before);
    }
    EXPECT_EQ(flags_->GetSize(), c.size);
    EXPECT_EQ(Set(), c.set);
  }
}

TEST_F(FlagListLineTest, FailedWriteIsReported) {
  CBList list;
  ASSERT_EQ(InitBList(&list, 2), 1);
  // Mode "r" needs an existing file, so an empty one is created first. Writing to a stream opened
  // for reading fails, which must come back as 0.
  dir_.Write("read_only.dat", "");
  std::FILE* readOnly = std::fopen(dir_.Path("read_only.dat").c_str(), "r");
  EXPECT_EQ(SaveBListOpenFile(readOnly, &list, kFlagListKey), 0);
  std::fclose(readOnly);
  EXPECT_EQ(SaveBListOpenFile(nullptr, &list, kFlagListKey), 0);
}

}  // namespace
