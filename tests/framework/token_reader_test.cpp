// The data-file token reader: tokens, comments, blocks, includes, "LIST:" counts and the value readers.
#include "framework/token_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/pointer_lists.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"

namespace {

// Existing "\r" characters are kept, so this expects text with bare "\n" ends: "A\r\n" would come
// out as "A\r\r\n".
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Tests either read a whole file at once through Tokens, or take a reader from OpenText and step
// it by hand. GoogleTest builds a new fixture for each test, so files and readers do not carry
// over from one test to the next.
class TokenReaderTest : public ::testing::Test {
 protected:
  // Every token of the file joined with "|"; "INCLUDE:" includes the word after it, as loaders do.
  std::string Tokens(const std::string& name) {
    CDataFileReader reader;
    if (!reader.Open(dir.Path(name).c_str())) return "<not opened>";
    std::vector<std::string> tokens;
    // The bound turns a reader that never reports its end into a failed comparison instead of an
    // endless loop.
    for (int guard = 0; guard < 1000; ++guard) {
      char* token = reader.NextToken();
      if (!token) break;
      tokens.emplace_back(token);
      if (tokens.back() == "INCLUDE:") {
        // The result of Include is ignored on purpose of the loop: after a refused or missing
        // include, reading goes on in the file that named it. A null word means the keyword's line
        // held no name, and then no include is tried.
        if (char* word = reader.ReadWordAfterBlank()) {
          // The name is copied first, so it no longer depends on the reader's pointer while
          // Include runs.
          std::string file = word;
          reader.Include(dir.Path().c_str(), file.c_str());
        }
      }
    }
    reader.Close();
    std::string joined;
    // An empty token shows as an empty field: "A", "B" and "" give "A|B|". No tokens at all and
    // one single empty token both give "".
    for (std::size_t i = 0; i < tokens.size(); ++i) joined += (i ? "|" : "") + tokens[i];
    return joined;
  }

  // The reader stays owned by reader_, and each call replaces it, so a pointer from an earlier
  // call must not be used afterwards. The open is checked with EXPECT because ASSERT cannot be
  // used in a function that returns a value.
  CDataFileReader* OpenText(const std::string& text) {
    dir.Write("f.dat", text);
    reader_ = std::make_unique<CDataFileReader>();
    EXPECT_EQ(reader_->Open(dir.Path("f.dat").c_str()), 1);
    return reader_.get();
  }

  // Declared before reader_: members are destroyed in reverse order, so the reader goes first and
  // the folder after it.
  TempDir dir;
  std::unique_ptr<CDataFileReader> reader_;
};

}  // namespace

// The closing line of a block comment is dropped to its end, which is why "hidden words" yields
// nothing. A "#" inside a line hides the rest of that line, and an unclosed block runs to the end
// of the file.
TEST_F(TokenReaderTest, TokenTableWithCrLfTwins) {
  struct Case {
    const char* text;
    const char* tokens;
  };
  // A token keeps 511 characters. The other 89 of these 600 are dropped and do not come back as a
  // token of their own, so "next" follows directly.
  const std::string longToken(600, 'L');
  const std::string cutToken(511, 'L');
  // The table stores bare pointers, so these strings need names that outlive it; a temporary's
  // c_str() would dangle.
  const std::string longCase = longToken + " next\n";
  const std::string longExpected = cutToken + "|next|";
  const Case cases[] = {
      {"A B\nC", "A|B|C"},  // no white space after the last token: no empty token
      {"A B\n", "A|B|"},    // the empty token once, then the end
      {"VORANTHIELKOSS DATA V1\n# only comments\n", ""},
      {"#word x y\nA # mid B\n#\nC\n", "A|C|"},
      {"/*\nfoo bar\n*/ hidden words\nD\n", "D|"},
      {"X /* Y\nZ\n*/\nW", "X|W"},
      {"/* never closed\nQ\n", ""},
      {"  \t\n\n  K1:   v1 v2\n", "K1:|v1|v2|"},
      {"", ""},
      {longCase.c_str(), longExpected.c_str()},
  };
  int n = 0;
  for (const Case& c : cases) {
    for (bool crlf : {false, true}) {
      // The counter gives each run its own file: the first case uses t0.dat with LF and t1.dat
      // with CRLF.
      std::string name = std::string("t").append(std::to_string(n++)).append(".dat");
      dir.Write(name, crlf ? WithCrLf(c.text) : std::string(c.text));
      EXPECT_EQ(Tokens(name), c.tokens) << (crlf ? "CRLF: " : "LF: ") << c.text;
    }
  }
}

