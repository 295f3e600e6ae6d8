// Byte lists, word lists and arrays, counted arrays, and the sized one-line readers and writers.
#include "framework/byte_word_lists.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/pointer_lists.h"
#include "support/console_capture.h"

namespace {

// A file holding text, positioned at its start.
std::FILE* TextFile(const std::string& text) {
  std::FILE* f = std::tmpfile();
  std::fputs(text.c_str(), f);
  std::rewind(f);
  return f;
}

// Rewinds first, so it returns the whole file wherever the last write stopped. Reading on to EOF
// leaves the position at the end, and C then lets the same stream be written without a seek, so a
// later write appends.
std::string FileText(std::FILE* f) {
  std::rewind(f);
  std::string s;
  // An int, so that a byte of 0xFF stays distinct from EOF.
  int c;
  while ((c = std::getc(f)) != EOF) s.push_back(static_cast<char>(c));
  return s;
}

}  // namespace

// Positions count from 1: in a list of 8 bytes, 0 and 9 are refused. An int at 6 would need bytes
// 6 to 9 and is refused, while one at 5 fills 5 to 8 exactly.
TEST(ByteListTest, IntsNeedAllFourBytesInside) {
  CBList list;
  ASSERT_EQ(InitBList(&list, 8), 1);
  EXPECT_EQ(SetBListInt(&list, 8 - 2, 1), 0);
  ASSERT_EQ(SetBListInt(&list, 8 - 3, -2), 1);
  std::int32_t value = 0;
  ASSERT_EQ(GetBListInt(&list, 5, &value), 1);
  EXPECT_EQ(value, -2);
  std::uint8_t byte = 0;
  ASSERT_EQ(GetBListByte(&list, 5, &byte), 1);
  EXPECT_EQ(byte, 0xFE);  // least significant byte first
  EXPECT_EQ(GetBListByte(&list, 0, &byte), 0);
  EXPECT_EQ(SetBListByte(&list, 9, 1), 0);
  EXPECT_EQ(GetBListInt(&list, 0, &value), 0);
}

// Only the nonzero byte is printed, after its one-based position; bytes 1 and 3 are zero and leave
// no line. With the flag set, the bits follow, most significant first, so 5 gives 0 0 0 0 0 1 0 1.
// A null list prints a line of its own.
TEST(ByteListTest, ShowBListFlags) {
  CBList list;
  InitBList(&list, 3);
  SetBListByte(&list, 2, 5);
  ConsoleCapture plain;
  ShowBListFlags(&list, 0);
  EXPECT_EQ(plain.Take(), "2: 5\n\n");
  ConsoleCapture bits;
  ShowBListFlags(&list, 1);
  EXPECT_EQ(bits.Take(), "2: 5 (0 0 0 0 0 1 0 1)\n\n");
  ConsoleCapture none;
  ShowBListFlags(nullptr, 0);
  EXPECT_EQ(none.Take(), "None!\n");
}

TEST(ByteListTest, LoadCreateBListExChecksItsSize) {
  struct Case {
    const char* line;
    int ok;
    std::vector<int> values;
    const char* message;
  };
  // The first number is the size and the rest are values. Missing values become zero, surplus ones
  // fail the whole load, and a value keeps its low byte: 300 - 256 = 44. The size 65537 would pass
  // as 1 if it were cut to 16 bits before the range check.
  const Case cases[] = {
      {" 3 7 8\n", 1, {7, 8, 0}, nullptr},
      {" 0 1\n", 0, {}, "ERROR (LoadCreateBListExOpenFile): Size out of range (0)"},
      {" 256 1\n", 0, {}, "ERROR (LoadCreateBListExOpenFile): Size out of range (256)"},
      {" 65537 1\n", 0, {}, "Size out of range (65537)"},
      {" 2 1 2 3\n", 0, {}, "ERROR (LoadCreateBListExOpenFile): List exceeds declared size"},
      {" 1 300\n", 1, {44}, nullptr},
  };
  for (const Case& c : cases) {
    std::FILE* f = TextFile(c.line);
    CBListEx* list = nullptr;
    ConsoleCapture out;
    EXPECT_EQ(LoadCreateBListExOpenFile(f, &list), c.ok) << c.line;
    std::string text = out.Take();
    if (c.message) {
      EXPECT_NE(text.find(c.message), std::string::npos) << text;
    }
    if (c.ok) {
      ASSERT_NE(list, nullptr);
      ASSERT_EQ(list->GetCount(), static_cast<int>(c.values.size()));
      for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(list->GetData()[i], c.values[i]);
      EXPECT_EQ(BListExContains(list, static_cast<std::uint8_t>(c.values[0])), 1);
      EXPECT_EQ(BListExContains(list, 99), 0);
    } else {
      // A refused line must hand back no list, even where the size was good and only the values
      // ran over.
      EXPECT_EQ(list, nullptr);
    }
    delete list;
    std::fclose(f);
  }
}

