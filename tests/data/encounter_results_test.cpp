// Encounter results: the {creature ID, amount} pairs of a result list, found, counted, listed and freed.
#include "data/encounter_results.h"

#include <gtest/gtest.h>

#include <string>

#include "support/console_capture.h"

namespace {

// Slots 1 to 4 with pairs at 1, 3 and 4 (creature 2 twice).
CVPList* MakeList() {
  auto* list = new CVPList();
  list->Init(4);
  list->SetAt(1, new CGEncSpec{2, 5});
  list->SetAt(3, new CGEncSpec{3, 1});
  list->SetAt(4, new CGEncSpec{2, 7});
  return list;
}

TEST(EncounterResultsTest, PairsAreFoundCountedAndListed) {
  CVPList* list = MakeList();
  EXPECT_EQ(CountEncSpecs(list), 3);
  const CGEncSpec* two = FindEncSpec(list, 2);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->amount, 5);
  EXPECT_EQ(FindEncSpec(list, 3)->amount, 1);
  EXPECT_EQ(FindEncSpec(list, 9), nullptr);
  // Creature 0 is no free slot.
  EXPECT_EQ(FindEncSpec(list, 0), nullptr);

  ConsoleCapture capture;
  DebugListEncSpecs(list);
  EXPECT_EQ(capture.Take(), "Spec 2: 5\nSpec 3: 1\nSpec 2: 7\n");

  DestroyEncSpecList(list);
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_EQ(CountEncSpecs(list), 0);
  delete list;
  FreeEncSpecList(MakeList());
}

TEST(EncounterResultsTest, NoListIsAnEmptyOne) {
  EXPECT_EQ(CountEncSpecs(nullptr), 0);
  EXPECT_EQ(FindEncSpec(nullptr, 1), nullptr);
  ConsoleCapture capture;
  DebugListEncSpecs(nullptr);
  DestroyEncSpecList(nullptr);
  FreeEncSpecList(nullptr);
  EXPECT_EQ(capture.Take(), "");
}

}  // namespace
