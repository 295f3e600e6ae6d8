// The file character stream: line ends under each rule, the look-ahead given back, and numbers by each rule.
#include "framework/char_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The length is passed explicitly and tmpfile opens in binary mode, so carriage returns reach the
// stream unchanged.
std::FILE* FileOf(const std::string& bytes) {
  std::FILE* f = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  return f;
}

std::string AllChars(const std::string& bytes, const CCharStreamRules& rules) {
  std::FILE* f = FileOf(bytes);
  CFileCharStream s(f, rules);
  std::string out;
  for (int c; (c = s.Get()) != EOF;) out += static_cast<char>(c);
  std::fclose(f);
  return out;
}

// Only a CR directly before an LF is folded. A lone CR stays, even as the last character, where
// looking ahead finds the end of the file.
TEST(CharStreamTest, ScriptsFoldCrLfAndTheRawStreamKeepsIt) {
  EXPECT_EQ(AllChars("a\r\nb\rc\r", kScriptChars), "a\nb\rc\r");
  EXPECT_EQ(AllChars("a\r\nb\rc\r", kRawChars), "a\r\nb\rc\r");
}

TEST(CharStreamTest, ReleaseGivesTheLookAheadBackToTheFile) {
  std::FILE* f = FileOf("ab");
  CFileCharStream s(f);
  EXPECT_EQ(s.Get(), 'a');
  EXPECT_EQ(s.Peek(), 'b');
  s.Release();
  EXPECT_EQ(std::fgetc(f), 'b');
  std::fclose(f);
}

TEST(CharStreamTest, NumbersByEachRule) {
  struct Case {
    const char* name;
    const char* text;
    const CStreamNumberRules* rules;
    StreamNumber result;
    std::int64_t value;
    int next;  // the character the file gives after the read
  };
  // Leading blanks and line ends are skipped. A refused minus stays in the file, but an accepted
  // sign is consumed even if no digit follows. Oversized numbers are read to their last digit
  // while the value stops growing: twelve nines are still below 2^40 (1099511627776), so the head
  // rule takes a thirteenth and then holds.
  const Case cases[] = {
      {"data signed", " \n-12x", &kDataNumbers, StreamNumber::kRead, -12, 'x'},
      {"head refuses a minus", " -12", &kCellHeadNumbers, StreamNumber::kNone, 0, '-'},
      {"head takes a plus", "+7 ", &kCellHeadNumbers, StreamNumber::kRead, 7, ' '},
      {"a lone sign is consumed", "+x", &kDataNumbers, StreamNumber::kNone, 0, 'x'},
      {"end before a number", " \n", &kDataNumbers, StreamNumber::kEnd, 0, EOF},
      {"data saturates", "99999999999999999999", &kDataNumbers, StreamNumber::kRead, 1000000000000000000LL, EOF},
      {"head holds past 2^40", "99999999999999999999", &kCellHeadNumbers, StreamNumber::kRead, 9999999999999LL, EOF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::FILE* f = FileOf(c.text);
    CFileCharStream s(f);
    std::int64_t v = 0;
    EXPECT_EQ(s.Number(&v, *c.rules), c.result);
    EXPECT_EQ(v, c.value);
    // Without this, the character that ended the number could still sit in the stream, and fgetc
    // would return the one after it.
    s.Release();
    EXPECT_EQ(std::fgetc(f), c.next);
    std::fclose(f);
  }
}

}  // namespace
