// Test support: a fresh headless platform installed for each test.
#include "support/headless.h"

#include <memory>

void HeadlessTest::SetUp() {
  auto platform = std::make_unique<plat::HeadlessPlatform>();
  headless_ = platform.get();
  plat::Install(std::move(platform));
}

void HeadlessTest::TearDown() {
  plat::Uninstall();
  headless_ = nullptr;
}
