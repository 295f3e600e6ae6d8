// Test support: a game object that records which services the shell called and answers as told.
#include "support/recording_game.h"

#include <algorithm>

bool RecordingGame::Called(const std::string& name) const {
  return std::find(calls.begin(), calls.end(), name) != calls.end();
}
