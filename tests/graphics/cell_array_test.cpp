// Cell arrays: basic operations, flips and turns, the cell-array file and colour adjustments.
#include "graphics/cell_array.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/last_error.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Checks the cell array both through its own calls and through the bytes it puts on disk. The file
// tests save an array or write raw bytes into a temporary folder, load the result, and compare the
// cells, the shape and the last error text. A file's size line gives height, width and bytes per
// cell, while Create takes width first, so expected heads read the other way round. Save and Load
// return 1 or 0, and a refused load must leave the array as it was. Tests that need no folder use
// plain TEST and work in memory, with CBAAdjustAllColors and its relatives at the end.
class CellArrayFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of its own: the plain and the sanitizer builds may run the same test at once.
    temp_ = std::make_unique<TempDir>();
    dir_ = temp_->Path();
    ClearLastErrorText();
  }
  void TearDown() override { temp_.reset(); }

  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
  // Replaces any file of that name. The stream closes as the function returns, so the bytes are on
  // disk before the caller can load the path.
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(PathOf(name), std::ios::binary);
    out << bytes;
    return PathOf(name);
  }
  // A file that does not open gives an empty string, not a failure.
  std::string Read(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Owns the folder that dir_ only names, so dir_ is of no use after TearDown has reset this.
  std::unique_ptr<TempDir> temp_;
  fs::path dir_;
};

// Copies the buffer out for comparison. The array must hold its cells: a null Data() with a size
// above zero would be read from.
std::vector<std::uint8_t> Cells(const CBArray& a) {
  return std::vector<std::uint8_t>(a.Data(), a.Data() + a.ByteSize());
}

TEST_F(CellArrayFileTest, SavedBytesAreExactAndLoadBack) {
  CBArray a;
  ASSERT_EQ(a.Create(3, 2, 2), 1);
  // Six cells of two bytes, 3 x 2 x 2 = 12. The pair 0x34, 0x12 differs, so swapped bytes within a
  // cell would show.
  const std::uint8_t cells[12] = {1, 0, 2, 0, 3, 0, 0x34, 0x12, 5, 0, 0xff, 0xff};
  ASSERT_EQ(a.CopyData(cells), 1);
  ASSERT_EQ(a.Save(PathOf("m.map").c_str()), 1);
  std::string expected = "VORANTHIELKOSS B1 V1\n2 3 2\n<Data>\n";
  // The length is given because the cells contain zero bytes, which would end a C string early.
  expected.append(reinterpret_cast<const char*>(cells), sizeof(cells));
  EXPECT_EQ(Read("m.map"), expected);

  // This array has no size beforehand, so the shape checked below can only come from the file.
  CBArray b;
  ASSERT_EQ(b.Load(PathOf("m.map").c_str()), 1);
  int w = 0, h = 0, bpc = 0;
  b.GetSize(&w, &h, &bpc);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(bpc, 2);
  EXPECT_EQ(Cells(b), std::vector<std::uint8_t>(cells, cells + 12));
}

TEST_F(CellArrayFileTest, ImagePixelsKeepTheirByteOrder) {
  CBArray a;
  ASSERT_EQ(a.Create(1, 2, 4), 1);
  const std::uint8_t bottom[4] = {10, 20, 30, 0}, top[4] = {40, 50, 60, 0};
  // Row 0 is the bottom row and is stored first, so its four bytes must come before those of row
  // 1.
  a.SetCell(bottom, 0, 0);
  a.SetCell(top, 0, 1);
  ASSERT_EQ(a.Save(PathOf("p.til").c_str()), 1);
  const std::string bytes = Read("p.til");
  // The same numbers in hex: 10 20 30 0, then 40 50 60 0. The explicit 8 keeps the zero bytes,
  // where a bare literal would stop at the first one.
  EXPECT_EQ(bytes.substr(bytes.size() - 8), std::string("\x0a\x14\x1e\x00\x28\x32\x3c\x00", 8));
}

TEST_F(CellArrayFileTest, HeaderVersionWordsAndExtraTokensAreIgnored) {
  // Only the first word of the head is matched. The other version words, the extra word on that
  // line and the words before the tag are passed over, and 1 2 1 still means one row of two cells.
  const std::string path = Write("a.til", std::string("VORANTHIELKOSS B9 V7 extra\n1 2 1\nnoise more <Data>\nAB"));
  CBArray a;
  ASSERT_EQ(a.Load(path.c_str()), 1);
  EXPECT_EQ(a.Width(), 2);
  EXPECT_EQ(a.Height(), 1);
  EXPECT_EQ(Cells(a), (std::vector<std::uint8_t>{'A', 'B'}));
  // A size may carry a plus.
  CBArray b;
  ASSERT_EQ(b.Load(Write("p.til", "VORANTHIELKOSS B1 V1\n+1 +2 1\n<Data>\nCD").c_str()), 1);
  EXPECT_EQ(Cells(b), (std::vector<std::uint8_t>{'C', 'D'}));
}

