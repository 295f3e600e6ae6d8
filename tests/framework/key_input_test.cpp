// The keyboard input object: key waits, paging, the simple and the full line editor, judged on screen.
#include "framework/key_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/message_loop.h"
#include "support/text_window.h"

namespace {

// One scripted step: typed text, or a key with Control.
struct Step {
  // Null marks a key step. Push tests this pointer to choose between typed text and a key press,
  // so a text step's key and control stay unused.
  const char* text;
  int key;
  bool control;
};
Step Type(const char* text) { return {text, 0, false}; }
Step Key(int key, bool control = false) { return {nullptr, key, control}; }

class KeyInputTest : public TextWindowTest {
 protected:
  KeyInputTest() : TextWindowTest(20) {}
  // Queues all steps before the editor runs. The editor then takes them in this order from inside
  // its own wait, so a test needs no second thread.
  void Push(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      if (s.text) {
        Headless().PushText(s.text);
      } else {
        Headless().PushKey(s.key, false, s.control);
      }
    }
  }
};

// The wait must give the key code, not the character: a typed "a" comes back as 'A'. Page up and
// the Shift key are handled on the way without ending the wait.
TEST_F(KeyInputTest, GetKeyReturnsKeyCodesAndPagingNeverEndsTheWait) {
  for (int i = 0; i < 12; ++i) d.WriteWrapped(std::string("L").append(std::to_string(i)).c_str(), 1);
  // Starts at 1, which is not the expected -5, so a handler that never saw the 'A' key would fail
  // the check below. The offset is taken while that key is delivered, which shows that the page up
  // had already scrolled the text during the same wait.
  int offsetDuringWait = 1;
  router.onMessage = [&](std::uint32_t message, plat::WParam wParam) {
    if (message == plat::WM_KEYDOWN && wParam == 'A') offsetDuringWait = d.scrollOffset;
  };
  Headless().PushKey(plat::VK_PRIOR);
  Headless().PushKeyDown(plat::VK_SHIFT);
  Headless().PushText("a");
  Headless().PushKeyUp(plat::VK_SHIFT);
  EXPECT_EQ(input.GetKey(), 'A');
  EXPECT_EQ(offsetDuringWait, -5);
  EXPECT_EQ(input.inputMode, kInputNone);
  EXPECT_FALSE(Headless().Starved());
  // Control and Up look one line back; keys without a wait are not taken.
  input.controlDown = 1;
  // A result of 1 means the object took the message and 0 that it did not. With no wait running a
  // plain 'B' press is left alone, while its release is still taken.
  EXPECT_EQ(input.OnMessage(plat::WM_KEYDOWN, plat::VK_UP), 1);
  EXPECT_EQ(d.scrollOffset, -6);
  input.controlDown = 0;
  EXPECT_EQ(input.OnMessage(plat::WM_KEYDOWN, 'B'), 0);
  EXPECT_EQ(input.OnMessage(plat::WM_KEYUP, 'B'), 1);
}

// The close request is the only input, so 0 is the sole sign that no key came. Callers tell the
// reason by IsQuitting.
TEST_F(KeyInputTest, AWaitEndedByQuittingGivesNoKey) {
  Headless().PushClose();
  EXPECT_EQ(input.GetKey(), 0);
  EXPECT_TRUE(IsQuitting());
}

// The first backspace meets an empty text and does nothing. "ab" less one character is "a", and
// "cd" makes "acd", which reaches the maximum of 3 and ends the input without Enter. The cursor
// stays on row 0 because no line end is written.
TEST_F(KeyInputTest, TheSimpleEditorEndsAtItsMaximumWithoutALineEnd) {
  // Room for three characters and the closing zero. The old "zzz" must be gone from the result.
  char buffer[4] = "zzz";
  Push({Key(plat::VK_BACK), Type("ab"), Key(plat::VK_BACK), Type("cd"), Type("e")});
  EXPECT_EQ(input.GetString(buffer, 3, 0), 1);
  EXPECT_STREQ(buffer, "acd");
  EXPECT_EQ(Screen(0), Padded("acd"));
  EXPECT_EQ(d.cursorRow, 0);
  EXPECT_TRUE(Headless().InputPending());  // the "e" is left for the next wait
}

