// The library's entry, run in-process on the headless platform.
#include "engine/entry.h"

#include <gtest/gtest.h>

#include "framework/message_loop.h"
#include "framework/window.h"
#include "shell/game_ui.h"
#include "support/headless.h"

namespace {

class EntryTest : public HeadlessTest {};

TEST_F(EntryTest, FailedStartUpReturnsZeroWithoutALoopAndFreesTheUI) {
  Headless().FailNext(plat::Failure::CreateWindow);
  Headless().PushKey('A');
  EXPECT_EQ(ExeMain(nullptr, 0, ""), 0);
  ASSERT_EQ(Headless().MessageBoxes().size(), 1u);
  EXPECT_EQ(Headless().MessageBoxes()[0].text, "ERROR: Could not create main window");
  EXPECT_EQ(Headless().MessageBoxes()[0].caption, "MESSAGE, Orvanel Framework (v2.0)");
  // No loop ran: the scripted key is still waiting.
  EXPECT_TRUE(Headless().InputPending());
  EXPECT_EQ(GetGameUI(), nullptr);
  EXPECT_EQ(GetWindowMessageHandler(), nullptr);
}

TEST_F(EntryTest, ClosingTheWindowEndsTheRun) {
  Headless().PushClose();
  EXPECT_EQ(ExeMain(nullptr, 0, "no-such-folder/main.cfg"), 1);
  EXPECT_FALSE(Headless().Starved());
  EXPECT_EQ(IsQuitting(), 1);
  EXPECT_EQ(GetGameUI(), nullptr);
  EXPECT_EQ(GetWindowMessageHandler(), nullptr);
}

TEST_F(EntryTest, TheCommandLineIsTakenUnchanged) {
  Headless().PushClose();
  ExeMain(nullptr, 0, " \"DATA2/main.cfg\" ");
  // The path is kept for the configuration read exactly as the host passed it.
  EXPECT_STREQ(GetConfigArg(), " \"DATA2/main.cfg\" ");
}

TEST_F(EntryTest, AnEmptyCommandLineMeansTheDefaultDataSet) {
  Headless().PushClose();
  ExeMain(nullptr, 0, "");
  EXPECT_EQ(GetConfigArg(), nullptr);
}

}  // namespace
