// The tile-set file: frame lines, tile lines, prefixes, refused files and the sample scenario's set.
#include "graphics/tile_set_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "graphics/cell_array.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"
#include "support/work_folder.h"

namespace {

namespace fs = std::filesystem;

// Each test builds its own small folder and runs the real loaders on it. WriteFrame adds picture
// files and WriteText the description file; Frames and FrameIDs turn the loaded sets into plain
// lists that can be compared.
class TileSetFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of its own: the plain and the sanitizer builds may run the same test at once.
    temp_ = std::make_unique<TempDir>();
    dir_ = temp_->Path();
  }
  void TearDown() override { temp_.reset(); }

  // A 2 x 2 frame of 4-byte pixels whose first byte is the ID, as "<prefix><id>.til".
  void WriteFrame(int id, const std::string& prefix = "", int w = 2, int h = 2, int bpc = 4) {
    CBArray a;
    ASSERT_EQ(a.Create(w, h, bpc), 1);
    a.Fill(0);
    // The cast keeps the low 8 bits: ID 10 is stored as 10 but 65535 as 255, so this byte equals
    // the ID only up to 255.
    a.Data()[0] = static_cast<std::uint8_t>(id);
    ASSERT_EQ(a.Save((dir_ / (prefix + std::to_string(id) + ".til")).string().c_str()), 1);
  }
  void WriteText(const std::string& name, const std::string& text) {
    // Binary mode keeps line ends as written, which the "\r\n" in TileLinesAsWritten needs.
    // Opening truncates, so a test can write the same name again for its next case.
    std::ofstream out(dir_ / name, std::ios::binary);
    out << text;
  }
  std::string Folder() const { return dir_.string(); }

  static std::vector<std::uint16_t> Frames(const CTile* t) {
    std::vector<std::uint16_t> out;
    for (int i = 0; t && i < t->GetFrameCount(); ++i) {
      std::uint16_t f = 0;
      t->GetFrame(i, &f);
      out.push_back(f);
    }
    return out;
  }
  // Walks slots, not IDs, so the list shows storing order and an ID stored twice would appear
  // twice.
  static std::vector<std::uint16_t> FrameIDs(const CBArraySet& s) {
    std::vector<std::uint16_t> out;
    for (int i = 0; i < s.GetCapacity(); ++i) {
      if (s.GetAt(i)) out.push_back(s.GetIDAt(i));
    }
    return out;
  }

  std::unique_ptr<TempDir> temp_;
  fs::path dir_;
};

TEST_F(TileSetFileTest, FrameLinesLoadRangesSinglesAndStopAtEnd) {
  // Only these files exist. A missing frame file fails the whole load, so an ID read by mistake
  // would not go unnoticed.
  for (int id : {1, 2, 3, 10, 65535}) WriteFrame(id);
  // "F: 1 3" includes both ends. "F: 10 8" runs backwards and, together with the single "F: 10",
  // leaves just one 10. A line without an ID adds nothing. The range 65535 to 70000 yields 65535
  // alone, since IDs have 16 bits. END stops the reader before 99, which has no file.
  WriteText("TILESET.dat",
            "# frames\n"
            "FS: 1 2 2 4 8\n"
            "F: 1 3\n"
            "F: 10 8\n"
            "F: 10\n"
            "  F:\n"
            "F: 65535 70000\n"
            "END\n"
            "F: 99\n");
  std::unique_ptr<CBArraySet> frames;
  ASSERT_EQ(LoadCreateFS(Folder().c_str(), nullptr, &frames), 1);
  EXPECT_EQ(FrameIDs(*frames), (std::vector<std::uint16_t>{1, 2, 3, 10, 65535}));
  EXPECT_EQ(frames->Get(10)[0], 10);
  EXPECT_EQ(frames->Get(2)[0], 2);
}

TEST_F(TileSetFileTest, FrameZeroIsSkippedAndTheRangeGoesOn) {
  for (int id : {0, 1, 2}) WriteFrame(id);
  // The range warns once for 0 and then loads 1 and 2; the single 0 warns again, so the same line
  // is expected twice. 0.til exists, so the skip is not due to a missing file.
  WriteText("TILESET.dat", "FS: 1 2 2 4 4\nF: 0 2\nF: 0\n");
  ConsoleCapture console;
  std::unique_ptr<CBArraySet> frames;
  ASSERT_EQ(LoadCreateFS(Folder().c_str(), nullptr, &frames), 1);
  EXPECT_EQ(FrameIDs(*frames), (std::vector<std::uint16_t>{1, 2}));
  const std::string skipped = "WARNING (ReadFrameSet): Frame ID 0 means none; skipped\n";
  EXPECT_EQ(console.Take(), skipped + skipped);
  // Loading frame 0 by itself is refused before it is stored; the set keeps what it had.
  EXPECT_EQ(LoadFrameByID(frames.get(), 0, Folder().c_str(), nullptr), 0);
  EXPECT_EQ(console.Take(), "ERROR (CBArraySet::AddArray): Frame ID 0 means none\n");
  EXPECT_EQ(FrameIDs(*frames), (std::vector<std::uint16_t>{1, 2}));
}

