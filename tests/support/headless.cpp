// Test support: a fresh framework session on a fresh headless platform for each test.
#include "support/headless.h"

#include <memory>

#include "framework/session_state.h"

void HeadlessTest::SetUp() {
  ResetFrameworkSession();
  ReplacePlatform();
}

void HeadlessTest::ReplacePlatform() {
  auto platform = std::make_unique<plat::HeadlessPlatform>();
  headless_ = platform.get();
  plat::Install(std::move(platform));
}

void HeadlessTest::TearDown() {
  plat::Uninstall();
  headless_ = nullptr;
}