// The cells are read from right after the data tag, wherever the head's reading stopped: a head longer than
// any read of it, and one that ends inside the first read; small files (read whole) and large ones.
TEST_F(CellArrayFileTest, CellsStartRightAfterTheDataTagWhateverTheHeadsLength) {
  // Four rows of one-byte cells, so the data is 12 bytes for the narrow array and 40000 for the
  // wide one.
  for (int width : {3, 10000}) {
    for (std::size_t noise : {0u, 500u, 511u, 512u, 513u, 3000u}) {
      std::string head = "VORANTHIELKOSS B1 V1\n4 " + std::to_string(width) + " 1\n";
      const std::size_t base = head.size();
      // Pads the head by exactly noise characters, with a line break as each eighth one, so no
      // filler word is longer than seven letters. A noise of 0 adds nothing.
      for (std::size_t i = 0; head.size() < base + noise; ++i) head += i % 8 == 7 ? '\n' : 'x';
      std::string cells;
      // Neighbouring cells always differ, so starting one byte early or late would change the
      // comparison.
      for (int i = 0; i < 4 * width; ++i) cells += static_cast<char>('A' + i % 26);
      // The blank before the tag keeps it a word of its own when the filler ends in a letter, as
      // it does for 500 (last index 499, and 499 % 8 is 3).
      const std::string path = Write("n.til", head + " <Data>\n" + cells);
      CBArray a;
      ASSERT_EQ(a.Load(path.c_str()), 1) << width << " " << noise;
      EXPECT_EQ(Cells(a), std::vector<std::uint8_t>(cells.begin(), cells.end())) << width << " " << noise;
      // One cell short of the size the head gives.
      Write("n.til", head + " <Data>\n" + cells.substr(1));
      // The array still holds the cells of the good load here, so the refusal is also tested on an
      // array that is in use.
      EXPECT_EQ(a.Load(path.c_str()), 0) << width << " " << noise;
    }
  }
}

// A path loaded again is read as its file now is, whatever the file held the time before: the same shape with
// other cells, a head one byte longer or shorter with the same cells, another size, a short file, a folder.
TEST_F(CellArrayFileTest, APathLoadedAgainReadsWhatItsFileNowHolds) {
  // 600 cells fill the 20 x 30 shape that most of the cases below declare.
  const std::string cells(600, 'c');
  // loads is the value Load must return. A null error stands for the open failure, whose text
  // contains the path and so is put together in the loop. The cases depend on their order, since
  // each replaces the file the one before it left.
  const struct Case {
    const char* what;
    std::string bytes;
    bool folder;
    int loads;
    const char* error;
  } cases[] = {
      {"first", "VORANTHIELKOSS B1 V1\n20 30 1\n<Data>\n" + cells, false, 1, ""},
      {"other cells", "VORANTHIELKOSS B1 V1\n20 30 1\n<Data>\n" + std::string(600, 'd'), false, 1, ""},
      {"longer head", "VORANTHIELKOSS B1 V1\n020 30 1\n<Data>\n" + cells, false, 1, ""},
      {"shorter head", "VORANTHIELKOSS B1\n20 30 1\n<Data>\n" + cells, false, 1, ""},
      {"bigger", "VORANTHIELKOSS B1 V1\n20 40 1\n<Data>\n" + std::string(800, 'e'), false, 1, ""},
      {"smaller", "VORANTHIELKOSS B1 V1\n20 30 1\n<Data>\n" + cells, false, 1, ""},
      {"one cell short", "VORANTHIELKOSS B1 V1\n20 30 1\n<Data>\n" + cells.substr(1), false, 0,
       "CBArray::Load: Failed to load byte data"},
      {"head only", "VORANTHIELKOSS B1 V1\n20 30 1\n<Data>\n", false, 0, "CBArray::Load: Failed to load byte data"},
      {"cut in the head", "VORANTHIELKOSS B1 V1\n20 30", false, 0, "CBArray::Load: Failed to load data header"},
      {"again", "VORANTHIELKOSS B1 V1\n20 30 1\n<Data>\n" + cells + "extra", false, 1, ""},
      {"folder", "", true, 0, nullptr},
  };
  const std::string path = PathOf("again.til");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the path whatever stands there, since a folder cannot be created over the previous
    // case's file.
    fs::remove_all(path);
    if (c.folder) {
      fs::create_directory(path);
    } else {
      Write("again.til", c.bytes);
    }
    // Each case is loaded twice, so the second load meets a shape it has just seen.
    for (int pass = 0; pass < 2; ++pass) {
      // A new array for each pass, so cells left from the first load cannot make the second look
      // right.
      CBArray a;
      ClearLastErrorText();
      ASSERT_EQ(a.Load(path.c_str()), c.loads);
      if (!c.loads) {
        const std::string expected = c.error ? c.error : "CBArray::Load: Failed to open file \"" + path + "\"";
        EXPECT_EQ(GetLastErrorText(), expected);
        continue;
      }
      // The tag has six characters and the line break after it one, so the cells begin 7 past the
      // start of the tag.
      const std::size_t at = c.bytes.find("<Data>") + 7;
      // Compares only as many bytes as the shape asks for. In the case "again" the file goes on
      // with "extra" after its 600 cells, and those bytes must not count.
      EXPECT_EQ(Cells(a), std::vector<std::uint8_t>(c.bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                                    c.bytes.begin() + static_cast<std::ptrdiff_t>(at + a.ByteSize())));
    }
  }
}

