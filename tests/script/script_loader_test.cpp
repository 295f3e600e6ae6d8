// Tests of the script loader: the file format, includes, bounds and errors.
#include "script/script_loader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fake_script_console.h"
#include "script/command_table.h"
#include "script/script_line.h"
#include "script_test_folder.h"

namespace {

class ScriptLoaderTest : public ::testing::Test {
 protected:
  const CScriptLine* LineAt(const CScriptProgram* program, int slot) {
    return static_cast<const CScriptLine*>(program->GetAt(slot));
  }
  std::string Arg(const CScriptProgram* program, int slot, int i) {
    const char* text = LineAt(program, slot)->GetScriptLineArg(i);
    return text ? text : "<none>";
  }

  FakeScriptConsole console;
  ScriptTestFolder folder;
};

}  // namespace

TEST_F(ScriptLoaderTest, ReadsStatementsIntoSlotsInFileOrder) {
  ProgramHolder p(folder.Load(
      "Header text that is skipped\n"
      "# SCRIPT: in a comment does not count\n"
      "SCRIPT: 10\n"
      "# a comment\n"
      "#also a comment\n"
      "\n"
      "20 Message \"Hello, traveller\" extra\n"
      "/* a block\n"
      "10 Message skipped\n"
      "  not the end */\n"
      "*/ ends it, and this is skipped\n"
      "5 M Hello, traveller\n"
      "70000 Message not a line ID\n"
      "20 Test\n"
      "0 NOOP\n"
      "END\n"
      "30 Message after the end\n"));
  ASSERT_NE(p.get(), nullptr);
  EXPECT_EQ(p.get()->GetCount(), 10);
  EXPECT_EQ(p.get()->GetIDAt(0), 20);
  EXPECT_EQ(LineAt(p.get(), 0)->code, 6);
  EXPECT_EQ(LineAt(p.get(), 0)->GetScriptLineArgCount(), 2);
  EXPECT_EQ(Arg(p.get(), 0, 0), "Hello, traveller");
  EXPECT_EQ(Arg(p.get(), 0, 1), "extra");
  EXPECT_EQ(p.get()->GetIDAt(1), 5);
  EXPECT_EQ(LineAt(p.get(), 1)->GetScriptLineArgCount(), 2);
  EXPECT_EQ(Arg(p.get(), 1, 0), "Hello,");
  EXPECT_EQ(Arg(p.get(), 1, 1), "traveller");
  EXPECT_EQ(p.get()->GetIDAt(2), 20);  // the same ID twice loads
  EXPECT_EQ(LineAt(p.get(), 2)->code, 186);
  EXPECT_EQ(LineAt(p.get(), 2)->GetScriptLineArgCount(), 0);
  ASSERT_NE(LineAt(p.get(), 3), nullptr);  // line ID 0 loads
  EXPECT_EQ(LineAt(p.get(), 3)->code, 1);
  EXPECT_EQ(LineAt(p.get(), 4), nullptr);
  EXPECT_EQ(console.out, "");
}

TEST_F(ScriptLoaderTest, ALineIdIsAnyTokenOfDigitsWithin16Bits) {
  struct Case {
    std::string token;
    int id;  // -1: the line is skipped
  } cases[] = {{"10", 10},
               {"000010", 10},
               {"65535", 65535},
               {"0065535", 65535},
               {"0000", 0},
               {"65536", -1},
               {"99999999999999999999", -1},
               {"1a", -1},
               {"+5", -1},
               {std::string(600, '0') + "42", 42},  // padding longer than the token bound
               {std::string("7").append(600, '0'), -1}};
  for (const Case& c : cases) {
    ProgramHolder p(folder.Load("SCRIPT: 2\n" + c.token + " NOOP\n9 Test\n"));
    ASSERT_NE(p.get(), nullptr) << c.token;
    const CScriptLine* first = LineAt(p.get(), 0);
    ASSERT_NE(first, nullptr) << c.token;
    if (c.id < 0) {
      EXPECT_EQ(first->code, 186) << c.token;  // only the second line loaded
      EXPECT_EQ(LineAt(p.get(), 1), nullptr) << c.token;
    } else {
      EXPECT_EQ(first->code, 1) << c.token;
      EXPECT_EQ(p.get()->GetIDAt(0), c.id) << c.token;
    }
  }
  EXPECT_EQ(console.out, "");
}