TEST_F(TokenReaderTest, IncludesOneLevelInsideTheDataFolder) {
  // The included file ends in white space, so its end yields an empty token before the outer file
  // resumes: that is the gap between I2 and B.
  dir.Write("main.dat", "A\nINCLUDE: inc.dat\nB\n");
  dir.Write("inc.dat", "I1 I2\n");
  EXPECT_EQ(Tokens("main.dat"), "A|INCLUDE:|I1|I2||B|");

  // The include is found although it is written with a backslash and its case differs from the
  // file's name.
  dir.Write("sub/Inner.dat", "S\n");
  dir.Write("sub.dat", "INCLUDE: sub\\inner.dat\nEND");
  EXPECT_EQ(Tokens("sub.dat"), "INCLUDE:|S||END");

  // The word after the inner "INCLUDE:" is already consumed when Include refuses, so "inc.dat"
  // does not appear as a token. The empty field comes from the end of nest2.dat.
  dir.Write("nest.dat", "INCLUDE: nest2.dat\nB\n");
  dir.Write("nest2.dat", "N INCLUDE: inc.dat\n");
  ConsoleCapture nested;
  EXPECT_EQ(Tokens("nest.dat"), "INCLUDE:|N|INCLUDE:||B|");
  EXPECT_NE(nested.Take().find("ERROR (Include): Cannot include from an include"), std::string::npos);

  ConsoleCapture missing;
  dir.Write("missing.dat", "INCLUDE: nothere.dat\nB\n");
  EXPECT_EQ(Tokens("missing.dat"), "INCLUDE:|B|");
  EXPECT_NE(missing.Take().find("ERROR (Include): Could not open file"), std::string::npos);
}

TEST_F(TokenReaderTest, IncludeRefusesNamesOutsideTheDataFolder) {
  TempDir outside;
  outside.Write("secret.dat", "SECRET\n");
  // Takes the last part of the other folder's path: for /tmp/x this gives "../x/secret.dat". When
  // both folders share a parent, the name leads to a file that exists, so the refusal cannot come
  // from a failed open.
  const std::string escape = "../" + outside.Path().substr(outside.Path().rfind('/') + 1) + "/secret.dat";
  const std::string names[] = {escape, outside.Path("secret.dat"), "a/../inc.dat", "..\\x.dat", "", ".", "a//b"};
  // The file exists, so "a/../inc.dat" is turned down for its form and not for want of a file.
  dir.Write("inc.dat", "INC\n");
  for (const std::string& name : names) {
    CDataFileReader* reader = OpenText("X\n");
    ConsoleCapture out;
    EXPECT_EQ(reader->Include(dir.Path().c_str(), name.c_str()), 0) << name;
    EXPECT_NE(out.Take().find("ERROR (Include): Invalid file name"), std::string::npos) << name;
    // A refused include leaves the outer file open at its old position.
    EXPECT_STREQ(reader->NextToken(), "X");
  }
}

TEST_F(TokenReaderTest, IsEOFWaitsForTheIncludingFile) {
  // No line end after "I", so no empty token comes between "I" and "B".
  dir.Write("inc.dat", "I");
  CDataFileReader* reader = OpenText("A B");
  EXPECT_STREQ(reader->NextToken(), "A");
  ASSERT_EQ(reader->Include(dir.Path().c_str(), "inc.dat"), 1);
  EXPECT_STREQ(reader->NextToken(), "I");
  EXPECT_EQ(reader->IsEOF(), 0);  // the included file is done, the outer one is not
  EXPECT_STREQ(reader->NextToken(), "B");
  EXPECT_EQ(reader->IsEOF(), 1);
  EXPECT_EQ(reader->NextToken(), nullptr);
}