// Enter ends the text at the cursor, not at its last character: "abc" with the cursor at the start
// gives "", and after "x" at position 1 it gives "ax". Cases that want the whole text therefore
// press End first. A case without Enter ends by itself, once the text is full and the cursor
// stands at its end.
TEST_F(KeyInputTest, TheFullEditor) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    // The most characters the text may hold. In the paste case it is 6: "ab" leaves room for four,
    // the tab and the control character are dropped, and "cdef" is what still fits. In the full
    // text case "axbc" reaches 4 with the cursor inside, so "y" is refused and End finishes the
    // input.
    int max;
    bool insert;
    const char* clipboard;
    const char* result;
    const char* screen;
  } cases[] = {
      {"home then enter gives nothing", {Type("abc"), Key(plat::VK_HOME), Key(plat::VK_RETURN)}, 20, false, nullptr, "",
       ""},
      {"insert switched on in the middle",
       {Type("abc"), Key(plat::VK_LEFT), Key(plat::VK_LEFT), Key(plat::VK_INSERT, true), Type("x"),
        Key(plat::VK_RETURN)},
       20, false, nullptr, "ax", "ax"},
      {"insert mode, then end", {Type("abd"), Key(plat::VK_LEFT), Type("c"), Key(plat::VK_END), Key(plat::VK_RETURN)},
       20, true, nullptr, "abcd", "abcd"},
      {"control steps by words",
       {Type("one two/three"), Key(plat::VK_HOME), Key(plat::VK_RIGHT, true), Key(plat::VK_RIGHT, true), Type("T"),
        Key(plat::VK_LEFT, true), Key(plat::VK_LEFT, true), Type("W"), Key(plat::VK_END), Key(plat::VK_RETURN)},
       20, false, nullptr, "one Wwo/Three", "one Wwo/Three"},
      {"delete and backspace inside the text",
       {Type("abcd"), Key(plat::VK_LEFT), Key(plat::VK_LEFT), Key(plat::VK_DELETE), Key(plat::VK_BACK),
        Key(plat::VK_END), Key(plat::VK_RETURN)},
       20, false, nullptr, "ad", "ad"},
      {"paste is filtered and cut to the room left", {Type("ab"), Key('V', true)}, 6, false, "c\td\x01" "efghij",
       "abcdef", "abcdef"},
      {"a full text refuses what would grow it",
       {Type("abc"), Key(plat::VK_LEFT), Key(plat::VK_LEFT), Type("x"), Type("y"), Key(plat::VK_INSERT),
        Key(plat::VK_END)},
       4, true, nullptr, "axbc", "axbc"},
      {"escape clears everything", {Type("abcdef"), Key(plat::VK_LEFT), Key(plat::VK_ESCAPE), Type("z"),
                                    Key(plat::VK_RETURN)},
       20, false, nullptr, "z", "z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case is judged on row 0, so what the one before wrote has to go first.
    d.Clear();
    if (c.clipboard) Headless().SetClipboard(c.clipboard);
    Push(c.steps);
    char buffer[32];
    // The filler shows up in the text comparison if the editor fails to write its closing zero.
    // Only the first byte is cleared, so that the editor starts from an empty text.
    std::memset(buffer, '#', sizeof(buffer));
    buffer[0] = '\0';
    CGetStringOptions options;
    options.insertMode = c.insert;
    EXPECT_EQ(input.EditString(buffer, c.max, &options), 1);
    EXPECT_STREQ(buffer, c.result);
    EXPECT_EQ(Screen(0), Padded(c.screen));
    EXPECT_EQ(input.inputMode, kInputNone);
  }
  EXPECT_FALSE(Headless().Starved());
}

// The row is 40 characters wide. Six steps left from position 45 reach 39, the last column of the
// first row, and the delete there pulls the rest back by one: 42 times "a" and "bc" remain, 40 on
// the first row and "aabc" on the second.
TEST_F(KeyInputTest, TheEditorFollowsATextAcrossLines) {
  // 45 characters wrap at the edge; moving home and back and deleting crosses the line start.
  Push({Type(std::string(43, 'a').c_str()), Type("bc"), Key(plat::VK_HOME), Key(plat::VK_END), Key(plat::VK_LEFT),
        Key(plat::VK_LEFT), Key(plat::VK_LEFT), Key(plat::VK_LEFT), Key(plat::VK_LEFT), Key(plat::VK_LEFT),
        Key(plat::VK_DELETE), Key(plat::VK_END), Key(plat::VK_RETURN)});
  char buffer[64] = "";
  EXPECT_EQ(input.EditString(buffer, 60, nullptr), 1);
  EXPECT_EQ(std::string(buffer), std::string(38, 'a') + "aaaabc");
  EXPECT_EQ(Screen(0), std::string(40, 'a'));
  EXPECT_EQ(Screen(1), Padded("aabc"));
}

