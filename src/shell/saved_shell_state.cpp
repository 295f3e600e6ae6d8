// The saved shell state: "game.dat" with the name of the last save, and whether the current save exists.
#include <cstdio>
#include <cstring>
#include <string>

#include "data/save_folders.h"
#include "framework/console.h"
#include "framework/files.h"
#include "framework/token_reader.h"
#include "framework/utilities.h"
#include "shell/game_ui.h"

namespace {

constexpr const char* kGameStateFileName = "game.dat";
constexpr const char* kLoadNameKey = "LOADNAME:";
// At most this many blanks after the keyword belong to it; the rest start the name.
constexpr int kLoadNameBlanks = 8;

std::string GameStatePath() { return std::string(GetSaveRootDir()) + "\\" + kGameStateFileName; }

}  // namespace

void CGameUI::SetLoadNameText(const char* text) {
  if (!UpdateAllocString(&loadName, text)) PrintMessage("ERROR (LoadGameState LOADNAME): Failed");
}

int CGameUI::LoadGameState() {
  CDataFileReader reader;
  if (!reader.Open(GameStatePath().c_str())) return 1;
  while (char* token = reader.NextToken()) {
    if (token[0] == '\0') break;
    if (std::strcmp(token, kLoadNameKey) == 0) {
      const char* rest = reader.ReadRestOfLine();
      if (rest) {
        for (int i = 0; i < kLoadNameBlanks && *rest == ' '; ++i) ++rest;
        if (*rest) {
          // The name is offered to the save prompts and becomes a folder name: only a valid save name is kept.
          if (const char* fault = GetSaveNameFault(rest)) {
            PrintMessage("ERROR (LoadGameState LOADNAME): Invalid save name (%s)", fault);
          } else {
            SetLoadNameText(std::string(rest).c_str());
          }
        }
      }
    }
    reader.SkipLine();
  }
  return 1;
}

int CGameUI::SaveGameState() {
  std::string path = GameStatePath();
  std::FILE* file = CreateFileNoFollow(path.c_str());
  if (!file) {
    PrintMessage("ERROR (SaveGameState): Could not open %s", path.c_str());
    return 0;
  }
  // Binary mode: every line ends in a single line feed.
  std::fprintf(file, "%s\n\n", kVersionFileHeader);
  if (loadName && IsValidSaveName(loadName)) std::fprintf(file, "%s %s\n", kLoadNameKey, loadName);
  std::fclose(file);
  return 1;
}

int CGameUI::SaveGame() {
  if (!game) return 0;
  int result = game->SaveNamedGame();
  if (result == 1 && game->CopySaveName(&loadName)) SaveGameState();
  return result;
}

int CGameUI::CurrentSaveExists() {
  char folder[kSavePathSize];
  if (!GetDefaultSaveDir(folder, sizeof(folder), dataSet)) return 0;
  if (!FileExists(folder)) return 0;
  char pc[kSavePathSize];
  return GetDefaultPCPath(pc, sizeof(pc), dataSet) && FileExists(pc) ? 1 : 0;
}
