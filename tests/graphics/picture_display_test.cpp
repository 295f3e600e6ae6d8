// The picture display: placement by scale, live cells, refused images and the window blit.
#include "graphics/picture_display.h"

#include <gtest/gtest.h>

#include "framework/window.h"
#include "graphics/cell_array.h"
#include "support/headless.h"

namespace {

// Draws a 2 by 2 four-byte image into a headless window and reads pixels back, checking both the
// picture object and the direct array call. Each test starts with a fresh main window and an image
// that is zero except for one blue cell.
class PictureDisplayTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_EQ(CreateMainWindow(0, 0, 416, 339), 1);
    ASSERT_EQ(image.Create(2, 2, 4), 1);
    image.Fill(0);
    // Blue is the first byte of a cell, so this one reads back as 0x0000ff.
    const std::uint8_t blue[4] = {255, 0, 0, 0};
    image.SetCell(blue, 1, 0);
  }
  CBArray image;
};

TEST_F(PictureDisplayTest, PictureIsPlacedByItsScaleAndShownBottomUp) {
  CPictureDisplay picture;
  picture.InitPicture(0, 0, 2);
  picture.SetPicturePosScaled(10, 4);
  EXPECT_EQ(picture.x, 20);
  EXPECT_EQ(picture.y, 8);
  EXPECT_EQ(picture.DisplayPicture(), 0);
  picture.SetPictureImage(&image);
  // Row 0 is drawn lowest: x = 20 + 1 * 2 = 22, y = 8 + (2 - 1 - 0) * 2 = 10.
  ASSERT_EQ(picture.DisplayPicture(), 1);
  // Cell (1, 0) is the bottom right: window pixels (22..23, 10..11).
  EXPECT_EQ(Headless().Pixel(22, 10), 0x0000ffu);
  EXPECT_EQ(Headless().Pixel(23, 11), 0x0000ffu);
  EXPECT_EQ(Headless().Pixel(22, 9), 0u);
  EXPECT_EQ(Headless().Pixel(21, 10), 0u);
  // The record shows the image's cells as they are now.
  image.Fill(0);
  // No second SetPictureImage call is needed, so the image must outlive its use by the picture.
  ASSERT_EQ(picture.DisplayPicture(), 1);
  EXPECT_EQ(Headless().Pixel(22, 10), 0u);
}

TEST_F(PictureDisplayTest, OnlyFourBytePixelsAreShown) {
  CBArray empty;
  EXPECT_EQ(DisplayImageArray(&empty, 0, 0, 1), 0);
  EXPECT_EQ(DisplayImageArray(nullptr, 0, 0, 1), 0);
  CBArray map;
  ASSERT_EQ(map.Create(4, 4, 2), 1);
  EXPECT_EQ(DisplayImageArray(&map, 0, 0, 1), 0);
  EXPECT_EQ(DisplayImageArray(&image, 0, 0, 0), 0);
  EXPECT_EQ(DisplayImageArray(&image, 0, 0, kMaxPictureScale + 1), 0);
  EXPECT_EQ(Headless().BlitCount(), 0);
  EXPECT_EQ(DisplayImageArray(&image, 5, 6, 1), 1);
  // At scale 1, cell (1, 0) lands at (5 + 1, 6 + 1).
  EXPECT_EQ(Headless().Pixel(6, 7), 0x0000ffu);
}

}  // namespace