// Quitting still counts as a finished input and returns 1 with the text so far. The second editor
// starts when the program is already quitting, so it returns at once with an empty text.
TEST_F(KeyInputTest, QuittingDuringALineInputReturnsWhatWasTyped) {
  Push({Type("hel")});
  Headless().PushClose();
  char buffer[16] = "";
  EXPECT_EQ(input.EditString(buffer, 10, nullptr), 1);
  EXPECT_STREQ(buffer, "hel");
  char simple[16] = "";
  EXPECT_EQ(input.GetString(simple, 10, 0), 1);
  EXPECT_STREQ(simple, "");
}

TEST_F(KeyInputTest, StepwiseInput) {
  char buffer[8] = "ab";
  // A value no text can have, so the check below proves that the start call counted the two
  // characters already in the buffer.
  std::int16_t length = -1;
  ASSERT_EQ(input.CGetStringInit(buffer, &length, 1), 1);
  EXPECT_EQ(length, 2);
  Push({Type("cde"), Key(plat::VK_F1), Key(plat::VK_RETURN)});
  int key = 0, isChar = 0, result = 1;
  // A result of 1 asks for another key and 2 reports the end of the input. The limit of 4 lets "c"
  // and "d" in after "ab" and keeps "e" out.
  while (result == 1 && input.CGetStringGetKey(&key, &isChar) == 1) {
    result = input.CGetStringProcessKey(buffer, &length, key, isChar, 4);
  }
  EXPECT_EQ(result, 2);
  EXPECT_EQ(input.CGetStringEnd(buffer, length), 1);
  EXPECT_STREQ(buffer, "abcd");
  // A null buffer is refused with 0, and the error is written to the text window, where the next
  // check finds its second part.
  EXPECT_EQ(input.CGetStringInit(nullptr, &length, 0), 0);
  EXPECT_EQ(Screen(1), Padded("parameter(s)"));  // the error line, wrapped after "abcd"
}

// Both functions return distances, not positions. From 6, inside "two", it is 2 forward to "three"
// at 8 and 2 back to "two" at 4; the slash parts words as the space does. At the end of the text,
// 13, nothing lies ahead.
TEST_F(KeyInputTest, WordCountsAndGaps) {
  const char* text = "one two/three";
  struct Case {
    int pos, next, prev;
  } cases[] = {{0, 4, 0}, {4, 4, 4}, {8, 5, 4}, {13, 0, 5}, {6, 2, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(CountToNextWord(text, 13, c.pos), c.next) << c.pos;
    EXPECT_EQ(CountToPrevWord(text, 13, c.pos), c.prev) << c.pos;
  }
  EXPECT_EQ(CountToNextWord(nullptr, 13, 0), 0);
  EXPECT_EQ(CountToPrevWord(text, 1, 1), 0);
  char gap[8] = "abcd";
  // Moves bytes within the four given, from index 1 on. The byte at the gap keeps its old "b", and
  // the old closing zero is pushed out; the text still ends because the rest of the array is zero.
  EXPECT_EQ(OpenTextGap(gap + 1, 1, 4), 1);
  EXPECT_STREQ(gap, "abbcd");
  // Closing shifts the other way, and the last byte of the range keeps its "d", so the caller has
  // to shorten the text itself.
  EXPECT_EQ(CloseTextGap(gap + 1, 1, 4), 1);
  EXPECT_STREQ(gap, "abcdd");
  // A gap as large as the range leaves nothing to move and is refused.
  EXPECT_EQ(OpenTextGap(gap, 1, 1), 0);
  EXPECT_EQ(CloseTextGap(gap, 1, 1), 0);
}

}  // namespace

namespace {

TEST_F(KeyInputTest, TheCaretFollowsTheKeyboardFocus) {
  d.SetCaretOrBlankFlag(1);
  Headless().PushFocus(true);
  Headless().PushFocus(false);
  Headless().PushFocus(false);  // lost twice: no error
  Headless().PushText("x");
  bool visibleAfterGain = false;
  router.onMessage = [&](std::uint32_t message, plat::WParam) {
    // Looks at the caret while the first loss of focus is being delivered, which is the last
    // moment it should still show. Once true the flag is kept, so the second loss cannot overwrite
    // it.
    if (message == plat::WM_KILLFOCUS && !visibleAfterGain) visibleAfterGain = Headless().Caret().Visible();
  };
  EXPECT_EQ(input.GetKey(), 'X');
  EXPECT_TRUE(visibleAfterGain);
  EXPECT_FALSE(Headless().Caret().exists);
  EXPECT_EQ(d.cursorRow, 0);
  EXPECT_EQ(Screen(0), Padded(""));
}

}  // namespace
