// The key map: action words, bindable keys, reading "keymap.dat", the split into two maps and the lookup.
#include "shell/key_map.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/shell_fixture.h"

namespace {

// Writes small "keymap.dat" files, has the shell parse them, and checks the definitions, the two
// maps made from them and the messages left on the main text display. Load returns the list in
// file order with the characters as written; InitKeymaps goes further, translating the keys and
// dividing the definitions between the unused and the override map. Both work from the same DATA1
// path, so a later write replaces the earlier file. SetUp has to come first because the display
// and the key input belong to the started shell.
class KeyMapTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Start();
    // Errors go to the current text display, so it is made the one that HasLine searches. It is
    // then emptied, as one test expects its first line to be blank.
    SwitchTextDisplay(ui->mainText.get());
    ui->mainText->Clear();
  }
  KeyMapPtr Load(const std::string& text) {
    dir.Write("DATA1/keymap.dat", text);
    return LoadKeymapFile(1);
  }
  // Positions start at 1. Past the last entry Get gives null, and the cast passes that on.
  static const CKeyDef* At(const CVPList* map, int position) {
    return static_cast<const CKeyDef*>(map->Get(position));
  }
};

TEST_F(KeyMapTest, ActionWordsAreExactUpperCase) {
  const char* words[] = {"LEFT",      "RIGHT",      "UP",        "DOWN",        "ATTACK",    "BOARD",
                         "CAST",      "DESCEND",    "DROP",      "ENTER",       "FIRE",      "GET",
                         "HYPERWARP", "IGNITE",     "INVENTORY", "JUMP",        "KLIMB",     "LAUNCH",
                         "LOOK",      "MAGIC",      "MOVENPC",   "NEGATE",      "OFFER",     "PASS",
                         "QUITSAVE",  "QUITNOSAVE", "READY",     "REST",        "STEAL",     "TALK",
                         "UNLOCK",    "USE",        "USEINV",    "USEVEH",      "VIEW",      "WEAR",
                         "EXIT",      "YELL",       "STATS",     "STATSLIST",   "SGO",       "SGOSELECT",
                         "SGONMET",   "SGONATTACK", "SGOHP",     "SGODISABLED", "SGODELAY",  "SGOALLY",
                         "SGOCREATURE"};
  ASSERT_EQ(std::size(words), 49u);
  // The number is the index plus one, which leaves 0 for an unknown word: ATTACK at index 4 gives
  // 5, CAST at 6 gives 7. Reordering the words would shift the numbers the other tests expect.
  for (int i = 0; i < 49; ++i) EXPECT_EQ(ParseKeymapAction(words[i]), i + 1) << words[i];
  for (const char* other : {"attack", "ATTACKS", "", "SGOX"}) EXPECT_EQ(ParseKeymapAction(other), 0) << other;
  EXPECT_EQ(ParseKeymapAction(nullptr), 0);
}

TEST_F(KeyMapTest, EveryBindableKeyTranslatesToItsVirtualKeyAndMap) {
  // A virtualKey of 0 means the key keeps its character code; override 1 selects the override map,
  // 0 the unused one.
  struct Case {
    int character;
    int virtualKey;
    int override;
  } cases[] = {{'A', 0, 1},  {'Z', 0, 1},   {'0', 0, 0},   {'9', 0, 0},   {' ', 0, 1},   {9, 0, 1},
               {13, 0, 1},   {8, 0, 0},     {'\'', 222, 0}, {',', 188, 0}, {'-', 189, 1}, {'.', 190, 0},
               {'/', 191, 0}, {';', 186, 0}, {'=', 187, 1}, {'[', 219, 0}, {'\\', 220, 0}, {']', 221, 0},
               {'`', 192, 0}};
  for (const Case& c : cases) {
    // Starting from 99 proves that an expected 0 was really written.
    std::uint8_t vk = 99, over = 99;
    ASSERT_EQ(TranslateKMKey(c.character, &vk, &over), 1) << c.character;
    EXPECT_EQ(vk, c.virtualKey) << c.character;
    EXPECT_EQ(over, c.override) << c.character;
  }
  // Lower case 'a' (97) is refused too. A refused character writes no output, so null pointers do
  // here.
  for (int bad : {97, 33, 43, 0, 200}) EXPECT_EQ(TranslateKMKey(bad, nullptr, nullptr), 0) << bad;
  EXPECT_TRUE(HasLine(ui->mainText.get(), "ERROR (TranslateKMKey): Invalid key 97"));
}

