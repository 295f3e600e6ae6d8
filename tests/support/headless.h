// Test support: a fresh framework session on a fresh headless platform for each test.
#pragma once

#include <gtest/gtest.h>

#include "platform/headless_platform.h"

// Starts each test from a fresh framework session on a new HeadlessPlatform, which is removed after.
class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  plat::HeadlessPlatform& Headless() { return *headless_; }
  // A new platform in place of the current one, the framework's state left as it is (a second session).
  void ReplacePlatform();

 private:
  plat::HeadlessPlatform* headless_ = nullptr;
};
