// Fuzz target: the vector-tile file "VTSET.dat" of a data set, loaded with the vector frames beside it.
#include <memory>

#include "graphics/vector_tile_file.h"
#include "support/fuzz_run.h"

ORVANEL_FUZZ_TARGET(vtset) {
  CFuzzRun run(data, size, 2);
  run.Write("DATA1/VTSET.dat", run.Part(0));
  // The tiles are read only after a frame set loaded; without a second file, the smallest one.
  run.Write("DATA1/VFSET.dat", run.PartCount() > 1 ? run.Part(1) : std::string("FS: 1\n"));
  std::unique_ptr<CVTileSet> tiles;
  std::unique_ptr<CVFrameSet> frames;
  LoadDataSetVSets(&tiles, &frames, 1);
  return 0;
}
