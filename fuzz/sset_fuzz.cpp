// Fuzz target: a data set's sound set "SSET.dat" with the WAV files <ID>.wav it names, loaded and deleted.
#include <string>

#include "graphics/sound_set.h"
#include "support/fuzz_run.h"

// Files 1 to 8 of the input are the sounds 1.wav to 8.wav.
constexpr std::size_t kMaxSounds = 8;

ORVANEL_FUZZ_TARGET(sset) {
  CFuzzRun run(data, size, kMaxSounds + 1);
  run.Write("DATA1/SSET.dat", run.Part(0));
  for (std::size_t i = 1; i < run.PartCount(); ++i) run.Write("DATA1/" + std::to_string(i) + ".wav", run.Part(i));
  DeleteSoundSet(LoadDataSetSoundSet(1));
  return 0;
}
