// Saving games: the current save written whole or not at all, named saves, saving on quitting.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/map_game_data.h"
#include "data/map_objects.h"
#include "data/pc_file.h"
#include "data/pc_record.h"
#include "data/qmap_stack_order.h"
#include "data/save_folders.h"
#include "data/save_swap.h"
#include "data/trigger_save.h"
#include "data/zm_encounter_list.h"
#include "framework/combined_file.h"
#include "framework/console.h"
#include "framework/files.h"
#include "framework/utilities.h"
#include "graphics/map_set.h"
#include "world/game.h"

namespace {

// The last component of a path written with "\" or "/".
std::string EntryName(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

int CGame::SaveCurrentGame() {
  if (!map || !mapGameData || !activeChar || !activeChar->figure) {
    PrintMessage("ERROR (SaveCurrentGame): No game to save");
    return 0;
  }
  const std::uint16_t mapId = map->id;
  PrintDebug("Saving map %d", static_cast<int>(mapId));
  // A crash during an earlier save may have left the complete save under a working name.
  if (!RecoverCurrentSave(dataSet)) return 0;
  std::string folder;
  if (!BeginNewSave(dataSet, &folder)) return 0;
  const char* dir = folder.c_str();
  activeChar->mapID = mapId;
  activeChar->figure->x = static_cast<std::int16_t>(partyX);
  activeChar->figure->y = static_cast<std::int16_t>(partyY);
  activeChar->figure->facing = partyFacing;
  // The party's files are written here once the party exists; until then the single character is the party.
  const bool written = (saveVersion.empty() || SaveVersionFileToDir(dir, saveVersion.c_str())) &&
                       SaveGameDat(dir) && SavePCToFolder(activeChar, dir) &&
                       (!saveMapCells || SaveMapToFolder(map.get(), dir)) && SaveMapState(dir) &&
                       SaveTriggerListToFolder(dir, mapGameData->triggerList, triggers.get(), qmap.get()) &&
                       SaveQMapStackOrderToFolder(MapState(), dir) &&
                       SaveZMEncListToFolder(dir, mapId, zoomSurvivors.get());
  if (!written) {
    AbandonNewSave(dataSet);
    return 0;
  }
  // The current map's files are the savers' whole word on it: one they left out (a stacking order with no
  // stacks writes none) is gone from the save, so the old save's copy never comes back with the rest.
  const std::vector<std::string> owned = {EntryName(MapSavePathInFolder(dir, mapId)),
                                          EntryName(QMStackPathInFolder(dir, mapId))};
  return FinishNewSave(dataSet, owned);
}

int CGame::PrepNewGame() {
  if (!RecoverCurrentSave(dataSet)) return 0;
  std::string folder;
  if (!BeginNewSave(dataSet, &folder)) return 0;
  if (!saveVersion.empty() && !SaveVersionFileToDir(folder.c_str(), saveVersion.c_str())) {
    AbandonNewSave(dataSet);
    return 0;
  }
  return 1;
}

int CGame::FinishNewGame() {
  // Nothing of the old game goes with the new one; the old save is kept until the new game has loaded.
  if (FinishNewSave(dataSet, {}, CarryOver::kNothing, StagedCommit::kKeepOld)) return 1;
  PrintMessage("ERROR (FinishNewGame): Could not put the new game in place");
  return 0;
}

int CGame::SaveRefusal(const char* prefix) const {
  const char* reason = nullptr;
  if (!mapGameData || !mapGameData->save) {
    reason = verbosity == 1 && *prefix ? "ONLY OUTDOORS!" : "NOT HERE!";
  } else if (partyTurn != 0) {
    reason = "NOT WHEN PARTY SPLIT!";
  } else if (closestTarget && CheckDangerNearby(0)) {
    reason = "NOT WHEN DANGER NEARBY!";
  }
  if (!reason) return 0;
  PrintMessage("%s%s", prefix, reason);
  return 1;
}

int CGame::AskSaveOnQuit() {
  if (SaveRefusal("SAVE: ")) return 1;
  PrintMessageInline("Do you wish to save the game? ");
  if (!GetYesNo()) return 1;
  return SaveCurrentGame();
}

int CGame::SaveNamedGame() {
  // The check for an existing save below must see a named save whose replacement stopped half way.
  if (!RecoverNamedSaves()) {
    ShowCmdPrompt();
    return 0;
  }
  if (SaveRefusal("")) {
    ShowCmdPrompt();
    return 2;
  }
  char path[kSavePathSize];
  char* kept = saveName.empty() ? nullptr : AllocString(saveName.c_str());
  const int named = PromptSaveName(path, sizeof(path), 0, &kept);
  if (kept) saveName = kept;
  std::free(kept);
  if (!named) {
    ShowCmdPrompt();
    return 2;
  }
  std::string target = path;
  const char* extension = GetExtension(path);
  if (cfSave && !(extension && std::strcmp(extension, kCombinedFileExtension) == 0)) target += kCombinedSaveSuffix;
  if (FileExists(target.c_str())) {
    PrintMessageInline("Save exists, overwrite? ");
    if (!GetYesNo()) {
      ShowCmdPrompt();
      return 2;
    }
  }
  // Each step prints the one line that names what failed.
  if (!SaveCurrentGame() || !WriteNamedSave(dataSet, target.c_str(), cfSave)) {
    ShowCmdPrompt();
    return 0;
  }
  if (loadName.empty()) loadName = saveName;
  ShowCmdPrompt();
  return 1;
}

int CGame::SetMapSaveAllowed(std::uint8_t value) {
  if (!mapGameData) return 0;
  mapGameData->save = value;
  return 1;
}
