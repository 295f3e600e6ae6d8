// The message loop, the one-message pump of every wait, timed pauses, the game timer and the quit flag.
#pragma once

#include <cstdint>

inline constexpr std::uintptr_t kGameTimerId = 1;
inline constexpr std::uintptr_t kSleepTimerId = 2;

// Gets, translates and dispatches messages of every window until the quit message.
void RunMessageLoop();
int PumpMessage();
int ASleep(std::uint32_t ms);
int GetASleepDepth();
int SleepMs(std::uint32_t ms);
int StartGameTimer(std::uint32_t periodMs);
int StopGameTimer();
void RequestQuit();
int IsQuitting();
// Back to a fresh session: not quitting, no pause in progress.
void ResetMessageLoop();