TEST_F(KeyMapTest, AFileIsReadWithCommentsModifiersAndLineEnds) {
  // Seven of these lines become entries, so the 8 in the list line is a capacity and not an exact
  // count. F1 and UP cannot be bound and are skipped without failing the file. The last line has
  // no line end and still counts.
  KeyMapPtr map = Load(
      "VORANTHIELKOSS DATA V1\r\n"
      "A ATTACK skipped before the list line\r\n"
      "LIST: 8\r\n"
      "# comment\r\n"
      "/* a block\r\nB BOARD\r\n*/\r\n"
      "T TALK C\r\n"
      "SB PASS S C\r\n"
      "F1 PASS\r\n"
      "UP PASS\r\n"
      "= PASS\r\n"
      "1 look\r\n"
      "RET SGO CS\r\n"
      "TAB YELL   \r\n"
      "BS STATS");
  ASSERT_NE(map, nullptr);
  // S adds 2 and C adds 4, so "S C" gives 6, while the joined "CS" gives 0. The lower case "look"
  // stays in the list with action 0.
  struct Expect {
    int key, modifiers, action;
  } expected[] = {{'T', 4, 30}, {' ', 6, 24}, {'=', 0, 24}, {'1', 0, 0}, {13, 0, 41}, {9, 0, 38}, {8, 0, 39}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const CKeyDef* def = At(map.get(), static_cast<int>(i) + 1);
    ASSERT_NE(def, nullptr) << i;
    EXPECT_EQ(def->key, expected[i].key) << i;
    EXPECT_EQ(def->modifiers, expected[i].modifiers) << i;
    EXPECT_EQ(def->action, expected[i].action) << i;
  }
  EXPECT_EQ(map->Get(8), nullptr);
}

TEST_F(KeyMapTest, OneBadLineDiscardsTheWholeFile) {
  // The first case overflows a list of two with its third definition. An unknown modifier, a
  // missing action word and an unusable list size are equally fatal, even after good lines.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"LIST: 2\nA ATTACK\nB BOARD\nC CAST\n", "ERROR (LoadKeymap): Could not add object to list"},
      {"LIST: 3\nA ATTACK\nQ QUITSAVE X\n", "ERROR (LoadKeymap): Invalid token: X"},
      {"LIST: 3\nA ATTACK\nQ\nB BOARD\n", "ERROR (LoadKeymap): Could not read command token"},
      {"LIST: 3\nA ATTACK\nQ   \r\n", "ERROR (LoadKeymap): Could not read command token"},
      {"LIST: 70000\nA ATTACK\n", "ERROR (LoadKeymap): Invalid list size"},
      {"LIST: -1\nA ATTACK\n", "ERROR (LoadKeymap): Invalid list size"},
      {"LIST: many\nA ATTACK\n", "ERROR (LoadKeymap): Invalid list size"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, or the "Failed" line of an earlier one would satisfy the check.
    ui->mainText->Clear();
    EXPECT_EQ(Load(c.text), nullptr) << c.text;
    EXPECT_TRUE(HasLine(ui->mainText.get(), c.error)) << c.text;
    EXPECT_TRUE(HasLine(ui->mainText.get(), "ERROR (LoadKeymap): Failed")) << c.text;
  }
}

