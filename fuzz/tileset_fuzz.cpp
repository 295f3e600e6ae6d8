// Fuzz target: a data set's "TILESET.dat" and the frame files it names ("1.til", "2.til", ... from the input).
#include <string>

#include "graphics/tile_set_file.h"
#include "support/fuzz_run.h"

// The frame files the input may hold after the tile-set file.
constexpr std::size_t kMaxFrameFiles = 6;

ORVANEL_FUZZ_TARGET(tileset) {
  CFuzzRun run(data, size, kMaxFrameFiles + 1);
  run.Write("DATA1/TILESET.dat", run.Part(0));
  for (std::size_t i = 1; i < run.PartCount(); ++i) run.Write("DATA1/" + std::to_string(i) + ".til", run.Part(i));
  std::unique_ptr<CBArraySet> frames;
  std::unique_ptr<CTileSet> tiles;
  LoadDataSetFSTS(1, nullptr, &frames, &tiles);
  // The tile half alone, as the view map's sets are read, even when the frames failed.
  std::unique_ptr<CTileSet> tilesOnly;
  LoadDataSetTS(1, nullptr, &tilesOnly);
  return 0;
}