// Cells up to 1 MB are read without a look at the file's length, larger counts only after one: either way a
// whole file loads and a file one byte short is refused with the array left as it was.
TEST_F(CellArrayFileTest, CellCountsEitherSideOfTheLengthCheckLoadWholeAndFailShort) {
  // With 1024 cells to a row, 1024 rows make 1048576 bytes, exactly 1 MB, and 1025 rows make
  // 1049600, just beyond it.
  for (int height : {1024, 1025}) {
    SCOPED_TRACE(height);
    const std::string head = "VORANTHIELKOSS B1 V1\n" + std::to_string(height) + " 1024 1\n<Data>\n";
    std::string cells(static_cast<std::size_t>(height) * 1024, 'c');
    // Marks the last cell, so a load that loses the tail shows without comparing a million cells.
    cells.back() = 'z';
    const std::string path = Write("big.til", head + cells);
    CBArray a;
    ASSERT_EQ(a.Load(path.c_str()), 1);
    EXPECT_EQ(a.Height(), height);
    EXPECT_EQ(a.Data()[a.ByteSize() - 1], 'z');
    Write("big.til", head + cells.substr(1));
    CBArray b;
    // Gives the array a small shape of its own, which the refused load must not replace with the
    // file's.
    ASSERT_EQ(b.Create(2, 1, 1), 1);
    ClearLastErrorText();
    EXPECT_EQ(b.Load(path.c_str()), 0);
    EXPECT_STREQ(GetLastErrorText(), "CBArray::Load: Failed to load byte data");
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(b.Height(), 1);
  }
}