TEST_F(TokenReaderTest, ListCounts) {
  struct Case {
    const char* text;
    int count;  // -1: no list
    // Null means that nothing may be printed.
    const char* message;
  };
  // The keyword counts only at the start of a line, so "x LIST: 3" is passed over, and 65535 is
  // the largest size accepted. A word in place of the number means no list and no message, while a
  // number out of range is reported as written, even beyond 32 bits.
  const Case cases[] = {
      {"# head\nLIST: 3\n", 3, nullptr},
      {"LIST: 0\n", 0, nullptr},
      {"x LIST: 3\nLIST: 65535\n", 65535, nullptr},
      {"LIST: -1\n", -1, "Invalid list size -1"},
      {"LIST: 65536\n", -1, "Invalid list size 65536"},
      {"LIST: 99999999999\n", -1, "Invalid list size 99999999999"},
      {"LIST: many\n", -1, nullptr},
      {"/*\nLIST: 4\n*/\n", -1, nullptr},
  };
  for (const Case& c : cases) {
    for (bool crlf : {false, true}) {
      CDataFileReader* reader = OpenText(crlf ? WithCrLf(c.text) : std::string(c.text));
      ConsoleCapture out;
      CVPIList* list = reader->LoadCreateVPIList();
      std::string text = out.Take();
      if (c.count < 0) {
        EXPECT_EQ(list, nullptr) << c.text;
      } else {
        ASSERT_NE(list, nullptr) << c.text;
        EXPECT_EQ(list->GetCount(), c.count);
      }
      if (c.message) {
        EXPECT_NE(text.find("ERROR (CDataFileReader::LoadCreateVPIList): "), std::string::npos) << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
      } else {
        EXPECT_EQ(text, "");
      }
      // The caller owns the list; deleting null in the refused cases does nothing.
      delete list;
    }
  }

  CDataFileReader* reader = OpenText("5\n");
  // With 1 the count is read straight from the text, without a "LIST:" before it.
  CVPList* list = reader->LoadCreateVPList(1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 5);
  delete list;

  // A missing list is a failure for InitVPListFromList but success for TryInitVPListFromList. With
  // a null target the former returns 1 even though the text has no list.
  CVPList target;
  EXPECT_EQ(OpenText("none\n")->InitVPListFromList(&target), 0);
  EXPECT_EQ(OpenText("none\n")->TryInitVPListFromList(&target), 1);
  EXPECT_EQ(OpenText("LIST: 2\n")->InitVPListFromList(&target), 1);
  EXPECT_EQ(target.GetCount(), 2);
  EXPECT_EQ(OpenText("none\n")->InitVPListFromList(nullptr), 1);
}

TEST_F(TokenReaderTest, ValueReadersStayOnTheKeywordsLine) {
  CDataFileReader* reader = OpenText("KEY:\n12\nPAIR: 5 6\nQ: \"<NULL>\"\nQ: \"a b c\"\nQ: \"\"\nR:  rest of it\r\nT\n");
  ASSERT_EQ(reader->SkipToKeyword("KEY:"), 1);
  // The failed read must not move past the line end, or the 12 on the next line would be taken as
  // the value of "KEY:".
  EXPECT_EQ(reader->ReadWordAfterBlank(), nullptr);
  std::uint16_t value = 0;
  ASSERT_EQ(reader->ReadUShort(&value), 1);  // number reads pass over the line end
  EXPECT_EQ(value, 12);
  ASSERT_EQ(reader->SkipToKeyword("PAIR:"), 1);
  EXPECT_STREQ(reader->ReadWordAfterBlank(), "5");
  EXPECT_STREQ(reader->ReadWordAfterBlank(), "6");
  EXPECT_EQ(reader->ReadWordAfterBlank(), nullptr);
  ASSERT_EQ(reader->SkipToKeyword("Q:"), 1);
  // Both a quoted "<NULL>" and an empty pair of quotes give null, so callers cannot tell them
  // apart.
  EXPECT_EQ(ReadQuotedStringOpenFile(reader->GetFile()), nullptr);
  ASSERT_EQ(reader->SkipToKeyword("Q:"), 1);
  char* quoted = ReadQuotedStringOpenFile(reader->GetFile());
  ASSERT_NE(quoted, nullptr);
  EXPECT_STREQ(quoted, "a b c");
  // The quoted text is a heap copy that the caller frees.
  std::free(quoted);
  ASSERT_EQ(reader->SkipToKeyword("Q:"), 1);
  EXPECT_EQ(ReadQuotedStringOpenFile(reader->GetFile()), nullptr);
  ASSERT_EQ(reader->SkipToKeyword("R:"), 1);
  // The blanks after the keyword are kept, and the "\r" before the line end is removed.
  EXPECT_STREQ(reader->ReadRestOfLine(), "  rest of it");
  EXPECT_EQ(reader->ReadRestOfLine(), nullptr);  // the line end is left in place
  reader->SkipLine();
  EXPECT_STREQ(reader->NextToken(), "T");
  EXPECT_EQ(reader->SkipToKeyword("NOPE:"), 0);
}

