// The vector-frame file ("VFSET.dat"): frames, their elements and the image construction steps.
#pragma once

#include "graphics/vector_frame.h"

constexpr const char* kVFrameSetFileName = "VFSET.dat";

// What a load goes on from: the set that "F:" lines add to and the frame that element lines before any "F:"
// line fill. Both stay the caller's: an "F:" line whose frame would replace the start frame in a full ring
// fails the load instead, so the frame the caller holds is never freed under it.
struct CVFrameLoadStart {
  CVFrameSet* set = nullptr;
  CVFrame* frame = nullptr;
};

// Reads folder/fileName. Returns the set the file ends with: the start set, or a new one that the caller then
// owns. Null when the file cannot be opened (no message), when a line fails (every set the loader made is
// freed; the start set keeps the frames added before the failing line), or when there is no set at all.
CVFrameSet* LoadCreateVFrameSet(const char* folder, const char* fileName, const CVFrameLoadStart* start);
