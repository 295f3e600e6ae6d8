// The reading loop of files of entries with keys, on a file kind of the test's own: the needs of the rows and
// their error lines, values into the main object and the current entry by their width, and a failed load that
// frees what it read.
#include "data/def_entry_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "support/console_capture.h"
#include "support/work_folder.h"

namespace {

struct TestEntry {
  std::uint16_t word = 0;
  std::uint8_t byte = 0;
};

int liveEntries = 0;

// A main object that owns its entries, as a loader's does.
struct TestMain {
  ~TestMain() {
    for (int position = 1; position <= entries.GetCount(); ++position) {
      if (entries.Find(position)) --liveEntries;
      delete static_cast<TestEntry*>(entries.Find(position));
    }
  }
  CVPList entries;
  std::int16_t level = 0;
};

using State = TDefEntryState<TestMain, TestEntry>;

DefStep KeyStart(State& s, CDefEntryReader& r, int) {
  CLineCursor c(r.File().ReadRestOfLine(), kDefEntryLine);
  int count = 0;
  if (r.ListSize(c, &count) == DefStep::kFail) return DefStep::kFail;
  s.main = std::make_unique<TestMain>();
  s.main->entries.Init(count);
  s.entries = &s.main->entries;
  return DefStep::kGoOn;
}

DefStep KeyCounted(State& s, CDefEntryReader& r, int param) {
  const DefStep step = KeyNewEntry<State>(s, r, param);
  if (step == DefStep::kGoOn) ++liveEntries;
  return step;
}

constexpr TDefEntryKeyword<State> kRows[] = {
    {"DEFS:", KeyStart, 0, DefNeed::kNoMain},
    {"LEVEL:", KeyValue<State, &TestMain::level>, 0, DefNeed::kMain},
    {"E:", KeyCounted, 0, DefNeed::kMain},
    {"WORD:", KeyValue<State, &TestEntry::word>, 0, DefNeed::kEntry},
    {"BYTE:", KeyValue<State, &TestEntry::byte>, 0, DefNeed::kEntry},
};

constexpr CDefEntryNames kNames{"LoadTest", "thing"};

std::string Describe(const TestMain& m) {
  std::ostringstream out;
  out << m.entries.GetCount() << " level=" << m.level;
  for (int position = 1; position <= m.entries.GetCount(); ++position) {
    const auto* e = static_cast<const TestEntry*>(m.entries.Find(position));
    out << " |";
    if (e) out << " " << e->word << " " << int{e->byte};
  }
  return out.str();
}

TEST(DefEntryReaderTest, RowsTakeEffectOnlyWithWhatTheyNeed) {
  struct Case {
    const char* body;
    const char* result;  // null: the load fails
    const char* printed;
  };
  const Case cases[] = {
      {"DEFS: 2\nLEVEL: -2\nE:\nWORD: 70000\nBYTE: 300\nBYTE: x\nE:\nOTHER: WORD: 5\n", "2 level=-2 | 4464 44 | 0 0",
       ""},
      {"LEVEL: 3\nE:\nWORD: 4\nDEFS: 1\nWORD: 5\nDEFS: 2\nE:\nWORD: 6\n", "1 level=0 | 6 0",
       "ERROR (LoadTest): Main object has not been defined\n"
       "ERROR (LoadTest): Main object has not been defined\n"
       "ERROR (LoadTest): Entry object has not been defined\n"
       "ERROR (LoadTest): Entry object has not been defined\n"
       "ERROR (LoadTest): Main object has already been defined\n"},
      {"DEFS: 1\nE:\nWORD: 4\nE:\n", nullptr, "ERROR (LoadTest): Could not add thing (list full)\n"},
      {"DEFS: 2\nE:\nWORD: 4\nBYTE:  \n", nullptr, "ERROR (LoadTest): Missing value\n"},
      {"DEFS:\n", nullptr, "ERROR (LoadTest): Invalid syntax in DEFS line\n"},
      {"DEFS: 65536\n", nullptr, "ERROR (LoadTest): Invalid list size 65536\n"},
      {"WORD: 3\n", nullptr, "ERROR (LoadTest): Entry object has not been defined\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    WorkFolder dir;
    dir.Write("DATA1/test4.dat", std::string("VORANTHIELKOSS DATA V1\n") + c.body);
    ConsoleCapture capture;
    CDefEntryReader reader(kNames);
    ASSERT_TRUE(reader.Open("test%d.dat", 1, 4));
    std::unique_ptr<TestMain> main(ReadDefEntries<State>(reader, kRows));
    EXPECT_EQ(capture.Take(), c.printed);
    if (c.result) {
      ASSERT_TRUE(main);
      EXPECT_EQ(Describe(*main), c.result);
    } else {
      EXPECT_FALSE(main);
    }
    main.reset();
    // A failed load freed the entries it had made.
    EXPECT_EQ(liveEntries, 0);
  }
  CDefEntryReader missing(kNames);
  EXPECT_FALSE(missing.Open("test%d.dat", 1, 5));
}

// The largest list fills in file order (each entry takes the next position, with no search from the start
// per entry), and one entry more is refused.
TEST(DefEntryReaderTest, TheLargestListFillsInFileOrderAndRefusesOneMore) {
  WorkFolder dir;
  auto read = [&](const std::string& body) {
    dir.Write("DATA1/test4.dat", body);
    CDefEntryReader reader(kNames);
    EXPECT_TRUE(reader.Open("test%d.dat", 1, 4));
    return std::unique_ptr<TestMain>(ReadDefEntries<State>(reader, kRows));
  };
  std::string entries = "DEFS: " + std::to_string(kMaxListCount) + "\n";
  for (int i = 1; i <= kMaxListCount; ++i) entries += "E:\nWORD: " + std::to_string(i) + "\n";
  std::unique_ptr<TestMain> main = read(entries);
  ASSERT_TRUE(main);
  int inOrder = 0;
  for (int position = 1; position <= main->entries.GetCount(); ++position) {
    const auto* e = static_cast<const TestEntry*>(main->entries.Find(position));
    if (e && e->word == position) ++inOrder;
  }
  EXPECT_EQ(inOrder, kMaxListCount);
  main.reset();
  EXPECT_EQ(liveEntries, 0);

  ConsoleCapture capture;
  EXPECT_FALSE(read(entries + "E:\n"));
  EXPECT_EQ(capture.Take(), "ERROR (LoadTest): Could not add thing (list full)\n");
  EXPECT_EQ(liveEntries, 0);
}

}  // namespace
