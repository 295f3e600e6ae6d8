// The game object's role behind the cheat and debug keys.
#pragma once

class CCheatServices {
 public:
  virtual ~CCheatServices() = default;

  virtual int CheatMenu() = 0;
  virtual int IsCheatAllowed() = 0;
  virtual int CheatScriptConsole() = 0;
  // step: +1 or -1.
  virtual int AdjustAnimationFrame(int step) = 0;
  virtual int TestKey() = 0;
};
