// Save folders: save names, the prompts, staged loads of combined saves, buffer folders and "version.dat".
#include "data/save_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/combined_file.h"
#include "framework/console.h"
#include "framework/key_input.h"
#include "framework/message_loop.h"
#include "framework/text_display.h"
#include "framework/window.h"
#include "graphics/map_set.h"
#include "support/display_lines.h"
#include "support/text_window.h"
#include "support/work_folder.h"

namespace {

namespace fs = std::filesystem;

// The longest message searched for, the failed uncombine of cut.cf, has 83 characters and so fits
// on one line of the display.
constexpr int kColumns = 100;
constexpr int kRingLines = 200;

// Files of a small save, as (name, bytes).
const std::vector<std::pair<std::string, std::string>> kSaveFiles = {
    {"version.dat", "VORANTHIELKOSS DATA V1\n\nMAIN: 2\n"}, {"save.dat", "turns 12\n"}, {"pc.dat", "hero\n"}};

// The names the game keeps for itself are refused in any case of letters, by their beginning and
// not only with a number, so even "Defaulted.txt1" falls under the rule. A ".cf" ending is looked
// behind: "x.tmp.cf" is refused because "x.tmp" is.
TEST(SaveNameTest, PlainNamesOnlyAndNeverTheEnginesOwn) {
  // Some names are written as two literals side by side, since a hex escape takes in all hex
  // digits that follow: in one piece, the "e" after \xdf would become part of the escape.
  struct Case {
    const char* name;
    bool valid;
  } cases[] = {
      {"game1", true},
      {"My Save_2-b.v3", true},
      {"x.cf", true},
      {"x.CF", true},
      {"Defaulted.txt1", false},
      {"", false},
      {".hidden", false},
      {"..", false},
      {".", false},
      {"a/b", false},
      {"a\\b", false},
      {"../x", false},
      {"/etc", false},
      {"C:x", false},
      {"tab\there", false},
      {"caf\xe9", true},
      {"semi;colon", true},
      // What a person types: punctuation and the letters of code page 1252.
      {"Bob's game", true},
      {"save (2)", true},
      {"[a] {b} #1 100% & more!", true},
      {"a,b;c=d+e~f^g`h@i$", true},
      {"\x80uro \xc4rger \xdf" "e \xff", true},
      {"no\xa0" "break", true},
      {"x .cf", true},
      // Characters no common file system takes.
      {"a*b", false},
      {"why?", false},
      {"say \"hi\"", false},
      {"a<b", false},
      {"a>b", false},
      {"a|b", false},
      // Controls, and the bytes code page 1252 leaves undefined.
      {"a\x01", false},
      {"a\x1f", false},
      {"line\nend", false},
      {"a\rb", false},
      {"del\x7f", false},
      {"\x81x", false},
      {"x\x8d", false},
      {"x\x8fy", false},
      {"x\x90y", false},
      {"x\x9dy", false},
      // Blanks and dots at either end.
      {" lead", false},
      {"trail ", false},
      {"trail.", false},
      {"x..", false},
      {"  ", false},
      {"Default1", false},
      {"default", false},
      {"DEFAULT1.cf", false},
      {"Buffer3", false},
      {"bUfFeR", false},
      {"x.tmp", false},
      {"x.TMP", false},
      {"x.tmp.cf", false},
      {"old-conv", false},
      {"old-CONV.cf", false},
      {"game.dat", false},
      {"GAME.DAT", false},
      {".cf", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidSaveName(c.name), c.valid) << '"' << c.name << '"';
    // The two functions have to agree on each name: a valid one has no fault, and a refused one
    // always has a text for the prompt.
    EXPECT_EQ(GetSaveNameFault(c.name) == nullptr, c.valid) << c.name;
  }
  // The limit is 46 characters with the ending counted: 43 letters and ".cf" pass, 44 letters and
  // ".cf" make 47 and are refused.
  EXPECT_FALSE(IsValidSaveName(std::string(47, 'a').c_str()));
  EXPECT_FALSE(IsValidSaveName((std::string(44, 'a') + ".cf").c_str()));
  EXPECT_TRUE(IsValidSaveName(std::string(46, 'a').c_str()));
  EXPECT_TRUE(IsValidSaveName((std::string(43, 'a') + ".cf").c_str()));
  EXPECT_FALSE(IsValidSaveName(nullptr));
}

TEST(SaveNameTest, TheFaultNamesWhatIsRefused) {
  // A character that occurs twice is named once, in the order of first appearance, so "a:b*c:d"
  // gives ':' and then '*'. Those that cannot be shown, such as a tab or byte 0x90, are given as
  // hex.
  struct Case {
    const char* name;
    const char* fault;
  } cases[] = {
      {"a:b*c:d", "it holds characters a save name may not hold: ':' '*'"},
      {"say \"hi\" / \\", "it holds characters a save name may not hold: '\"' '/' '\\'"},
      {"tab\tdel\x7f\x90", "it holds characters a save name may not hold: 0x09 0x7F 0x90"},
      {" x", "it may not begin with a blank or \".\""},
      {".x", "it may not begin with a blank or \".\""},
      {"x ", "it may not end with a blank or \".\""},
      {"x.", "it may not end with a blank or \".\""},
      {"", "the name is empty"},
  };
  for (const Case& c : cases) {
    const char* fault = GetSaveNameFault(c.name);
    ASSERT_NE(fault, nullptr) << c.name;
    EXPECT_STREQ(fault, c.fault);
  }
}

TEST(SavePathTest, BuildersAndTheirLimits) {
  char buffer[kSavePathSize];
  // The largest 16-bit number gives the longest folder name of this form.
  EXPECT_EQ(GetDefaultSaveDir(buffer, sizeof(buffer), 65535), 1);
  EXPECT_STREQ(buffer, "save\\Default65535");
  EXPECT_STREQ(GetDefaultSavePrefix(), "save\\Default");
  EXPECT_STREQ(GetSaveRootDir(), "save");
  EXPECT_STREQ(GetPCFileName(), "pc.dat");
  EXPECT_EQ(CopyPCFileName(buffer, sizeof(buffer)), 1);
  EXPECT_STREQ(buffer, "pc.dat");
  GetDefaultMapSavePath(buffer, sizeof(buffer), 1, 12);
  EXPECT_STREQ(buffer, "save\\Default1\\map12.dat");
  EXPECT_EQ(GetDefaultPCPath(buffer, sizeof(buffer), 3), 1);
  EXPECT_STREQ(buffer, "save\\Default3\\pc.dat");
  GetDefaultQMStackPath(buffer, sizeof(buffer), 2, 0);
  EXPECT_STREQ(buffer, "save\\Default2\\qmstack0.dat");
  GetBufferDir(buffer, sizeof(buffer), 4);
  EXPECT_STREQ(buffer, "save\\Buffer4");
  // The map set saves map cells into the same current-game folder.
  GetSavedMapPath(buffer, sizeof(buffer), 1, 12);
  // The name is "12.map" here and "map12.dat" above, so both files for one number can lie in the
  // same folder without overwriting each other.
  EXPECT_EQ(std::string(buffer), std::string(GetDefaultSavePrefix()) + "1\\12.map");
  // A path that does not fit is refused, not cut.
  char small[8];
  // "save\Default1" needs 13 characters and a terminator, which eight bytes cannot hold. The
  // buffer is left empty, so a caller that ignores the result does not open some other, shortened
  // path.
  EXPECT_EQ(GetDefaultSaveDir(small, sizeof(small), 1), 0);
  EXPECT_STREQ(small, "");
  // The longest save name still gives a version-file path that fits its buffer.
  std::string longest = std::string("save\\") + std::string(kMaxSaveNameLength, 'a') + "\\version.dat";
  // Strictly less, because the buffer must also hold the terminating null. The fixed parts,
  // "save\" and "\version.dat", add 17 characters to the name.
  EXPECT_LT(longest.size(), kVersionPathSize);
}

TEST(TrigSavePathTest, ThePathNamesTheCurrentGameFolderAndMustFit) {
  char path[64];
  EXPECT_EQ(MakeTrigSavePath(path, sizeof(path), 2, 17), 1);
  EXPECT_STREQ(path, "save\\Default2\\trigsave17.dat");
  char small[10];
  EXPECT_EQ(MakeTrigSavePath(small, sizeof(small), 2, 17), 0);
  EXPECT_STREQ(small, "");
}

// The files of a saved map in any folder; the current game's paths are these in its folder, and no folder
// is the working folder, not the root.
TEST(SavePathTest, FolderFormsNameTheSameFilesAsTheDefaultOnes) {
  EXPECT_EQ(DefaultSaveDir(7), "save\\Default7");
  EXPECT_EQ(BufferSaveDir(3), "save\\Buffer3");
  EXPECT_EQ(MapSavePathInFolder("stage", 12), "stage\\map12.dat");
  EXPECT_EQ(QMStackPathInFolder("stage", 0), "stage\\qmstack0.dat");
  EXPECT_EQ(TrigSavePathInFolder("stage", 65535), "stage\\trigsave65535.dat");
  EXPECT_EQ(MapSavePathInFolder("", 1), "map1.dat");
  EXPECT_EQ(TrigSavePathInFolder(nullptr, 1), "trigsave1.dat");
}

// A folder under /tmp made the working folder, so "save" and "DATA1" are its own.
class SaveFolderTest : public ::testing::Test {
 protected:
  WorkFolder dir;
};

TEST_F(SaveFolderTest, BaseAndBufferFolders) {
  ASSERT_EQ(VerifyCreateBaseDirs(), 1);
  EXPECT_TRUE(fs::is_directory(dir.Path("save")));
  // Calling it again with the folder in place succeeds, so it can run at each start.
  EXPECT_EQ(VerifyCreateBaseDirs(), 1);
  EXPECT_EQ(CreateBufferDir(3), 1);
  // Here an existing folder is a failure: a new buffer folder must not take over files that an
  // earlier one left.
  EXPECT_EQ(CreateBufferDir(3), 0);
  dir.Write("save/Buffer3/map1.dat", "x");
  // The folder holds a file at this point, so the delete has to remove the contents too. The
  // second call below shows that a folder already gone counts as success.
  EXPECT_EQ(DeleteBufferDir(3), 1);
  EXPECT_FALSE(fs::exists(dir.Path("save/Buffer3")));
  EXPECT_EQ(DeleteBufferDir(3), 1);
}

TEST_F(SaveFolderTest, VersionFileIsExactAndTheLastMainLineWins) {
  dir.MakeDir("save/Default1");
  ASSERT_EQ(SaveVersionFileToDefault(1, "v1.2"), 1);
  EXPECT_EQ(dir.Read("save/Default1/version.dat"), "VORANTHIELKOSS DATA V1\n\nMAIN: v1.2\n");
  // Without a version text only the header and the blank line are written. Reading such a file
  // succeeds and leaves the pointer as it was, here null.
  ASSERT_EQ(SaveVersionFileToDir("save\\Default1", nullptr), 1);
  EXPECT_EQ(dir.Read("save/Default1/version.dat"), "VORANTHIELKOSS DATA V1\n\n");

  char* version = nullptr;
  EXPECT_EQ(ReadSaveDirVersion("save\\Default1", &version), 1);
  EXPECT_EQ(version, nullptr);
  // The MAIN inside the comment does not count, a carriage return is no part of the text, and only
  // the first word after "MAIN:" is kept, so "second extra" gives "second".
  dir.Write("save/x/version.dat", "VORANTHIELKOSS DATA V1\n# a comment MAIN: no\nMAIN: first\r\nMAIN: second extra\n");
  EXPECT_EQ(ReadSaveDirVersion("save\\x", &version), 1);
  ASSERT_NE(version, nullptr);
  EXPECT_STREQ(version, "second");
  // No file at all: success, and the caller's text stays.
  EXPECT_EQ(ReadSaveDirVersion("save\\none", &version), 1);
  EXPECT_STREQ(version, "second");
  // The text was allocated by ReadSaveDirVersion and belongs to the caller, who releases it with
  // free and not with delete.
  std::free(version);

  // The folder is not created on the way; a missing one makes the save fail.
  EXPECT_EQ(SaveVersionFileToDir("save\\missing", "v"), 0);
  EXPECT_EQ(SaveVersionFileToDir(("save\\" + std::string(60, 'a')).c_str(), "v"), 0);
}

// The prompts, answered through the headless platform's keys on a real text display.
class SavePromptTest : public ConsoleWindowTest {
 protected:
  SavePromptTest() : ConsoleWindowTest(kColumns, kRingLines) {}
  void SetUp() override {
    ConsoleWindowTest::SetUp();
    // An ASSERT that fails in the base class returns only from its own SetUp, so without this
    // check the test would go on with no window.
    if (HasFatalFailure()) return;
    ASSERT_EQ(VerifyCreateBaseDirs(), 1);
  }
  void TearDown() override {
    // The name is allocated with strdup and may be replaced by the prompt, so whatever it points
    // to at the end is freed here. A null pointer is fine for free.
    std::free(kept);
    ConsoleWindowTest::TearDown();
  }
  // Every line the display holds, trailing blanks cut.
  std::string Shown() const { return ShownText(display); }
  // Writes raw bytes, so a test can store an archive that the real writer would never make.
  void WriteArchive(const std::string& name, const std::string& bytes) const { dir.Write("save/" + name, bytes); }
  // A combined file of the small save, made by the archive's own writer.
  void CombineSave(const std::string& name) const {
    // The files are packed from a scratch folder that is removed afterwards, so that only the
    // archive is left in "save" and "packing" cannot be taken for a save.
    WriteSaveFolder("save/packing");
    ASSERT_EQ(CFCombineDirFiles("save/packing", ("save/" + name).c_str()), 1);
    fs::remove_all(dir.Path("save/packing"));
  }
  // Only "save.dat" differs between saves: the tests write 99 turns for the current game and 12
  // for the packed one, so its text tells which of them is in place.
  void WriteSaveFolder(const std::string& folder, const std::string& turns = "turns 12\n") const {
    for (const auto& [name, bytes] : kSaveFiles) dir.Write(folder + "/" + name, name == "save.dat" ? turns : bytes);
  }