TEST_F(TokenReaderTest, ListEntriesAreReadUpToTheirSeparators) {
  CDataFileReader* reader = OpenText("FLAGS: 9; 1 2;;  3 4;\r\nNEXT\nE: ;;x\nF:\tz\nG: \n");
  ASSERT_EQ(reader->SkipToKeyword("FLAGS:"), 1);
  // This is the reader's own file, so the free functions and the reader's methods move one shared
  // position. Only ";" ends an entry: "1 2" stays whole, and empty entries between separators are
  // skipped.
  std::FILE* file = reader->GetFile();
  EXPECT_STREQ(ReadListEntryOpenFile(file), "9");
  EXPECT_STREQ(ReadListEntryOpenFile(file), "1 2");
  EXPECT_STREQ(ReadListEntryOpenFile(file), "3 4");
  EXPECT_EQ(ReadListEntryOpenFile(file), nullptr);  // ";" and "\r" with nothing after them
  reader->SkipLine();
  EXPECT_STREQ(reader->NextToken(), "NEXT");
  ASSERT_EQ(reader->SkipToKeyword("E:"), 1);
  EXPECT_STREQ(ReadListEntryOpenFile(file), "x");  // blanks and ";" make one separator
  ASSERT_EQ(reader->SkipToKeyword("F:"), 1);
  EXPECT_EQ(ReadListEntryOpenFile(file), nullptr);  // a tab is no separator
  ASSERT_EQ(reader->SkipToKeyword("G:"), 1);
  EXPECT_EQ(ReadListEntryOpenFile(file), nullptr);
}

TEST_F(TokenReaderTest, ANumberIsLookedForOnItsOwnLineOnly) {
  CDataFileReader* reader = OpenText("A: \t-5\nB:\n7\nC: x\n");
  std::FILE* file = reader->GetFile();
  ASSERT_EQ(reader->SkipToKeyword("A:"), 1);
  // The look ahead leaves the number in place for ReadInt. Blanks and tabs before it are allowed,
  // and so is a sign.
  EXPECT_TRUE(NumberFollowsOnLineOpenFile(file));
  std::int32_t value = 0;
  ASSERT_EQ(reader->ReadInt(&value), 1);
  EXPECT_EQ(value, -5);
  ASSERT_EQ(reader->SkipToKeyword("B:"), 1);
  // The 7 stands on the next line and does not count, although a number read would pass over the
  // line end to reach it.
  EXPECT_FALSE(NumberFollowsOnLineOpenFile(file));
  ASSERT_EQ(reader->SkipToKeyword("C:"), 1);
  EXPECT_FALSE(NumberFollowsOnLineOpenFile(file));
  EXPECT_STREQ(reader->ReadWord(), "x");
}

TEST_F(TokenReaderTest, LongLinesAreCutAndDrained) {
  std::string rest(5000, 'v');
  CDataFileReader* reader = OpenText("K:" + rest + "\nNEXT 7\n");
  ASSERT_EQ(reader->SkipToKeyword("K:"), 0);  // "K:vvv..." is one token, not the keyword
  // The failed search ran to the end of the file, so the text is opened anew.
  reader = OpenText("K: " + rest + "\nNEXT 7\n");
  ASSERT_EQ(reader->SkipToKeyword("K:"), 1);
  char* line = reader->ReadRestOfLine();
  ASSERT_NE(line, nullptr);
  // The leading blank counts too: the line has 5001 characters, of which the blank and 4094 "v"
  // are kept. After SkipLine, none of the rest turns up as a token.
  EXPECT_EQ(std::string(line).size(), 4095u);
  reader->SkipLine();
  EXPECT_STREQ(reader->NextToken(), "NEXT");
  std::int32_t n = 0;
  ASSERT_EQ(reader->ReadInt(&n), 1);
  EXPECT_EQ(n, 7);
  // The condition runs first, so reader_ already holds the new reader when GetFile is called. The
  // local reader pointer is dead from here on.
  char* word = OpenText(" " + rest + "\n") ? ReadWordOpenFile(reader_->GetFile()) : nullptr;
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(std::string(word).size(), 4095u);
}