// A pipe cannot show that it holds every cell: its head is read, and its cells are refused however few.
TEST_F(CellArrayFileTest, CellsFromAPipeAreRefused) {
  const std::string path = PathOf("pipe.til");
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  // Both cases fail, but at different steps: the first has a good head and is refused at its
  // cells, the second already at its first word.
  struct Case {
    const char* bytes;
    const char* error;
  } cases[] = {
      {"VORANTHIELKOSS B1 V1\n1 2 1\n<Data>\nAB", "CBArray::Load: Failed to load byte data"},
      {"OTHER B1 V1\n1 2 1\n<Data>\nAB", "CBArray::Load: Incorrect header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    // Opening a pipe for writing waits until someone opens it for reading, so the writer needs its
    // own thread. Written from this thread before the load, it would wait forever.
    std::thread writer([&] { std::ofstream(path, std::ios::binary) << c.bytes; });
    CBArray a;
    ClearLastErrorText();
    EXPECT_EQ(a.Load(path.c_str()), 0);
    // Joined before the next round, because the thread refers to c and both rounds use the same
    // pipe.
    writer.join();
    EXPECT_STREQ(GetLastErrorText(), c.error);
    EXPECT_EQ(a.Data(), nullptr);
  }
}

// A source that never ends is read no further than any head could reach, then refused.
TEST_F(CellArrayFileTest, AnEndlessSourceIsRefusedAtItsHead) {
  // About two million blanks. The head and sizes at the front are valid, so reading gets past them
  // and then meets nothing but blanks in its search for the tag.
  std::string endless(1 << 21, ' ');
  endless.replace(0, 25, "VORANTHIELKOSS B1 V1\n1 2 1");
  // The tag and enough cells do follow the blanks, so the expected error shows that the search
  // gave up before reaching them.
  std::ofstream(PathOf("blank.til"), std::ios::binary) << endless << "<Data>\nAB";
  // The first source never ends and holds only zero bytes, so it fails at the first word; the
  // second has an end, but one too far away.
  struct Case {
    std::string path;
    const char* error;
  } cases[] = {
      {"/dev/zero", "CBArray::Load: Incorrect header"},
      {PathOf("blank.til"), "CBArray::Load: Failed to find data tag"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    CBArray a;
    ClearLastErrorText();
    EXPECT_EQ(a.Load(c.path.c_str()), 0);
    EXPECT_STREQ(GetLastErrorText(), c.error);
  }
}

TEST_F(CellArrayFileTest, SameByteSizeKeepsTheBufferAndTakesTheNewShape) {
  CBArray wide;
  // 64 x 16 x 4 and 32 x 32 x 4 are both 4096 bytes, so the loaded cells fit the buffer already
  // held.
  ASSERT_EQ(wide.Create(64, 16, 4), 1);
  wide.Fill(7);
  ASSERT_EQ(wide.Save(PathOf("wide.til").c_str()), 1);
  CBArray a;
  ASSERT_EQ(a.Create(32, 32, 4), 1);
  // Taken before the load: the same address afterwards shows that the buffer was reused, not
  // replaced by one of equal size.
  std::uint8_t* before = a.Data();
  ASSERT_EQ(a.Load(PathOf("wide.til").c_str()), 1);
  EXPECT_EQ(a.Data(), before);
  EXPECT_EQ(a.Width(), 64);
  EXPECT_EQ(a.Height(), 16);
  EXPECT_EQ(a.Data()[100], 7);
}

TEST_F(CellArrayFileTest, LoadingIntoALentBufferNeverFreesIt) {
  CBArray small;
  ASSERT_EQ(small.Create(2, 2, 1), 1);
  small.Fill(9);
  ASSERT_EQ(small.Save(PathOf("s.til").c_str()), 1);
  // Lives on the stack, so freeing it as if the array had allocated it would be undefined
  // behaviour.
  std::uint8_t lent[16] = {};
  CBArray a;
  // The size comes first and describes the 16 bytes to be lent. The file holds only 2 x 2 = 4, so
  // the load needs a buffer of another size.
  ASSERT_EQ(a.SetSize(4, 4, 1), 1);
  ASSERT_EQ(a.Attach(lent), 1);
  ASSERT_EQ(a.Load(PathOf("s.til").c_str()), 1);
  EXPECT_NE(a.Data(), lent);
  EXPECT_TRUE(a.OwnsData());
  // The file is filled with 9, so a zero here shows that the cells were not written into the lent
  // buffer on the way.
  EXPECT_EQ(lent[0], 0);
}

TEST_F(CellArrayFileTest, BadFilesAreRefusedAndLeaveTheArrayAsItWas) {
  const std::string head = "VORANTHIELKOSS B1 V1\n";
  struct Case {
    const char* what;
    std::string bytes;
    const char* error;
  };
  // The error names the step that failed: first word, sizes, tag, then cells. 65536 x 65536 is 2
  // to the power 32, which would wrap to 0 in 32 bits, and is refused with the sizes. 16384 x
  // 16384 x 4 is 1 GB and passes as a size, so that case fails only for lack of data.
  const Case cases[] = {
      {"empty file", "", "CBArray::Load: Failed to load file type header"},
      {"other product", "VORANTHIELKOSSX B1 V1\n1 1 1\n<Data>\nA", "CBArray::Load: Incorrect header"},
      {"very long first token", std::string(5000, 'V') + "\n1 1 1\n<Data>\nA", "CBArray::Load: Incorrect header"},
      {"no sizes", head, "CBArray::Load: Failed to load data header"},
      {"sizes cut short", head + "1 1", "CBArray::Load: Failed to load data header"},
      {"a word for a size", head + "1 x 1\n<Data>\nA", "CBArray::Load: Failed to load data header"},
      {"zero sizes", head + "0 0 0\n<Data>\n", "CBArray::Load: Failed to load data header"},
      {"zero width", head + "1 0 1\n<Data>\nA", "CBArray::Load: Failed to load data header"},
      {"negative height", head + "-1 1 1\n<Data>\nA", "CBArray::Load: Failed to load data header"},
      {"32-bit maximum", head + "4294967295 1 1\n<Data>\nA", "CBArray::Load: Failed to load data header"},
      {"beyond 64 bits", head + "99999999999999999999999 1 1\n<Data>\nA", "CBArray::Load: Failed to load data header"},
      {"65536 x 65536 x 1", head + "65536 65536 1\n<Data>\nA", "CBArray::Load: Failed to load data header"},
      {"3 bytes per cell", head + "1 1 3\n<Data>\nABC", "CBArray::Load: Failed to load data header"},
      {"largest sides, short data", head + "16384 16384 4\n<Data>\nABCD", "CBArray::Load: Failed to load byte data"},
      {"no data tag", head + "1 1 1\nA", "CBArray::Load: Failed to find data tag"},
      {"data tag inside a word", head + "1 1 1\nx<Data>\nA", "CBArray::Load: Failed to find data tag"},
      {"one byte short", head + "2 2 1\n<Data>\nABC", "CBArray::Load: Failed to load byte data"},
      {"tag at the very end", head + "1 1 1\n<Data>", "CBArray::Load: Failed to load byte data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Write("bad.til", c.bytes);
    CBArray a;
    ASSERT_EQ(a.Create(2, 1, 1), 1);
    const std::uint8_t cells[2] = {'x', 'y'};
    a.CopyData(cells);
    // Comparing the address as well catches a load that swaps the buffer and then puts equal cells
    // back.
    std::uint8_t* before = a.Data();
    ClearLastErrorText();
    EXPECT_EQ(a.Load(path.c_str()), 0);
    EXPECT_STREQ(GetLastErrorText(), c.error);
    EXPECT_EQ(a.Data(), before);
    EXPECT_EQ(a.Width(), 2);
    EXPECT_EQ(a.Height(), 1);
    EXPECT_EQ(a.BytesPerCell(), 1);
    EXPECT_EQ(Cells(a), (std::vector<std::uint8_t>{'x', 'y'}));
  }
}

TEST_F(CellArrayFileTest, PathErrorsGoToTheLastErrorText) {
  CBArray a;
  EXPECT_EQ(a.Load(""), 0);
  EXPECT_STREQ(GetLastErrorText(), "CBArray::Load: Empty string invalid file name");
  EXPECT_EQ(a.Load(nullptr), 0);
  EXPECT_STREQ(GetLastErrorText(), "CBArray::Load: Empty string invalid file name");
  // The path stays in a string because the expected message repeats it in quotes.
  const std::string missing = PathOf("missing.til");
  EXPECT_EQ(a.Load(missing.c_str()), 0);
  EXPECT_EQ(GetLastErrorText(), "CBArray::Load: Failed to open file \"" + missing + "\"");
  // A folder opens, and is refused at its first read with the text of a file that did not open.
  EXPECT_EQ(a.Load(dir_.string().c_str()), 0);
  EXPECT_EQ(GetLastErrorText(), "CBArray::Load: Failed to open file \"" + dir_.string() + "\"");
  // A name in another case opens the file that matches it.
  CBArray one;
  ASSERT_EQ(one.Create(1, 1, 1), 1);
  ASSERT_EQ(one.Save(PathOf("one.til").c_str()), 1);
  CBArray loaded;
  EXPECT_EQ(loaded.Load(PathOf("ONE.Til").c_str()), 1);

  // With cells to save, the array gets as far as opening the file, and the missing folder is what
  // stops it.
  ASSERT_EQ(a.Create(1, 1, 1), 1);
  const std::string nowhere = PathOf("no/such/folder.til");
  EXPECT_EQ(a.Save(nowhere.c_str()), 0);
  EXPECT_EQ(GetLastErrorText(), "CBArray::Save: Failed to open file \"" + nowhere + "\"");
  // A size that promises cells the array does not hold cannot be saved.
  CBArray sizedOnly;
  ASSERT_EQ(sizedOnly.SetSize(2, 2, 1), 1);
  EXPECT_EQ(sizedOnly.Save(PathOf("e.til").c_str()), 0);
  EXPECT_STREQ(GetLastErrorText(), "CBArray::Save: Failed to save byte data");
  // A refused save must not leave a file behind, not even one with only a head.
  EXPECT_FALSE(fs::exists(PathOf("e.til")));
}

TEST_F(CellArrayFileTest, ArraysWithoutCellsSaveTheirHeaderAndAnEmptyDataBlock) {
  CBArray fresh;
  CBArray detached;
  ASSERT_EQ(detached.Create(3, 2, 4), 1);
  // Takes over the buffer before Detach, which lets go of the cells without freeing them.
  // Afterwards Data() is null and the address could no longer be had from the array.
  std::unique_ptr<std::uint8_t[]> given(detached.Data());
  ASSERT_EQ(detached.Detach(), 1);
  struct Case {
    const char* name;
    // A reference, so that the very array under test is saved and the table makes no copy of it.
    const CBArray& array;
    const char* bytes;
  } cases[] = {
      {"new", fresh, "VORANTHIELKOSS B1 V1\n0 0 0\n<Data>\n"},
      // Detaching keeps the bytes per cell.
      {"detached", detached, "VORANTHIELKOSS B1 V1\n0 0 4\n<Data>\n"},
  };
  for (const Case& k : cases) {
    ClearLastErrorText();
    // A size of 0 x 0 promises no cells, so nothing is lacking and the save succeeds, unlike a
    // size set without cells.
    EXPECT_EQ(k.array.Save(PathOf(k.name).c_str()), 1) << k.name;
    EXPECT_STREQ(GetLastErrorText(), "") << k.name;
    EXPECT_EQ(Read(k.name), k.bytes) << k.name;
  }
}

TEST(CellArrayTest, NewArrayIsEmptyAndCreateChecksItsArguments) {
  CBArray a;
  // Starts at -1 so that the zeros below must have been written by GetSize.
  int w = -1, h = -1, bpc = -1;
  a.GetSize(&w, &h, &bpc);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(bpc, 0);
  EXPECT_EQ(a.Data(), nullptr);
  EXPECT_EQ(a.Create(0, 1, 1), 0);
  EXPECT_EQ(a.Create(1, -1, 1), 0);
  EXPECT_EQ(a.Create(1, 1, 0), 0);
  // 65536 x 65536 x 4 is 2 to the power 34. In 32 bits the product would be 0, so the size has to
  // be checked in a wider type or before multiplying.
  EXPECT_EQ(a.Create(65536, 65536, 4), 0);
  ASSERT_EQ(a.Create(2, 3, 4), 1);
  // Even the same shape is refused while cells are held, and so is Alloc below. Replacing the
  // buffer here would lose the old one.
  EXPECT_EQ(a.Create(2, 3, 4), 0);
  EXPECT_EQ(a.Alloc(), 0);
}

TEST(CellArrayTest, SetSizeRefusesToChangeTheExtentOfHeldCells) {
  CBArray a;
  ASSERT_EQ(a.Create(4, 4, 1), 1);
  // The held cells take 16 bytes and both refused shapes would need 64. The later 2 x 8 x 1 is 16
  // again, so it is accepted as a new shape for the same cells.
  EXPECT_EQ(a.SetSize(8, 8, 1), 0);
  EXPECT_EQ(a.SetSize(4, 4, 4), 0);
  EXPECT_EQ(a.Width(), 4);
  EXPECT_EQ(a.SetSize(2, 8, 1), 1);
  EXPECT_EQ(a.Width(), 2);
  EXPECT_EQ(a.Height(), 8);
  CBArray b;
  EXPECT_EQ(b.SetSize(0, 1, 1), 0);
  // Without cells any valid size is taken, but it is only noted: Data() stays null until a buffer
  // is allocated or attached.
  EXPECT_EQ(b.SetSize(100, 100, 4), 1);
  EXPECT_EQ(b.Data(), nullptr);
}

TEST(CellArrayTest, CellAccessChecksEveryEdge) {
  CBArray a;
  ASSERT_EQ(a.Create(3, 2, 2), 1);
  a.Fill(0);
  const std::uint8_t v[2] = {0x34, 0x12};
  std::uint8_t out[2] = {};
  // One step past each edge of a 3 x 2 array, as x and y.
  const int bad[][2] = {{3, 0}, {0, -1}, {-1, 0}, {0, 2}};
  for (const auto& p : bad) {
    EXPECT_EQ(a.SetCell(v, p[0], p[1]), 0);
    EXPECT_EQ(a.GetCell(out, p[0], p[1]), 0);
  }
  // Unchecked, x = 3 in row 0 would land on the first cell of row 1. All twelve bytes still being
  // zero rules that out.
  EXPECT_EQ(Cells(a), std::vector<std::uint8_t>(12, 0));
  EXPECT_EQ(a.SetCell(nullptr, 0, 0), 0);
  ASSERT_EQ(a.SetCell(v, 2, 1), 1);
  ASSERT_EQ(a.GetCell(out, 2, 1), 1);
  EXPECT_EQ(out[0], 0x34);
  EXPECT_EQ(out[1], 0x12);
  // Cell (2, 1) starts at (1 * 3 + 2) * 2 = byte 10.
  EXPECT_EQ(a.Data()[10], 0x34);
}

TEST(CellArrayTest, CopyAttachAndDetach) {
  CBArray a;
  ASSERT_EQ(a.Create(2, 1, 2), 1);
  const std::uint8_t pattern[2] = {1, 2};
  ASSERT_EQ(a.FillPattern(pattern, 2), 1);
  EXPECT_EQ(a.FillPattern(nullptr, 2), 0);
  EXPECT_EQ(a.FillPattern(pattern, 0), 0);
  CBArray b;
  ASSERT_EQ(b.CopyFrom(a), 1);
  EXPECT_EQ(Cells(b), (std::vector<std::uint8_t>{1, 2, 1, 2}));
  // A copy goes only into an array without cells, so repeating it fails although source and target
  // match.
  EXPECT_EQ(b.CopyFrom(a), 0);
  CBArray none;
  CBArray c;
  EXPECT_EQ(c.CopyFrom(none), 0);

  std::uint8_t* cells = nullptr;
  // Fetches the address while the array still has it. After Detach the caller owns the buffer and
  // must free it with delete[], as done below.
  a.GetData(&cells);
  ASSERT_EQ(a.Detach(), 1);
  EXPECT_EQ(a.Data(), nullptr);
  EXPECT_EQ(a.Width(), 0);
  EXPECT_EQ(a.BytesPerCell(), 2);
  delete[] cells;

  std::uint8_t lent[4] = {5, 6, 7, 8};
  CBArray d;
  // 2 x 1 x 2 matches the four lent bytes. Attach takes a bare pointer and no length, so the size
  // set here must be right.
  d.SetSize(2, 1, 2);
  ASSERT_EQ(d.Attach(lent), 1);
  EXPECT_FALSE(d.OwnsData());
  EXPECT_EQ(d.Attach(lent), 0);
  // Destroying d without a detach must leave the lent buffer alone (the sanitizers watch this).
}

std::vector<std::uint8_t> Grid3() { return {1, 2, 3, 4, 5, 6, 7, 8, 9}; }

TEST(CellArrayTest, MirrorTypesOnASquare) {
  // Row 0 first: 1 2 3 / 4 5 6 / 7 8 9.
  struct Case {
    std::uint8_t type;
    std::vector<std::uint8_t> expected;
  };
  // As printed above, 1 and 7 flip the square over its two diagonals, 2 reverses each row and 4
  // the order of the rows, 3 and 5 are quarter turns to the left and to the right, and 6 is a half
  // turn.
  const Case cases[] = {
      {1, {1, 4, 7, 2, 5, 8, 3, 6, 9}}, {2, {3, 2, 1, 6, 5, 4, 9, 8, 7}}, {3, {3, 6, 9, 2, 5, 8, 1, 4, 7}},
      {4, {7, 8, 9, 4, 5, 6, 1, 2, 3}}, {5, {7, 4, 1, 8, 5, 2, 9, 6, 3}}, {6, {9, 8, 7, 6, 5, 4, 3, 2, 1}},
      {7, {9, 6, 3, 8, 5, 2, 7, 4, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    CBArray a;
    ASSERT_EQ(a.Create(3, 3, 1), 1);
    a.CopyData(Grid3().data());
    ASSERT_EQ(a.Mirror(c.type), 1);
    EXPECT_EQ(Cells(a), c.expected);
  }
}

TEST(CellArrayTest, MirrorRoundTripsAndBadTypes) {
  CBArray a;
  ASSERT_EQ(a.Create(3, 3, 1), 1);
  a.CopyData(Grid3().data());
  // Four quarter turns come back to the start, as do two half turns below.
  for (int i = 0; i < 4; ++i) a.Mirror(3);
  EXPECT_EQ(Cells(a), Grid3());
  a.Mirror(6);
  a.Mirror(6);
  EXPECT_EQ(Cells(a), Grid3());
  // The types run from 1 to 7. The values on either side are refused and must not move a cell.
  EXPECT_EQ(a.Mirror(8), 0);
  EXPECT_EQ(a.Mirror(0), 0);
  EXPECT_EQ(Cells(a), Grid3());

  CBArray row;
  ASSERT_EQ(row.Create(3, 1, 4), 1);
  // Cells of four bytes must move whole: reversing single bytes would put a 0 at the front instead
  // of 'C'.
  const std::uint8_t pixels[12] = {'A', 'A', 'A', 0, 'B', 'B', 'B', 0, 'C', 'C', 'C', 0};
  row.CopyData(pixels);
  ASSERT_EQ(row.Mirror(2), 1);
  EXPECT_EQ(row.Data()[0], 'C');
  EXPECT_EQ(row.Data()[4], 'B');
  EXPECT_EQ(row.Data()[8], 'A');
}

TEST(CellArrayTest, DiagonalMirrorsOfAnOblongTurnTheSquareAtTheOrigin) {
  // 3 wide, 2 high: 1 2 3 / 4 5 6; the 2 x 2 square is transposed and column 2 stays.
  CBArray a;
  ASSERT_EQ(a.Create(3, 2, 1), 1);
  const std::uint8_t cells[6] = {1, 2, 3, 4, 5, 6};
  a.CopyData(cells);
  // Within the square only 2 and 4 change places, since 1 and 5 lie on the diagonal. The shape
  // stays 3 x 2; the sides are not exchanged.
  ASSERT_EQ(a.Mirror(1), 1);
  EXPECT_EQ(Cells(a), (std::vector<std::uint8_t>{1, 4, 3, 2, 5, 6}));
  EXPECT_EQ(a.Width(), 3);
}

// Runs one adjustment on a single row of four-byte cells and returns the result. The number of
// bytes must be a multiple of 4 and not zero. Without a minimum the plain call is used, with one
// the Ex call.
std::vector<std::uint8_t> Adjusted(std::vector<std::uint8_t> cells, int mode, const float* values,
                                   const std::uint8_t* key = nullptr, const std::uint8_t* minimum = nullptr) {
  CBArray a;
  a.Create(static_cast<int>(cells.size()) / 4, 1, 4);
  a.CopyData(cells.data());
  EXPECT_EQ(minimum ? CBAAdjustAllColorsEx(&a, mode, values, key, minimum)
                    : CBAAdjustAllColors(&a, mode, values, key),
            1);
  return Cells(a);
}

TEST(CellArrayTest, ColourAdjustmentTruncatesAndClamps) {
  const float twice[4] = {2, 2, 2, 2};
  // Mode 1 multiplies: 200 * 2 = 400 is held at 255, and the fourth byte is scaled like the
  // others.
  EXPECT_EQ(Adjusted({200, 100, 0, 1}, 1, twice), (std::vector<std::uint8_t>{255, 200, 0, 2}));
  const float minus[4] = {-30.5f, -30.5f, -30.5f, 0};
  // Mode 2 adds: 20 - 30.5 is held at 0, 100 - 30.5 = 69.5 is cut to 69, not rounded to 70, and 31
  // - 30.5 = 0.5 becomes 0.
  EXPECT_EQ(Adjusted({20, 100, 31, 7}, 2, minus), (std::vector<std::uint8_t>{0, 69, 0, 7}));
  const std::uint8_t minimum[4] = {10, 10, 10, 0};
  // The minimum takes the place of 0 as the lower bound, byte by byte: -10.5 and -25.5 both become
  // 10, while 69 is above it and stays.
  EXPECT_EQ(Adjusted({20, 100, 5, 7}, 2, minus, nullptr, minimum), (std::vector<std::uint8_t>{10, 69, 10, 7}));
  // Converting a float to an integer type that cannot hold it is undefined in C++, so the value
  // must be bounded first. NaN compares false with everything and needs an outcome of its own,
  // which is 0.
  const float wild[4] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f,
                         -1e30f};
  EXPECT_EQ(Adjusted({50, 50, 50, 50}, 1, wild), (std::vector<std::uint8_t>{0, 255, 255, 0}));
  EXPECT_EQ(Adjusted({50, 50, 50, 50}, 2, wild), (std::vector<std::uint8_t>{0, 255, 255, 0}));
}

TEST(CellArrayTest, KeyCellsAreUntouchedByAdjustmentsAndGreyscale) {
  const std::uint8_t key[4] = {255, 0, 255, 0};
  const float twice[4] = {2, 2, 2, 2};
  const std::vector<std::uint8_t> cells = {255, 0, 255, 0, 10, 20, 30, 0};
  EXPECT_EQ(Adjusted(cells, 1, twice, key), (std::vector<std::uint8_t>{255, 0, 255, 0, 20, 40, 60, 0}));
  const std::uint8_t minimum[4] = {0, 0, 0, 0};
  EXPECT_EQ(Adjusted(cells, 1, twice, key, minimum), (std::vector<std::uint8_t>{255, 0, 255, 0, 20, 40, 60, 0}));

  CBArray a;
  a.Create(3, 1, 4);
  const std::uint8_t grey[12] = {9, 9, 9, 4, 10, 20, 31, 4, 9, 9, 10, 4};
  a.CopyData(grey);
  // With -1 as the fourth weight the fourth byte of each cell is left alone, here 4.
  const float weights[4] = {1, 1, 1, -1};
  ASSERT_EQ(CBASetGreyscale(&a, weights, 9), 1);
  // All-key cell stays; (10+20+31)/3 + 0.5 = 20.83 -> 20; (9+9+10)/3 + 0.5 = 9.83 -> 9 = key -> 10.
  EXPECT_EQ(Cells(a), (std::vector<std::uint8_t>{9, 9, 9, 4, 20, 20, 20, 4, 10, 10, 10, 4}));
}

TEST(CellArrayTest, GreyscaleNeverLandsOnAKeyOf255) {
  CBArray a;
  a.Create(1, 1, 4);
  const std::uint8_t cell[4] = {255, 255, 254, 0};
  a.CopyData(cell);
  const float weights[4] = {1, 1, 1, -1};
  // 764 / 3 + 0.5 = 255.17 is cut to 255, which is the key. One step up does not fit a byte, so
  // the result moves down to 254.
  ASSERT_EQ(CBASetGreyscale(&a, weights, 255), 1);
  EXPECT_EQ(a.Data()[0], 254);
  EXPECT_EQ(a.Data()[3], 0);
  // Weights above 1 cannot push the average past a byte.
  const float heavy[4] = {9, 9, 9, -1};
  ASSERT_EQ(CBASetGreyscale(&a, heavy, 0), 1);
  EXPECT_EQ(a.Data()[0], 255);
}

TEST(CellArrayTest, AdjustmentErrors) {
  const float values[4] = {1, 1, 1, 1};
  EXPECT_EQ(CBAAdjustAllColors(nullptr, 1, values, nullptr), 0);
  CBArray a;
  EXPECT_EQ(CBAAdjustAllColors(&a, 1, nullptr, nullptr), 0);
  EXPECT_EQ(CBASetGreyscale(nullptr, values, 0), 0);
  EXPECT_EQ(CBAAdjustAllColors(&a, 1, values, nullptr), 1);  // no cells: nothing to do
  // Now the array promises 16 bytes and holds none. That is an error, while the array without a
  // size above had nothing to do and passed.
  a.SetSize(2, 2, 4);
  EXPECT_EQ(CBAAdjustAllColorsEx(&a, 1, values, nullptr, nullptr), 0);
  EXPECT_EQ(CBASetGreyscale(&a, values, 0), 0);

  float out[4];
  // Returns the vector it was given, filled in reverse order of the arguments, with the fourth
  // value set to 0.
  EXPECT_EQ(CBAColorVector(out, 1, 2, 3), out);
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(out[1], 2);
  EXPECT_EQ(out[2], 1);
  EXPECT_EQ(out[3], 0);
}

}  // namespace
