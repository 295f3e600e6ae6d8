// Test support: a fresh headless platform installed for each test.
#pragma once

#include <gtest/gtest.h>

#include "platform/headless_platform.h"

// Installs a new HeadlessPlatform before each test and removes it after.
class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  plat::HeadlessPlatform& Headless() { return *headless_; }

 private:
  plat::HeadlessPlatform* headless_ = nullptr;
};
