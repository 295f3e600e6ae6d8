// Fuzz target: a WAV file loaded as the engine's sounds are, converted to the mixer's format, played and freed.
#include "framework/wave_sound.h"
#include "graphics/sound_set.h"
#include "support/fuzz_run.h"

ORVANEL_FUZZ_TARGET(wav) {
  CFuzzRun run(data, size, 1);
  run.Write("DATA1/1.wav", run.Part(0));
  CWaveSound* sound = CreateSound("DATA1/1.wav");
  // A queued play goes with the sound.
  if (sound) sound->Play(0, 0);
  FreeSound(sound);
  return 0;
}