// Growth adds the larger of the request and 8: from a capacity of 8, asking for 1 gives 16 and
// asking for 20 gives 28. The two values appended next fit in the spare room.
TEST(WordArrayTest, GrowsByAtLeastEight) {
  CWordArray array;
  for (std::uint16_t v = 1; v <= 8; ++v) ASSERT_EQ(AppendWordArray(&array, v), 1);
  EXPECT_EQ(array.GetCapacity(), 8);
  ASSERT_EQ(GrowWordArray(&array, 1), 1);
  EXPECT_EQ(array.GetCapacity(), 16);
  CWordArray other;
  for (std::uint16_t v = 1; v <= 8; ++v) AppendWordArray(&other, v);
  ASSERT_EQ(GrowWordArray(&other, 20), 1);
  EXPECT_EQ(other.GetCapacity(), 28);
  const std::uint16_t more[] = {100, 200};
  ASSERT_EQ(AppendWordArrayN(&other, more, 2), 1);
  EXPECT_EQ(other.GetCount(), 10);
  EXPECT_EQ(WordArrayContains(&other, 200), 1);
  EXPECT_EQ(WordArrayContains(&other, 0), 0);  // unused capacity is not searched

  // Allocated with malloc and not freed by the test, because the array takes the buffer over. The
  // call gives the capacity, 4, before the count in use, 2.
  std::uint16_t* buffer = static_cast<std::uint16_t*>(std::malloc(4 * sizeof(std::uint16_t)));
  buffer[0] = 5;
  buffer[1] = 6;
  SetWordArrayBuffer(&array, buffer, 4, 2);
  EXPECT_EQ(array.GetCapacity(), 4);
  EXPECT_EQ(WordArrayContains(&array, 6), 1);
}

// Unlike the byte list loader, this one treats surplus values as a complaint only: it keeps the
// first two of three and still returns 1.
TEST(WordListTest, LoadCreateWORDArrayKeepsAtMostItsMaximum) {
  std::FILE* f = TextFile(" 1 2 3\nnext");
  std::uint16_t* values = nullptr;
  int count = 0;
  ConsoleCapture out;
  ASSERT_EQ(LoadCreateWORDArrayOpenFile(f, 2, &values, &count), 1);
  EXPECT_NE(out.Take().find("ERROR (LoadCreateWORDArrayOpenFile): Array exceeds max size (2)"), std::string::npos);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[1], 2);
  std::free(values);
  std::fclose(f);

  // Eight is only the upper limit, so the list gets the three values present. Each is cut to 16
  // bits, 70000 becoming 4464 and -1 becoming 65535, and a word that is not a number counts as 0
  // but keeps its place.
  std::FILE* g = TextFile(" 70000 x9 -1\n");
  CWList* list = LoadCreateWORDListOpenFile(g, 8);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), 3);
  EXPECT_EQ(list->GetData()[0], 70000 & 0xFFFF);
  EXPECT_EQ(list->GetData()[1], 0);
  EXPECT_EQ(list->GetData()[2], 65535);
  delete list;
  std::fclose(g);
}

// 40000 does not fit a signed 16-bit count, which would turn it negative. Entries past the three
// on the line are zero.
TEST(WordListTest, SizedWordListsBeyond32767KeepTheirCountAndWriteNoCount) {
  std::string line = "40000";
  for (int i = 0; i < 3; ++i) line.append(" ").append(std::to_string(i + 1));
  line += "\n";
  std::FILE* f = TextFile(line);
  CWList* list = LoadCreateWListSWOpenFile(f, 0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 40000);
  EXPECT_EQ(list->GetData()[2], 3);
  EXPECT_EQ(list->GetData()[39999], 0);
  std::fclose(f);
  delete list;

  // A nonzero size argument replaces the count on the line, so 9 is already a value here; with 0
  // the count is read from the line.
  std::FILE* given = TextFile(" 9 8\n");
  CWList* sized = LoadCreateWListSWOpenFile(given, 3);
  ASSERT_NE(sized, nullptr);
  ASSERT_EQ(sized->GetCount(), 3);
  std::FILE* outFile = std::tmpfile();
  ASSERT_EQ(WriteSizedWordArraySW(outFile, sized, "INVORDER: "), 1);
  EXPECT_EQ(FileText(outFile), "INVORDER: 9 8 0 \n");
  // An empty list is a success that writes nothing, not even the label, so the file's text stays
  // as it was.
  CWList empty;
  ASSERT_EQ(WriteSizedWordArraySW(outFile, &empty, "X: "), 1);
  EXPECT_EQ(FileText(outFile), "INVORDER: 9 8 0 \n");
  std::fclose(outFile);
  std::fclose(given);
  delete sized;

  std::FILE* zero = TextFile(" 0\n");
  ConsoleCapture out;
  EXPECT_EQ(LoadCreateWListSWOpenFile(zero, 0), nullptr);
  EXPECT_NE(out.Take().find("ERROR (ReadSizedWordArraySW): Invalid list size 0"), std::string::npos);
  std::fclose(zero);
}