TEST_F(KeyMapTest, AFileWithoutAListLineOrWithoutAFileGivesNoKeyMapsSilently) {
  KeyMapPtr unused, override;
  EXPECT_EQ(InitKeymaps(1, &unused, &override), 1);
  EXPECT_EQ(unused, nullptr);
  EXPECT_EQ(override, nullptr);
  // Without a list line the loader gives an empty map, not null; InitKeymaps then reports success
  // and leaves both results null.
  KeyMapPtr empty = Load("A ATTACK\nB BOARD\n");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetCount(), 0);
  EXPECT_EQ(InitKeymaps(1, &unused, &override), 1);
  EXPECT_EQ(unused, nullptr);
  EXPECT_EQ(override, nullptr);
  EXPECT_EQ(Lines(ui->mainText.get())[0], "");
}

TEST_F(KeyMapTest, TheSplitMovesEachDefinitionToItsMapWithItsVirtualKey) {
  dir.Write("DATA1/keymap.dat", "LIST: 5\nA ATTACK\n1 PASS\n- PASS\n; YELL C\nA CAST C\n");
  KeyMapPtr unused, override;
  ASSERT_EQ(InitKeymaps(1, &unused, &override), 1);
  ASSERT_NE(unused, nullptr);
  ASSERT_NE(override, nullptr);
  // A, '-' and the second A go to the override map in file order, 1 and ';' to the unused one.
  ASSERT_EQ(override->GetCount(), 3);
  EXPECT_EQ(At(override.get(), 1)->key, 'A');
  EXPECT_EQ(At(override.get(), 2)->key, 189);
  EXPECT_EQ(At(override.get(), 3)->action, 7);
  ASSERT_EQ(unused->GetCount(), 2);
  // '1' has virtual key 0 and so keeps its character, whereas ';' becomes 186.
  EXPECT_EQ(At(unused.get(), 1)->key, '1');
  EXPECT_EQ(At(unused.get(), 2)->key, 186);
  EXPECT_EQ(At(unused.get(), 2)->modifiers, kKeyModControl);
}

TEST_F(KeyMapTest, AKeyDefinedOnlyForOneMapLeavesTheOtherNull) {
  dir.Write("DATA1/keymap.dat", "LIST: 1\n1 PASS\n");
  KeyMapPtr unused, override;
  ASSERT_EQ(InitKeymaps(1, &unused, &override), 1);
  EXPECT_NE(unused, nullptr);
  EXPECT_EQ(override, nullptr);
  // A null source list is an error with a message, unlike a map that merely ends up without
  // entries.
  EXPECT_EQ(CreateKMLists(nullptr, &unused, &override), 0);
  EXPECT_TRUE(HasLine(ui->mainText.get(), "ERROR (CreateKMLists): Missing param(s)"));
}

TEST_F(KeyMapTest, TheFirstDefinitionWhoseModifiersAreHeldIsFound) {
  dir.Write("DATA1/keymap.dat", "LIST: 4\nA ATTACK\nA CAST C\nB BOARD S C\nB CAST S\n");
  KeyMapPtr unused, override;
  ASSERT_EQ(InitKeymaps(1, &unused, &override), 1);
  CKeyInput* keys = ui->keyInput.get();
  // A definition matches when the modifiers it asks for are held; extra ones do not matter. Plain
  // A therefore hides the later "A CAST C" even with Control down. For B, Shift alone passes over
  // "S C" and finds CAST (7), while both keys find BOARD (6).
  struct Case {
    int key;
    bool control, shift;
    int action;  // 0: none found
  } cases[] = {{'A', false, false, 5}, {'A', true, false, 5}, {'B', false, false, 0}, {'B', true, false, 0},
               {'B', false, true, 7},  {'B', true, true, 6},  {'C', false, false, 0},
               // Compared as 8-bit values.
               {'A' + 256, false, false, 5}};
  for (const Case& c : cases) {
    keys->controlDown = c.control;
    keys->shiftDown = c.shift;
    const CKeyDef* def = FindKeyDef(override.get(), c.key, keys);
    EXPECT_EQ(def ? def->action : 0, c.action) << c.key << c.control << c.shift;
  }
  EXPECT_EQ(FindKeyDef(nullptr, 'A', keys), nullptr);
}

}  // namespace