  WorkFolder dir;
  char path[kSavePathSize] = {};
  char* kept = nullptr;
};

TEST_F(SavePromptTest, RefusedNamesAreAskedAgainAndOnlyGoodOnesAreKept) {
  kept = strdup("old");
  // Erase the offered name: an empty answer cancels and keeps the name.
  for (int i = 0; i < 3; ++i) Headless().PushKey(plat::VK_BACK);
  Headless().PushKey(plat::VK_RETURN);
  EXPECT_EQ(PromptSaveName(path, sizeof(path), 0, &kept), 0);
  EXPECT_STREQ(kept, "old");
  EXPECT_NE(Shown().find("Please enter save name:\nCancelled"), std::string::npos) << Shown();

  display.Clear();
  // The three backspaces are needed before each answer: a refused name is not kept, so "old" is
  // offered again every time.
  for (int i = 0; i < 3; ++i) Headless().PushKey(plat::VK_BACK);
  Answer("../escape");
  for (int i = 0; i < 3; ++i) Headless().PushKey(plat::VK_BACK);
  Answer("Default1");
  for (int i = 0; i < 3; ++i) Headless().PushKey(plat::VK_BACK);
  Answer("trip two");
  ASSERT_EQ(PromptSaveName(path, sizeof(path), 0, &kept), 1);
  EXPECT_STREQ(path, "save\\trip two");
  EXPECT_STREQ(kept, "trip two");
  std::string shown = Shown();
  EXPECT_NE(shown.find("Invalid save name (it holds characters a save name may not hold: '/')"), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Invalid save name (the game uses that name itself)"), std::string::npos) << shown;

  // The offered name is taken as it stands; with must-exist a missing save is refused.
  Headless().PushKey(plat::VK_RETURN);
  EXPECT_EQ(PromptSaveName(path, sizeof(path), 1, &kept), 0);
  EXPECT_NE(Shown().find("Invalid save, cancelled"), std::string::npos);
  dir.MakeDir("save/trip two");
  Headless().PushKey(plat::VK_RETURN);
  EXPECT_EQ(PromptSaveName(path, sizeof(path), 1, nullptr), 0);  // no kept name: nothing offered, empty
  Answer("trip two");
  EXPECT_EQ(PromptSaveName(path, sizeof(path), 1, nullptr), 1);
  // No prompt may have asked for more keys than the test supplied; otherwise a cancel could come
  // from the closing window and not from the answer.
  EXPECT_FALSE(Headless().Starved());
}

TEST_F(SavePromptTest, ClosingTheWindowCancelsInsteadOfAskingForever) {
  kept = strdup("Buffer9");  // a refused name offered again and again would never end otherwise
  // No key is queued, so the prompt has to end through the closing window. The kept name is one
  // the game refuses, which would otherwise lead straight to the next question.
  EXPECT_EQ(PromptSaveName(path, sizeof(path), 0, &kept), 0);
  EXPECT_TRUE(IsQuitting());
}

// The result tells the caller where to load from: 1 is a path used as it stands, 2 is a combined
// file unpacked into the staging folder, and 0 is no save.
TEST_F(SavePromptTest, FoldersComeBeforeCombinedFilesAndTheCfTestIsCaseSensitive) {
  WriteSaveFolder("save/x");
  CombineSave("x.cf");
  CombineSave("y.cf");
  dir.Write("save/z.CF", "not an archive");
  struct Case {
    const char* typed;
    int result;
    const char* path;
  } cases[] = {
      {"x", 1, "save\\x"},
      {"y", 2, "save\\Default1-stage.tmp"},
      {"x.cf", 2, "save\\Default1-stage.tmp"},
      {"z.CF", 1, "save\\z.CF"},
      {"nowhere", 0, "save\\nowhere"},
  };
  for (const Case& c : cases) {
    // "x" exists as a folder and as "x.cf", and the folder wins; typing the ending reaches the
    // archive. "y" exists only as an archive and is found without the ending. "z.CF" is not
    // treated as an archive, so its contents are not unpacked.
    Answer(c.typed);
    EXPECT_EQ(PromptSetupLoad(path, sizeof(path), nullptr, 1), c.result) << c.typed;
    EXPECT_STREQ(path, c.path) << c.typed;
    if (c.result == 2) {
      EXPECT_EQ(dir.Read("save/Default1-stage.tmp/save.dat"), "turns 12\n");
      // The staging folder is the same for every archive, so it is cleared before the next case.
      EXPECT_EQ(DiscardStagedSave(1), 1);
    }
  }
  EXPECT_NE(Shown().find("Invalid save, cancelled"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir.Path("save/Default1")));
  EXPECT_FALSE(Headless().Starved());
}

TEST_F(SavePromptTest, AStagedSaveReplacesTheCurrentGameOnlyWhenCommitted) {
  WriteSaveFolder("save/Default1", "turns 99\n");
  // This file exists only in the old game, so its absence after the commit shows that the folder
  // was replaced and not merged with the new one.
  dir.Write("save/Default1/only-old.dat", "old");
  CombineSave("trip.cf");
  // A stale staging folder of an earlier load is not mixed in.
  dir.Write("save/Default1-stage.tmp/stale.dat", "stale");
  Answer("trip");
  ASSERT_EQ(PromptSetupLoad(path, sizeof(path), nullptr, 1), 2);
  EXPECT_FALSE(fs::exists(dir.Path("save/Default1-stage.tmp/stale.dat")));
  // Until the caller accepts it, the current game is untouched.
  EXPECT_EQ(dir.Read("save/Default1/save.dat"), "turns 99\n");
  // Only this call changes the current game. Afterwards neither the staging folder nor the folder
  // with "-old" may remain beside it.
  ASSERT_EQ(CommitStagedSave(1), 1);
  EXPECT_EQ(dir.Read("save/Default1/save.dat"), "turns 12\n");
  EXPECT_FALSE(fs::exists(dir.Path("save/Default1/only-old.dat")));
  EXPECT_FALSE(fs::exists(dir.Path("save/Default1-stage.tmp")));
  EXPECT_FALSE(fs::exists(dir.Path("save/Default1-old.tmp")));
  // Nothing staged: nothing happens to the current game.
  EXPECT_EQ(CommitStagedSave(1), 0);
  EXPECT_EQ(dir.Read("save/Default1/save.dat"), "turns 12\n");
  // A first load, with no current game yet.
  fs::remove_all(dir.Path("save/Default1"));
  Answer("trip");
  ASSERT_EQ(PromptSetupLoad(path, sizeof(path), nullptr, 1), 2);
  ASSERT_EQ(CommitStagedSave(1), 1);
  EXPECT_EQ(dir.Read("save/Default1/pc.dat"), "hero\n");
  EXPECT_FALSE(Headless().Starved());
}

TEST_F(SavePromptTest, ABrokenCombinedFileLeavesTheCurrentGameAsItWas) {
  WriteSaveFolder("save/Default1", "turns 99\n");
  CombineSave("good.cf");
  std::string good = dir.Read("save/good.cf");
  // The bytes are a std::string because an archive contains nulls, at which a plain C string would
  // end.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"noheader", ""},
      {"cut", good.substr(0, good.size() - 4)},
      {"badentry", std::string("VORANTHIELKOSS CF1") + '\0' + "../evil" + '\0' + std::string("\1\0\0\0x", 5)},
      {"nosize", std::string("VORANTHIELKOSS CF1") + '\0' + "a.dat" + '\0' + "\1"},
  };
  // The four archives fail at different points: an empty file has no header, "cut" lacks its last
  // four bytes, "badentry" names a path outside the folder, and "nosize" ends inside the length
  // after the entry name.
  for (const Case& c : cases) {
    WriteArchive(std::string(c.name) + ".cf", c.bytes);
    Answer(c.name);
    EXPECT_EQ(PromptSetupLoad(path, sizeof(path), nullptr, 1), 0) << c.name;
    // A failed unpack leaves an empty path and no staging folder, so a caller cannot go on with
    // half a save, and a later commit finds nothing to put in place.
    EXPECT_STREQ(path, "") << c.name;
    EXPECT_FALSE(fs::exists(dir.Path("save/Default1-stage.tmp"))) << c.name;
    EXPECT_EQ(dir.Read("save/Default1/save.dat"), "turns 99\n") << c.name;
    EXPECT_EQ(dir.Read("save/Default1/version.dat"), kSaveFiles[0].second) << c.name;
  }
  EXPECT_FALSE(fs::exists(dir.Path("evil")));
  EXPECT_NE(Shown().find("ERROR (PromptSetupLoad): Failed to uncombine save\\cut.cf to save\\Default1-stage.tmp"),
            std::string::npos)
      << Shown();
  EXPECT_FALSE(Headless().Starved());
}

}  // namespace