TEST_F(ScriptLoaderTest, QuotesRunOverLinesAndEmptyQuotesFallBack) {
  ProgramHolder p(folder.Load(
      "SCRIPT: 4\n"
      "1 Message \"first line\n"
      "second line\" tail\n"
      "2 Message \"\" \"\"x next\n"
      "3 Message a\tb \"c\"d\n"));
  ASSERT_NE(p.get(), nullptr);
  EXPECT_EQ(Arg(p.get(), 0, 0), "first line\nsecond line");
  EXPECT_EQ(LineAt(p.get(), 0)->GetScriptLineArgCount(), 2);
  EXPECT_EQ(p.get()->GetIDAt(1), 2);
  EXPECT_EQ(Arg(p.get(), 1, 0), "\"");
  EXPECT_EQ(Arg(p.get(), 1, 1), "\"x");
  EXPECT_EQ(Arg(p.get(), 1, 2), "next");
  // A tab inside the arguments is part of one; text right after a closing quote ends the arguments.
  EXPECT_EQ(Arg(p.get(), 2, 0), "a\tb");
  EXPECT_EQ(Arg(p.get(), 2, 1), "c");
  EXPECT_EQ(LineAt(p.get(), 2)->GetScriptLineArgCount(), 2);
}

TEST_F(ScriptLoaderTest, CrLfReadsLikeLf) {
  ProgramHolder p(folder.Load("SCRIPT: 3\r\n1 Message \"a\r\nb\" c\r\n2 NOOP\r\nEND\r\n"));
  ASSERT_NE(p.get(), nullptr);
  EXPECT_EQ(Arg(p.get(), 0, 0), "a\nb");
  EXPECT_EQ(Arg(p.get(), 0, 1), "c");
  EXPECT_EQ(LineAt(p.get(), 1)->GetScriptLineArgCount(), 0);
}

TEST_F(ScriptLoaderTest, KeepsAtMost256Arguments) {
  std::string text = "SCRIPT: 1\n1 NOOP";
  for (int i = 0; i < 300; ++i) text += " a" + std::to_string(i);
  ProgramHolder p(folder.Load(text + "\n"));
  ASSERT_NE(p.get(), nullptr);
  EXPECT_EQ(LineAt(p.get(), 0)->GetScriptLineArgCount(), 256);
  EXPECT_EQ(Arg(p.get(), 0, 255), "a255");
}

TEST_F(ScriptLoaderTest, RefusesBadFilesWithTheirMessages) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"SCRIPT: 3\n1 NOOP\n2 NOOP\n3 NOOP\n4 NOOP\n", "ERROR (SCRIPT LOADER): Too few lines (3)\n"},
      {"SCRIPT: 3\n1 message hi\n", "ERROR (SCRIPT LOADER): Invalid command \"message\"\n"},
      {"SCRIPT: 3\n1\tMessage hi\n", ""},
      {"SCRIPT: 3\n1\n", ""},
      {"SCRIPT: 3\n1   \n2 NOOP\n", ""},
      {"SCRIPT:\n", ""},
      {"SCRIPT: -1\n", ""},
      {"SCRIPT: 3\n1 Message \"never closed\n2 NOOP\n", "ERROR (SCRIPT LOADER): Unclosed quote in line ID 1\n"},
      {"SCRIPT: 70000\n", "ERROR (SCRIPT LOADER): Too many lines (70000, at most 65535)\n"},
      {"SCRIPT: 3\nINCLUDE:\n", "ERROR (SCRIPT LOADER): Include filename missing\n"},
      {"SCRIPT: 3\nINCLUDE: ../outside.dat\n", "ERROR (SCRIPT LOADER): Invalid include file name ../outside.dat\n"},
      {"SCRIPT: 3\nINCLUDE: /etc/passwd\n", "ERROR (SCRIPT LOADER): Invalid include file name /etc/passwd\n"},
      {"SCRIPT: 3\nINCLUDE: sub\\..\\..\\x.dat\n", "ERROR (SCRIPT LOADER): Invalid include file name sub\\..\\..\\x.dat\n"},
      {"SCRIPT: 3\nINCLUDE: missing.dat\n", "ERROR (SCRIPT LOADER): Could not open include file DATA1/missing.dat\n"},
  };
  for (const Case& c : cases) {
    console.out.clear();
    EXPECT_EQ(folder.Load(c.text), nullptr) << c.text;
    EXPECT_EQ(console.out, c.message) << c.text;
  }
}

TEST_F(ScriptLoaderTest, BoundsAQuotedArgument) {
  std::string text = "SCRIPT: 1\n1 Message \"" + std::string(5000, 'x') + "\"\n";
  EXPECT_EQ(folder.Load(text), nullptr);
  EXPECT_EQ(console.out, "ERROR (SCRIPT LOADER): Argument longer than 4095 characters in line ID 1\n");
  console.out.clear();
  ProgramHolder p(folder.Load("SCRIPT: 1\n1 Message \"" + std::string(4095, 'y') + "\"\n"));
  ASSERT_NE(p.get(), nullptr);
  EXPECT_EQ(Arg(p.get(), 0, 0).size(), 4095u);
}