TEST(SizedArrayTest, ReadSizedWordArrayCases) {
  struct Case {
    const char* line;
    int ok;
    int count;
    std::vector<int> values;
    const char* message;
  };
  // The limit passed below is 10, so 12 is refused. A short line is padded with zeros, and a long
  // one is reported but still succeeds with the values that fit.
  const Case cases[] = {
      {"3 7 8\n", 1, 3, {7, 8, 0}, nullptr},
      {"12 1\n", 0, 0, {}, "ERROR (ReadSizedWordArray): Invalid list size 12"},
      {"2 1 2 3\n", 1, 2, {1, 2}, "ERROR (ReadSizedWordArray): Allocation size 2 too small"},
      {"65539 1\n", 0, 0, {}, "Invalid list size 65539"},  // must not wrap to 3
      {"-1\n", 0, 0, {}, "Invalid list size -1"},
  };
  for (const Case& c : cases) {
    std::FILE* f = TextFile(c.line);
    std::uint16_t* values = nullptr;
    // Starts at a value no case expects, so a refused read has to set the count to 0 itself.
    std::int16_t count = -5;
    ConsoleCapture out;
    EXPECT_EQ(ReadSizedWordArray(f, &values, &count, 10), c.ok) << c.line;
    std::string text = out.Take();
    if (c.message) {
      EXPECT_NE(text.find(c.message), std::string::npos) << text;
    }
    EXPECT_EQ(count, c.count);
    if (c.ok) {
      for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(values[i], c.values[i]);
    } else {
      EXPECT_EQ(values, nullptr);
    }
    std::free(values);
    std::fclose(f);
  }
  std::FILE* bytes = TextFile("2 300 4\n");
  std::uint8_t* b = nullptr;
  std::int16_t n = 0;
  ASSERT_EQ(ReadSizedByteArray(bytes, &b, &n, 10), 1);
  EXPECT_EQ(b[0], 300 & 0xFF);
  EXPECT_EQ(b[1], 4);
  std::free(b);
  std::fclose(bytes);
}

// Each value is followed by a space, the last one too. A count of 0 is an error here, whereas
// WriteSizedWordArraySW accepts an empty list.
TEST(SizedArrayTest, WriteSizedWordArrayWritesTheCountFirst) {
  std::FILE* f = std::tmpfile();
  const std::uint16_t values[] = {10, 65535, 3};
  ASSERT_EQ(WriteSizedWordArray(f, values, 3), 1);
  EXPECT_EQ(FileText(f), "3 10 65535 3 \n");
  ConsoleCapture out;
  EXPECT_EQ(WriteSizedWordArray(f, values, 0), 0);
  EXPECT_NE(out.Take().find("ERROR (WriteSizedWordArray): Missing or invalid parameter(s)"), std::string::npos);
  std::fclose(f);
}

TEST(CountedArrayTest, ZeroedDataFreedWithTheLists) {
  CCountedArray array;
  auto* data = static_cast<std::int16_t*>(InitCountedArray(&array, 4, 2));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(array.count, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(data[i], 0);
  // A negative count returns null and also resets the count left by the earlier call.
  EXPECT_EQ(InitCountedArray(&array, -1, 2), nullptr);
  EXPECT_EQ(array.count, 0);

  // The test deletes neither lists nor items: each free function has to release the list, its
  // counted arrays and their data, and to cope with slots that were never set.
  auto* list = new CVPList;
  list->Init(3);
  auto* item = new CCountedArray;
  InitCountedArray(item, 10, 4);
  list->SetAt(2, item);
  FreeVPListOfCountedArrays(list);  // the leak checker sees what is left
  auto* idList = new CVPIList;
  idList->Init(2, 0);
  auto* other = new CCountedArray;
  InitCountedArray(other, 1, 1);
  idList->SetAt(1, 3, other);
  FreeVPIListOfCountedArrays(idList);
}
