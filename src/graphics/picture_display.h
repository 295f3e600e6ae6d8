// The picture display: one image shown at a window position with a whole-number scale.
#pragma once

#include <cstdint>

class CBArray;

// The largest whole-number scale an image is shown at.
constexpr int kMaxPictureScale = 64;

// Shows an image it does not own; the owner keeps it alive while it is shown.
class CPictureDisplay {
 public:
  int InitPicture(int x, int y, int scale);
  int SetPicturePosScaled(int a, int b);
  int SetPictureImage(CBArray* image);
  // 0 when there is no image, its cells are not 4-byte pixels or the blit fails.
  int DisplayPicture() const;

  CBArray* image = nullptr;
  int x = 0, y = 0;
  int scale = 0;
};

// The same blit for any image array: 0 when it has no cells, other than 4 bytes per cell, or the blit fails.
int DisplayImageArray(const CBArray* image, int x, int y, int scale);
