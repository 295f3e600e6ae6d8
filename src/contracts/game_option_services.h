// The game object's role behind the help screens, the play options and the toggles.
#pragma once

#include <cstdint>

class CGameOptionServices {
 public:
  virtual ~CGameOptionServices() = default;

  virtual int QuickHelp() = 0;
  virtual int Help(const char* path) = 0;
  virtual int HelpToFile() = 0;
  virtual int SetVerbosity(std::uint8_t level) = 0;
  virtual std::uint8_t GetVerbosity() = 0;
  virtual int ToggleSound() = 0;
  virtual int ToggleTextPause() = 0;
  virtual int ToggleRedrawDebug() = 0;
  virtual int ToggleCheatMode() = 0;
  virtual int ReturnToPrompt() = 0;
  virtual int ReorderKnownSpellList() = 0;
  virtual int SwitchCastingMode() = 0;
  virtual int InventoryOptions() = 0;
  virtual int BugFixOption(int option) = 0;
};
