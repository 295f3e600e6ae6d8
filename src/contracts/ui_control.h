// The UI mode record: written by the game object, read by the shell's message routing.
#pragma once

#include <cstdint>

// UI modes; 0 means no mode handler runs (the game object shows a screen of its own).
inline constexpr std::uint8_t kModeNone = 0;
inline constexpr std::uint8_t kModeMainMenu = 1;
inline constexpr std::uint8_t kModeOverhead = 2;
inline constexpr std::uint8_t kModeFirstPerson = 3;
inline constexpr std::uint8_t kModeViewMap = 4;
inline constexpr std::uint8_t kModePicture = 5;

class CGameUIControl {
 public:
  CGameUIControl() = default;

  std::uint8_t mode = kModeNone;
  std::uint8_t endOfGame = 0;
  std::uint8_t saveAllowed = 1;
};
