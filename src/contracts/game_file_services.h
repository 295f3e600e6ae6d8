// The game object's role that starts new games and loads and saves them.
#pragma once

#include <cstdint>

class CGameFileServices {
 public:
  virtual ~CGameFileServices() = default;

  virtual int NewGameDChar() = 0;
  virtual int NewGameCreateChar() = 0;
  virtual int LoadCurrentGame() = 0;
  virtual int LoadNamedOrCurrentGame(const char* saveName) = 0;
  virtual int LoadAndResumeGame(const char* saveName) = 0;
  virtual int LoadGamePrompt() = 0;
  virtual int RestartGame() = 0;
  virtual int AskSaveOnQuit() = 0;
  virtual int SaveNamedGame() = 0;
  virtual int SetMapSaveAllowed(std::uint8_t value) = 0;
  virtual int SetLoadName(const char* text) = 0;
  virtual int SetSaveName(const char* text) = 0;
  // Replaces *text (malloc'd or null) with a malloc'd copy of the last save name.
  virtual int CopySaveName(char** text) = 0;
  virtual int CheckSaveVersion(const char* saveFolder) = 0;
  virtual int ConvertAndLoadGame(const char* saveName) = 0;
};
