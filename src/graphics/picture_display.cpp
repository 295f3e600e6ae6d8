// The picture display: bottom-up 32-bit images blitted scaled through the window's bitmap display.
#include "graphics/picture_display.h"

#include <climits>

#include "framework/window.h"
#include "graphics/cell_array.h"

namespace {

// Only 4-byte pixels (blue, green, red, 0) can be shown, and the scaled size must fit the blit's integers.
int Blit(const CBArray* image, int x, int y, int scale) {
  if (!image || !image->Data() || image->BytesPerCell() != 4 || image->Width() <= 0 || image->Height() <= 0) {
    return 0;
  }
  if (scale < 1 || scale > kMaxPictureScale) return 0;
  if (static_cast<long long>(image->Width()) * scale > INT_MAX ||
      static_cast<long long>(image->Height()) * scale > INT_MAX) {
    return 0;
  }
  return DisplayScaledBitmap(reinterpret_cast<const std::uint32_t*>(image->Data()), image->Width(),
                             image->Height(), x, y, scale, scale);
}

}  // namespace

int CPictureDisplay::InitPicture(int px, int py, int pscale) {
  x = px;
  y = py;
  scale = pscale;
  return 1;
}

int CPictureDisplay::SetPicturePosScaled(int a, int b) {
  x = static_cast<int>(static_cast<long long>(a) * scale);
  y = static_cast<int>(static_cast<long long>(b) * scale);
  return 1;
}

int CPictureDisplay::SetPictureImage(CBArray* newImage) {
  image = newImage;
  return 1;
}

// The image's size and cells are read at each display, so a changed or refilled image shows as it is now.
int CPictureDisplay::DisplayPicture() const { return Blit(image, x, y, scale); }

int DisplayImageArray(const CBArray* image, int x, int y, int scale) { return Blit(image, x, y, scale); }