TEST_F(TileSetFileTest, TileLinesAsWritten) {
  // Tile 8 has no frames and uses its own ID as the frame. In tile 9 the 0 between frames is
  // dropped, while the leading 0 of tile 10 stays. "WATERY" is no blocking word and gives 0.
  // Unlike frame lines, tile lines are read past END, so 15 is expected. The last three lines do
  // not fail the load.
  WriteText("TILESET.dat",
            "TS: 1 300 1\n"
            "T: 7 21 22 23 ; BLOCKED WATER 0 \"deep water\"\n"
            "T: 8\n"
            "T: 9 21 0 22\n"
            "T: 10 0 5\n"
            "T: 11 4 ; WATERY LAND 3\n"
            "T: 12 ;\n"
            "T: 13 ; BLOCKED\n"
            "T: 14 5 ; CLEAR ALL 2 \"name; cut\"\r\n"
            "END\n"
            "   T: 15 6\n"
            "T: 0 5\n"
            "T: x\n"
            "X: 16\n");
  std::unique_ptr<CTileSet> tiles;
  ASSERT_EQ(LoadCreateTS(Folder().c_str(), "", &tiles), 1);
  // A null name means that GetName must return null, as for a line without options; "" means that
  // options were given but no quoted name. A bare ";" counts as no options (tile 12).
  struct Case {
    std::uint16_t id;
    std::vector<std::uint16_t> frames;
    int blocking, terrain, effect;
    const char* name;
  };
  // BLOCKED WATER 0 becomes 2, 6, 0 and CLEAR ALL 2 becomes 3, 3, 2. Without options blocking is 1
  // and the other two are 0. The name of tile 14 ends at the semicolon inside its quotes.
  const Case cases[] = {
      {7, {21, 22, 23}, 2, 6, 0, "deep water"},
      {8, {8}, 1, 0, 0, nullptr},
      {9, {21, 22}, 1, 0, 0, nullptr},
      {10, {0, 5}, 1, 0, 0, nullptr},
      {11, {4}, 0, 5, 3, ""},
      {12, {12}, 1, 0, 0, nullptr},
      // A short line takes nothing from the next one.
      {13, {13}, 2, 0, 0, ""},
      {14, {5}, 3, 3, 2, "name"},
      {15, {6}, 1, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CTile* t = nullptr;
    ASSERT_EQ(tiles->Find(c.id, &t), 1);
    EXPECT_EQ(Frames(t), c.frames);
    EXPECT_EQ(t->blocking, c.blocking);
    EXPECT_EQ(t->terrain, c.terrain);
    EXPECT_EQ(t->effect, c.effect);
    if (c.name) {
      EXPECT_STREQ(t->GetName(), c.name);
    } else {
      EXPECT_EQ(t->GetName(), nullptr);
    }
  }
  CTile* t = nullptr;
  // Find has no fallback, so 0 shows that the "X:" line made no tile. The default ID is kept
  // although the file has no tile 1.
  EXPECT_EQ(tiles->Find(16, &t), 0);
  EXPECT_EQ(tiles->GetDefaultID(), 1);
  EXPECT_EQ(tiles->GetCapacity(), 300);
}

TEST_F(TileSetFileTest, AtMost256FramesPerTile) {
  std::string many = "T: 2";
  for (int i = 1; i <= 256; ++i) many.append(" ").append(std::to_string(i));
  // substr(4) drops "T: 2" but keeps the space after it, so the line reads "T: 3 1 2 ... 256 257"
  // and has one frame too many. Only that tile is lost; tile 4 after it is still read.
  std::string tooMany = "T: 3" + many.substr(4) + " 257";
  WriteText("TILESET.dat", "TS: 1 10 0\n" + many + "\n" + tooMany + "\nT: 4\n");
  std::unique_ptr<CTileSet> tiles;
  ASSERT_EQ(LoadCreateTS(Folder().c_str(), nullptr, &tiles), 1);
  CTile* t = nullptr;
  ASSERT_EQ(tiles->Find(2, &t), 1);
  EXPECT_EQ(t->GetFrameCount(), 256);
  EXPECT_EQ(tiles->Find(3, &t), 0);
  EXPECT_EQ(tiles->Find(4, &t), 1);
}

TEST_F(TileSetFileTest, PrefixedSetsUsePrefixedFiles) {
  WriteFrame(12, "VM");
  WriteText("VMTILESET.dat", "FS: 2 2 2 4 4\nF: 12\nTS: 2 4 0\nT: 3 12\n");
  // A decoy: it names frame 1, which has no file, so reading it in place of VMTILESET.dat would
  // fail the load.
  WriteText("TILESET.dat", "FS: 1 2 2 4 4\nF: 1\nTS: 1 4 0\n");
  std::unique_ptr<CBArraySet> frames;
  std::unique_ptr<CTileSet> tiles;
  ASSERT_EQ(LoadCreateFSTS(Folder().c_str(), "VM", &frames, &tiles), 1);
  EXPECT_EQ(frames->Get(12)[0], 12);
  CTile* t = nullptr;
  ASSERT_EQ(tiles->Find(3, &t), 1);
  EXPECT_EQ(Frames(t), (std::vector<std::uint16_t>{12}));
}

TEST_F(TileSetFileTest, RefusedFilesHandOutNothing) {
  WriteFrame(1);
  WriteFrame(2, "", 2, 3, 4);
  WriteFrame(3, "", 2, 2, 2);
  struct Case {
    const char* what;
    std::string text;
  };
  // In "FS: 1 2 2 2 4" frame 3 matches the declared size, so the refusal is due to the 2 bytes per
  // cell themselves. The two "F: 1" lines need two slots where there is one. The range 1 to 65535
  // loads frame 1 and then fails on frame 2, which is 2 x 3.
  const Case frameCases[] = {
      {"no FS line", "TS: 1 4 0\nF: 1\n"},
      {"FS not at the first column", " FS: 1 2 2 4 4\nF: 1\n"},
      {"FS without values", "FS:\nF: 1\n"},
      {"values missing, never taken from the next line", "FS: 1 2 2\n4 4\nF: 1\n"},
      {"zero capacity", "FS: 1 2 2 4 0\n"},
      {"capacity beyond the ID range", "FS: 1 2 2 4 70000\n"},
      {"huge sides", "FS: 1 99999 2 4 4\n"},
      {"not 4 bytes per cell", "FS: 1 2 2 2 4\nF: 3\n"},
      {"a frame file that is missing", "FS: 1 2 2 4 4\nF: 1\nF: 7\n"},
      {"a frame of another size", "FS: 1 2 2 4 4\nF: 2\n"},
      {"a frame of another cell size", "FS: 1 2 2 4 4\nF: 3\n"},
      {"more frames than slots", "FS: 1 2 2 4 1\nF: 1\nF: 1\n"},
      {"a range that meets a bad frame", "FS: 1 2 2 4 4\nF: 1 65535\n"},
  };
  // The pointer must stay null even where frame 1 was loaded before the bad line.
  for (const Case& c : frameCases) {
    SCOPED_TRACE(c.what);
    WriteText("TILESET.dat", c.text);
    std::unique_ptr<CBArraySet> frames;
    EXPECT_EQ(LoadCreateFS(Folder().c_str(), nullptr, &frames), 0);
    EXPECT_EQ(frames, nullptr);
  }
  const Case tileCases[] = {
      {"no TS line", "FS: 1 2 2 4 4\nT: 1\n"},
      {"TS without a capacity", "TS: 1\n300 1\nT: 1\n"},
      {"capacity beyond the ID range", "TS: 1 65537 0\n"},
  };
  for (const Case& c : tileCases) {
    SCOPED_TRACE(c.what);
    WriteText("TILESET.dat", c.text);
    std::unique_ptr<CTileSet> tiles;
    EXPECT_EQ(LoadCreateTS(Folder().c_str(), nullptr, &tiles), 0);
    EXPECT_EQ(tiles, nullptr);
  }
  // Both or neither.
  WriteText("TILESET.dat", "FS: 1 2 2 4 4\nF: 1\n");
  std::unique_ptr<CBArraySet> frames;
  std::unique_ptr<CTileSet> tiles;
  // The frame part is valid by itself, but there is no "TS:" line, so the frames must be held back
  // as well.
  EXPECT_EQ(LoadCreateFSTS(Folder().c_str(), nullptr, &frames, &tiles), 0);
  EXPECT_EQ(frames, nullptr);
  EXPECT_EQ(tiles, nullptr);
  EXPECT_EQ(LoadCreateFS((dir_ / "nowhere").string().c_str(), nullptr, &frames), 0);
  EXPECT_EQ(LoadCreateTS((dir_ / "nowhere").string().c_str(), nullptr, &tiles), 0);
}

TEST_F(TileSetFileTest, FrameErrorsNameTheFile) {
  WriteFrame(2, "", 2, 3, 4);
  auto frames = std::make_unique<CBArraySet>();
  ASSERT_EQ(frames->Init(2, 2, 4, 4, 0), 1);
  const std::string missing = (dir_ / "9.til").string();
  ConsoleCapture capture;
  EXPECT_EQ(LoadFrameByID(frames.get(), 9, Folder().c_str(), nullptr), 0);
  EXPECT_EQ(LoadFrameByID(frames.get(), 2, Folder().c_str(), nullptr), 0);
  const std::string printed = capture.Take();
  EXPECT_NE(printed.find("ERROR (LoadFrameByID): Could not load " + missing + "\n"), std::string::npos) << printed;
  // The two positions differ only if the prefix occurs twice: once for the missing 9.til and once
  // for 2.til, which exists but has the wrong size.
  EXPECT_NE(printed.find("ERROR (LoadFrameByID): "), printed.rfind("ERROR (LoadFrameByID): ")) << printed;
  EXPECT_EQ(frames->GetAt(0), nullptr);
}

TEST_F(TileSetFileTest, DataSetFoldersAreNumbered) {
  WorkFolder work;
  work.MakeDir("DATA3");
  CBArray a;
  a.Create(2, 2, 4);
  a.Fill(4);
  ASSERT_EQ(a.Save(work.Path("DATA3/5.til").c_str()), 1);
  // Default ID 0 switches the fallback off, so a tile found under 5 below must be the one from
  // this file.
  work.Write("DATA3/TILESET.dat", "FS: 1 2 2 4 4\nF: 5\nTS: 1 4 0\nT: 5\n");
  std::unique_ptr<CBArraySet> frames;
  std::unique_ptr<CTileSet> tiles;
  const int both = LoadDataSetFSTS(3, nullptr, &frames, &tiles);
  std::unique_ptr<CBArraySet> onlyFrames;
  const int fsOnly = LoadDataSetFS(3, nullptr, &onlyFrames);
  std::unique_ptr<CTileSet> onlyTiles;
  const int tsOnly = LoadDataSetTS(3, nullptr, &onlyTiles);
  EXPECT_EQ(both, 1);
  EXPECT_EQ(fsOnly, 1);
  EXPECT_EQ(tsOnly, 1);
  ASSERT_NE(frames, nullptr);
  EXPECT_EQ(frames->Get(5)[0], 4);
  ASSERT_NE(tiles, nullptr);
  EXPECT_NE(tiles->Get(5), nullptr);
}

TEST(SampleTileSetTest, TheSampleScenarioSetLoadsWhole) {
  std::unique_ptr<CBArraySet> frames;
  std::unique_ptr<CTileSet> tiles;
  const std::string folder = std::string(ORVANEL_GAME_DIR) + "/DATA1";
  ASSERT_EQ(LoadCreateFSTS(folder.c_str(), nullptr, &frames, &tiles), 1);
  int w = 0, h = 0, bpc = 0;
  frames->GetSize(&w, &h, &bpc);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 32);
  EXPECT_EQ(bpc, 4);

  std::set<std::string> names;
  bool animated = false;
  for (int i = 0; i < tiles->GetCapacity(); ++i) {
    const CTile* t = tiles->GetAt(i);
    if (!t) continue;
    // This check has to be fatal: building a std::string from a null name, here and in the search
    // for the wall, is undefined.
    ASSERT_NE(t->GetName(), nullptr);
    names.insert(t->GetName());
    animated = animated || t->GetFrameCount() > 1;
    // Steps wrap around the frame count, so 24 steps reach each frame of a tile with up to 24
    // frames.
    for (int step = 0; step < 24; ++step) {
      std::uint16_t frame = 0;
      ASSERT_EQ(t->GetFrame(step, &frame), 1);
      EXPECT_NE(frames->Get(frame), nullptr) << t->GetName() << " frame " << frame;
    }
  }
  EXPECT_TRUE(animated);
  // A std::set counts a name at most once, so this proves that the name occurs, not that one tile
  // alone bears it.
  for (const char* name : {"grass", "water", "wall", "hero"}) EXPECT_EQ(names.count(name), 1u) << name;
  CTile* wall = nullptr;
  for (int i = 0; i < tiles->GetCapacity(); ++i) {
    if (tiles->GetAt(i) && std::string(tiles->GetAt(i)->GetName()) == "wall") wall = tiles->GetAt(i);
  }
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->blocking, kBlockingBlocked);
  // The default tile answers for IDs the set lacks.
  EXPECT_NE(tiles->Get(60000), nullptr);
}

}  // namespace