TEST_F(ScriptLoaderTest, MissingFilesAndFilesWithoutScriptGiveNothingQuietly) {
  EXPECT_EQ(LoadScriptFile("", 1), nullptr);
  EXPECT_EQ(LoadScriptFile(nullptr, 1), nullptr);
  EXPECT_EQ(LoadScriptFile(folder.Path("none.dat").c_str(), 1), nullptr);
  EXPECT_EQ(folder.Load("LIST: 3\n1 NOOP\n"), nullptr);
  EXPECT_EQ(console.out, "");
  FreeScriptProgram(nullptr);
}

TEST_F(ScriptLoaderTest, PlainIncludeCountsAgainstTheMainCapacity) {
  folder.Write("inc.dat", "2 Message included\nEND\n3 Message after the include's end\n");
  ProgramHolder p(folder.Load("SCRIPT: 3\n1 NOOP\nINCLUDE: inc.dat ignored-word\n4 NOOP\nEND\n5 NOOP\n"));
  ASSERT_NE(p.get(), nullptr);
  EXPECT_EQ(p.get()->GetCount(), 3);
  EXPECT_EQ(p.get()->GetIDAt(0), 1);
  EXPECT_EQ(p.get()->GetIDAt(1), 2);
  EXPECT_EQ(p.get()->GetIDAt(2), 4);

  // A name written with "\\" and in another case finds its file inside the data set.
  std::filesystem::create_directories(std::filesystem::path(folder.Path("Sub")));
  folder.Write("Sub/Inc2.dat", "8 NOOP\n");
  ProgramHolder q(folder.Load("SCRIPT: 1\nINCLUDE: sub\\inc2.dat\n"));
  ASSERT_NE(q.get(), nullptr) << console.out;
  EXPECT_EQ(q.get()->GetIDAt(0), 8);

  console.out.clear();
  EXPECT_EQ(folder.Load("SCRIPT: 2\n1 NOOP\nINCLUDE: inc.dat\n4 NOOP\n"), nullptr);
  EXPECT_EQ(console.out, "ERROR (SCRIPT LOADER): Too few lines (2)\n");
}

TEST_F(ScriptLoaderTest, ScriptIncludeGrowsTheProgram) {
  folder.Write("inc.dat", "text before\nSCRIPT: 5\n2 NOOP\n3 NOOP\n");
  ProgramHolder p(folder.Load("SCRIPT: 10\n1 NOOP\nINCLUDE: inc.dat -SCRIPT\n4 NOOP\n"));
  ASSERT_NE(p.get(), nullptr);
  EXPECT_EQ(p.get()->GetCount(), 15);
  EXPECT_EQ(p.get()->GetIDAt(3), 4);

  struct Case {
    const char* include;
    const char* message;
  } cases[] = {
      {"2 NOOP\n", "ERROR (SCRIPT LOADER): SCRIPT command missing in include file DATA1/inc.dat\n"},
      {"SCRIPT: 0\n", "ERROR (SCRIPT LOADER): Missing or invalid buffer size in include file DATA1/inc.dat\n"},
      {"SCRIPT: x\n", "ERROR (SCRIPT LOADER): Missing or invalid buffer size in include file DATA1/inc.dat\n"},
      {"SCRIPT: 65530\n",
       "ERROR (SCRIPT LOADER): Could not increase buffers by 65530 for include file DATA1/inc.dat\n"},
      {"SCRIPT: 2\nINCLUDE: other.dat\n", "ERROR (SCRIPT LOADER): Cannot include from an include\n"},
  };
  for (const Case& c : cases) {
    folder.Write("inc.dat", c.include);
    console.out.clear();
    EXPECT_EQ(folder.Load("SCRIPT: 10\n1 NOOP\nINCLUDE: inc.dat -SCRIPT\n"), nullptr) << c.include;
    EXPECT_EQ(console.out, c.message) << c.include;
  }
}

TEST_F(ScriptLoaderTest, ReadsFromAnOpenFileAndStopsAfterEnd) {
  folder.Write("trig.dat", "SCRIPT: 2\n1 NOOP\nEND rest of line\nNEXT: 7\n");
  std::FILE* f = std::fopen(folder.Path("trig.dat").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char word[16] = {};
  ASSERT_EQ(std::fscanf(f, "%15s", word), 1);
  ProgramHolder p(LoadScriptProgram(f, 1));
  ASSERT_NE(p.get(), nullptr);
  char rest[32] = {};
  ASSERT_NE(std::fgets(rest, sizeof(rest), f), nullptr);
  EXPECT_STREQ(rest, " rest of line\n");
  std::fclose(f);
}

TEST_F(ScriptLoaderTest, LoadsNumberedScriptsOfTheDataSet) {
  folder.Write("script7.dat", "SCRIPT: 1\n1 PING\n");
  ProgramHolder p(LoadScriptFileByNumber(1, 7));
  ASSERT_NE(p.get(), nullptr);
  EXPECT_EQ(LineAt(p.get(), 0)->code, kCmdPing);
  EXPECT_EQ(LoadScriptFileByNumber(1, 8), nullptr);
}
