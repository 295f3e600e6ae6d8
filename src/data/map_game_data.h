// Map game data: the settings at the head of a map file (darkness, scripts, links, buffering, counters) and
// the reader and writer of that head.
#pragma once

#include <cstdint>
#include <memory>

#include "data/definition_records.h"

// The flag bits of a map's settings.
constexpr std::uint8_t kMapFlagInitDone = 1;        // "INITDONE:": the map's initial set-up has been done
constexpr std::uint8_t kMapFlagNoExitMapISC = 2;    // "NOEXITMAPISC:"
constexpr std::uint8_t kMapFlagDoTriggers = 4;      // "DOTRIGGERS"
constexpr std::uint8_t kMapFlagNoGroupRetreat = 8;  // "NOGROUPRETREAT"
constexpr std::uint8_t kMapFlagZMCBack = 16;        // "ZMCBACK": enemy rows on a zoom map are shifted back
constexpr std::uint8_t kMapFlagsDefined = 31;

// The view limit that "NOVM" alone stands for.
constexpr std::uint8_t kViewLimitAll = 255;
// The longest battle start text kept: what one console message line can show.
constexpr int kMaxBattleStartLength = 511;

// The header line that begins every saved copy.
constexpr const char* kMapGameDataHeader = "VORANTHIELKOSS DATA V1";

// A map's settings; a new record is all zero but the food value.
struct CGMapGameData {
  std::uint8_t flags = 0;
  std::uint8_t darkness = 0;
  std::uint8_t wind = 0;
  std::int16_t food = -1;  // -1: not set
  std::uint16_t encTable = 0;
  std::uint8_t egTable = 0;
  std::uint16_t triggerList = 0;
  std::uint16_t startScript = 0;
  std::uint16_t exitScript = 0;
  std::uint16_t turnScript = 0;
  std::uint8_t aiMoveType = 0;
  std::uint8_t aiAttackType = 0;
  std::uint8_t aiAttackMapVehicle = 0;
  std::uint8_t rangedAttack = 0;
  std::uint8_t viewLimit = 0;
  std::uint8_t repGroup = 0;
  std::uint8_t rangedRetreat = 0;
  std::uint8_t security = 0;
  std::uint16_t zmFloor = 0;
  std::uint16_t zmWall = 0;
  std::int8_t zmcWos = 0;
  std::uint16_t zmStartScript = 0;
  CDefText battleStartText;
  std::uint8_t upLinkType = 0;
  std::uint16_t upMap = 0;
  std::uint8_t downLinkType = 0;
  std::uint16_t downMap = 0;
  std::uint16_t exitMap = 0;
  std::uint16_t exitX = 0;
  std::uint16_t exitY = 0;
  std::uint8_t save = 0;
  std::uint16_t bufferGroup = 0;
  std::uint8_t mBuffer = 0;
  std::uint8_t fBuffer = 0;
  std::uint8_t useCBuffering = 0;
  std::int32_t encCount = 0;
  std::int16_t crTurn = 0;
  std::int16_t pcRep = 0;
  std::uint8_t partySplit = 0;
  std::uint16_t psTrigger = 0;
};

// A new record with the defaults, or null when it cannot be allocated.
CGMapGameData* InitMapGameData();
void DestroyMapGameData(CGMapGameData* data);
struct CGMapGameDataDeleter {
  void operator()(CGMapGameData* data) const { DestroyMapGameData(data); }
};
using MapGameDataPtr = std::unique_ptr<CGMapGameData, CGMapGameDataDeleter>;

// A new record read from the head of the file at path, owned by the caller; null when the file does not open
// (no message: the caller tries the next place) or the record cannot be allocated. dataSet names the folder
// that "GINCLUDE:" names files in.
CGMapGameData* LoadMapGameDat(const char* path, std::uint16_t dataSet);
// "DATA%d\map%d.dat".
CGMapGameData* LoadMapGameDatFromDataMap(std::uint16_t dataSet, std::uint16_t mapId);
// "DATA%d\%s.dat"; a name that would leave the data set's folder is refused with an error line.
CGMapGameData* LoadMapGameDatFromDataFile(std::uint16_t dataSet, const char* name);
// "save\Default%d\map%d.dat".
CGMapGameData* LoadMapGameDatFromDefault(std::uint16_t dataSet, std::uint16_t mapId);

// Creates the file at path (replacing any old one) and writes the head: the header line, an empty line, the
// set keys and a closing empty line. 1 ok; 0 with an error line when the file cannot be created or any write
// or the close fails, so a cut file is never taken for a good one.
int SaveMapGameDat(const CGMapGameData* data, const char* path);
// "save\Default%d\map%d.dat".
int SaveMapGameDatToDefault(const CGMapGameData* data, std::uint16_t dataSet, std::uint16_t mapId);
// "<folder>\map%d.dat" (a save being written).
int SaveMapGameDatToFolder(const CGMapGameData* data, const char* folder, std::uint16_t mapId);