TEST_F(TokenReaderTest, ReadKeyLineFindsKeysAtTheLineStartAndRewinds) {
  // The first three lines fail in turn: the key is not at the line start, no blank follows the
  // colon, the line is indented. Of the two that match, the first wins.
  CDataFileReader* reader = OpenText("xNAME: no\nNAME:nospace\n NAME: indented\nNAME:   Bob Smith\r\nNAME: later\n");
  char value[64];
  ASSERT_EQ(ReadKeyLine(reader->GetFile(), "NAME", value, sizeof(value)), 1);
  EXPECT_STREQ(value, "Bob Smith");
  // Found or not, the position returns to 0, so keys can be asked for in any order.
  EXPECT_EQ(std::ftell(reader->GetFile()), 0);
  EXPECT_EQ(ReadKeyLine(reader->GetFile(), "AGE", value, sizeof(value)), 0);
  // A missing key empties the buffer, so the value of the earlier call does not linger.
  EXPECT_STREQ(value, "");
  EXPECT_EQ(std::ftell(reader->GetFile()), 0);
  // Four bytes hold three characters and the terminator.
  char small[4];
  ASSERT_EQ(ReadKeyLine(reader->GetFile(), "NAME", small, sizeof(small)), 1);
  EXPECT_STREQ(small, "Bob");
}

TEST_F(TokenReaderTest, NumbersAndHelpers) {
  CDataFileReader* reader = OpenText("70000 -1 300 x 2147483648\n");
  std::uint16_t u = 0;
  std::int16_t s = 0;
  std::uint8_t b = 0;
  std::int32_t i = 0;
  ASSERT_EQ(reader->ReadUShort(&u), 1);
  // Values too large for the type keep their low bits: 70000 becomes 4464, and 300 below becomes
  // 44.
  EXPECT_EQ(u, 70000 & 0xFFFF);
  ASSERT_EQ(reader->ReadShort(&s), 1);
  EXPECT_EQ(s, -1);
  ASSERT_EQ(reader->ReadByte(&b), 1);
  EXPECT_EQ(b, 300 & 0xFF);
  // The failed read leaves "x" in the file, where ReadWord then finds it.
  EXPECT_EQ(reader->ReadInt(&i), 0);
  EXPECT_STREQ(reader->ReadWord(), "x");
  ASSERT_EQ(reader->ReadInt(&i), 1);
  EXPECT_EQ(i, 2147483647);  // saturates rather than wrapping
  EXPECT_EQ(LeadingNumber("  42abc"), 42);
  EXPECT_EQ(LeadingNumber("abc"), 0);
  // The result stops at 10^18 either way of reading more digits, which keeps it within 64 bits.
  EXPECT_EQ(LeadingNumber("-99999999999999999999999"), -1000000000000000000LL);
  EXPECT_EQ(AllocStringUnlessNULL("<NULL>"), nullptr);
}

TEST_F(TokenReaderTest, AFolderIsNoFile) {
  dir.MakeDir("adir");
  CDataFileReader reader;
  // On Linux, fopen opens a folder for reading without an error, so a null check on its result
  // would not be enough to refuse it.
  EXPECT_EQ(reader.Open(dir.Path("adir").c_str()), 0);
  EXPECT_EQ(reader.Open(""), 0);
  EXPECT_EQ(reader.Open(nullptr), 0);
  // With no file open the reader behaves as at its end, so token loops stop at once.
  EXPECT_EQ(reader.NextToken(), nullptr);
  EXPECT_EQ(reader.IsEOF(), 1);
}
