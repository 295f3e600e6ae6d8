// Test support: a game object that records which services the shell called and answers as told.
#include "support/game/recording_game.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

bool RecordingGame::Called(const std::string& name) const {
  return std::find(calls.begin(), calls.end(), name) != calls.end();
}

int RecordingGame::CopyName(char** text, int result) const {
  if (result == 1 && text && saveName) {
    std::free(*text);
    *text = static_cast<char*>(std::malloc(std::strlen(saveName) + 1));
    if (*text) std::memcpy(*text, saveName, std::strlen(saveName) + 1);
  }
  return result;
}
