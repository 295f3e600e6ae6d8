// The command-name table: the words of script statements and the codes the runner and executors switch on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

struct CScriptCommandName {
  const char* name;
  std::uint16_t code;
};

// Codes 1 to 22 are the statements the runner executes itself; every other code is a game command.
inline constexpr std::uint16_t kFirstBuiltInCode = 1;
inline constexpr std::uint16_t kLastBuiltInCode = 22;

// The built-in statements, by code.
enum EScriptBuiltIn : std::uint16_t {
  kCmdNoop = 1,
  kCmdBreak = 2,
  kCmdGoto = 3,
  kCmdWaitTurns = 4,
  kCmdWaitTime = 5,
  kCmdMessage = 6,
  kCmdDbg = 7,
  kCmdAddKeyWords = 8,
  kCmdDoKeyWord = 9,
  kCmdDoConvInput = 10,
  kCmdDoKeyInput = 11,
  kCmdDoStringInput = 12,
  kCmdVerify = 13,
  kCmdPause = 14,
  kCmdRandom = 15,
  kCmdCRandom = 16,
  kCmdCheckState = 17,
  kCmdSetSafety = 18,
  kCmdInitKWList = 19,
  kCmdDef = 20,
  kCmdTime = 21,
  kCmdPing = 22,
};

// Every command word with its code, in code order (two codes have two words; code 99 has none).
std::span<const CScriptCommandName> GetScriptCommandTable();

// The code of a command word (exact, case-sensitive), 0 when the word is no command name.
std::uint16_t GetScriptCommandCode(const char* word);

inline bool IsBuiltInScriptCode(std::uint16_t code) { return code >= kFirstBuiltInCode && code <= kLastBuiltInCode; }
