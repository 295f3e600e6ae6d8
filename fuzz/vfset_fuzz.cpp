// Fuzz target: the vector-frame file "VFSET.dat" of a data set, with the two image files its lines may name.
#include <memory>

#include "graphics/vector_frame_file.h"
#include "support/fuzz_run.h"

ORVANEL_FUZZ_TARGET(vfset) {
  CFuzzRun run(data, size, 3);
  run.Write("DATA1/VFSET.dat", run.Part(0));
  if (run.PartCount() > 1) run.Write("DATA1/a.til", run.Part(1));
  if (run.PartCount() > 2) run.Write("DATA1/b.til", run.Part(2));
  // As the engine loads it: a set of its own.
  delete LoadCreateVFrameSet("DATA1", kVFrameSetFileName, nullptr);
  // Going on from a caller's set and frame: the loader may add to them but must never free them.
  CVFrameSet start;
  if (!start.Init(2)) return 0;
  auto held = std::make_unique<CVFrame>();
  CVFrame* frame = held.get();
  if (!frame->Init(4) || !start.AddCircular(1, &held)) return 0;
  const CVFrameLoadStart pair{&start, frame};
  CVFrameSet* made = LoadCreateVFrameSet("DATA1", kVFrameSetFileName, &pair);
  if (made != &start) delete made;
  return 0;
}
