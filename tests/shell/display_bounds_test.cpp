// The checked pixel arithmetic behind the window and display bounds.
#include "shell/display_bounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks the two conversions that turn factors or a float into a pixel count: each reports
// acceptance by its return value and writes the count through a pointer that a refusal leaves
// untouched.
TEST(DisplayBoundsTest, ProductsWithinTheWindowBoundAreTakenOthersRefused) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::int32_t a, b, c;
    bool fits;
    std::int32_t product;
  } cases[] = {
      {2, 11, 32, true, 704},          {1, 512, 32, true, 16384},   {1, 513, 32, false, 0},
      {kMax, 5, 32, false, 0},         {kMax, kMax, kMax, false, 0}, {kMin, kMin, 1, false, 0},
      {1, -512, 32, true, -16384},     {0, kMax, kMax, true, 0},     {kMax, 0, 1, false, 0},
  };
  // The factor order counts: 0 * kMax * kMax stays at 0 and fits, while kMax * 0 * 1 is refused
  // although its product is 0 too.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " * " << c.b << " * " << c.c);
    // No case yields -7, so finding it afterwards shows that nothing was written.
    std::int32_t out = -7;
    EXPECT_EQ(PixelExtent({c.a, c.b, c.c}, &out), c.fits);
    EXPECT_EQ(out, c.fits ? c.product : -7);
  }
}

TEST(DisplayBoundsTest, RealPixelCountsTruncateWithinTheBound) {
  struct Case {
    float value;
    bool fits;
    std::int32_t pixels;
  } cases[] = {
      {426.24f, true, 426}, {-47.9f, true, -47},  {16384.0f, true, 16384}, {16385.0f, false, 0},
      {1e30f, false, 0},    {-1e30f, false, 0},   {std::nanf(""), false, 0},
      {std::numeric_limits<float>::infinity(), false, 0},
  };
  // Truncation goes toward zero, so -47.9 gives -47 and not -48.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::int32_t out = -7;
    EXPECT_EQ(TruncatedPixels(c.value, &out), c.fits);
    EXPECT_EQ(out, c.fits ? c.pixels : -7);
  }
}

}  // namespace
