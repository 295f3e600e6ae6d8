// Map game data: the key table that reads a map file's head, and the writer of the saved copy's head.
#include "data/map_game_data.h"

#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "data/keyword_tables.h"
#include "data/map_data_files.h"
#include "data/object_lists.h"
#include "data/save_folders.h"
#include "framework/console.h"
#include "framework/files.h"
#include "framework/keyword_handler_row.h"
#include "framework/line_cursor.h"
#include "framework/path.h"
#include "framework/text_chars.h"
#include "framework/token_reader.h"

namespace {

// A value line is already cut to the reader's line buffer; its values are separated by blanks.
constexpr CLineRules kMapGameDataLine{LineBlanks::kBlank};
// "BSTART:" takes off at most this many blanks before its text.
constexpr std::size_t kBattleStartBlanks = 8;

// ---- Reading ----

struct CHeadRead {
  CGMapGameData* data;
  CDataFileReader* reader;
  std::uint16_t dataSet;
};

using KeyHandler = void (*)(CHeadRead& read, std::string_view value, int param);
// A key that takes a value and finds nothing after it on its line is ignored, so a half-written line never
// clears a setting that an earlier line or an included file made.
enum class KeyValue { kNone, kRequired };
using HeadKeyRow = TKeywordHandlerRow<KeyHandler, KeyValue>;

template <auto Field>
using FieldType = std::remove_reference_t<decltype(std::declval<CGMapGameData&>().*Field)>;

CLineCursor Cursor(std::string_view value) { return CLineCursor(value, kMapGameDataLine); }

// One number cut to the low byte; text that is no number stores 0.
template <auto Field>
void SetLowByte(CHeadRead& r, std::string_view value, int) {
  std::uint8_t v = 0;
  Cursor(value).U8(&v);
  r.data->*Field = static_cast<FieldType<Field>>(v);
}

bool ReadField(CLineCursor& c, std::uint16_t* out) { return c.U16(out); }
bool ReadField(CLineCursor& c, std::int16_t* out) { return c.S16(out); }
bool ReadField(CLineCursor& c, std::int32_t* out) { return c.S32(out); }

// One number read at the field's width; text that is no number leaves the field as it is.
template <auto Field>
void SetNumber(CHeadRead& r, std::string_view value, int) {
  CLineCursor c = Cursor(value);
  ReadField(c, &(r.data->*Field));
}

// One word through a keyword table (a word that is no keyword is read as a number).
template <auto Field, std::uint8_t (*Parse)(const char*)>
void SetKeyword(CHeadRead& r, std::string_view value, int) {
  const std::string word = Cursor(value).Word();
  r.data->*Field = Parse(word.c_str());
}

// A key that stands alone and sets its field to the row's value.
template <auto Field>
void SetPresent(CHeadRead& r, std::string_view, int param) {
  r.data->*Field = static_cast<FieldType<Field>>(param);
}

void SetFlag(CHeadRead& r, std::string_view, int flag) { r.data->flags |= static_cast<std::uint8_t>(flag); }

// A number whose low byte sets the flag when nonzero and clears it when zero.
void SetFlagByNumber(CHeadRead& r, std::string_view value, int flag) {
  std::uint8_t v = 0;
  Cursor(value).U8(&v);
  if (v)
    r.data->flags |= static_cast<std::uint8_t>(flag);
  else
    r.data->flags &= static_cast<std::uint8_t>(~flag);
}

// A number sets the map; a word with no number (0) names the link type instead. So a link type and a map
// come back from two lines, the keyword's first.
template <auto LinkType, auto Map>
void SetLink(CHeadRead& r, std::string_view value, int) {
  const std::string word = Cursor(value).Word();
  std::uint16_t map = 0;
  Cursor(word).U16(&map);
  r.data->*Map = map;
  if (map == 0) r.data->*LinkType = ParseLinkType(word.c_str());
}

void SetExitMap(CHeadRead& r, std::string_view value, int) {
  CLineCursor c = Cursor(value);
  if (c.U16(&r.data->exitMap) && c.U16(&r.data->exitX)) c.U16(&r.data->exitY);
}

// The exit object's map; its second number has no use here.
void SetExitObj(CHeadRead& r, std::string_view value, int) {
  CLineCursor c = Cursor(value);
  c.U16(&r.data->exitMap);
}

void SetBattleStart(CHeadRead& r, std::string_view value, int) {
  std::size_t at = 0;
  while (at < value.size() && at < kBattleStartBlanks && IsBlank(static_cast<unsigned char>(value[at]))) ++at;
  std::string_view text = value.substr(at);
  if (text.size() > static_cast<std::size_t>(kMaxBattleStartLength)) {
    PrintMessage("WARNING (LoadMapGameDat): Battle start text cut to %d characters", kMaxBattleStartLength);
    text = text.substr(0, kMaxBattleStartLength);
  }
  if (!r.data->battleStartText.Set(std::string(text).c_str()))
    PrintMessage("ERROR (LoadMapGameDat): Out of memory for the battle start text");
}

// The named file of the data set's folder is read at this point; the reader refuses a name outside it.
void IncludeFile(CHeadRead& r, std::string_view value, int) {
  const std::string name = Cursor(value).Word();
  r.reader->Include(DataSetFolder(r.dataSet).c_str(), name.c_str());
}

constexpr KeyValue kValue = KeyValue::kRequired;
constexpr KeyValue kAlone = KeyValue::kNone;

using D = CGMapGameData;
const HeadKeyRow kHeadKeys[] = {
    {"INITDONE:", SetFlagByNumber, kMapFlagInitDone, kValue},
    {"NOEXITMAPISC:", SetFlagByNumber, kMapFlagNoExitMapISC, kValue},
    {"DOTRIGGERS", SetFlag, kMapFlagDoTriggers, kAlone},
    {"NOGROUPRETREAT", SetFlag, kMapFlagNoGroupRetreat, kAlone},
    {"ZMCBACK", SetFlag, kMapFlagZMCBack, kAlone},
    {"DARK:", SetLowByte<&D::darkness>, 0, kValue},
    {"WIND:", SetLowByte<&D::wind>, 0, kValue},
    {"EGTABLE:", SetLowByte<&D::egTable>, 0, kValue},
    {"AIMOVETYPE:", SetLowByte<&D::aiMoveType>, 0, kValue},
    {"AIATTACKMAPVEHICLE:", SetLowByte<&D::aiAttackMapVehicle>, 0, kValue},
    {"RANGEDATTACK:", SetLowByte<&D::rangedAttack>, 0, kValue},
    {"NOVM:", SetLowByte<&D::viewLimit>, 0, kValue},
    {"NOREPGROUP:", SetLowByte<&D::repGroup>, 0, kValue},
    {"ZMCWOS:", SetLowByte<&D::zmcWos>, 0, kValue},
    {"SAVE:", SetLowByte<&D::save>, 0, kValue},
    {"MBUFFER:", SetLowByte<&D::mBuffer>, 0, kValue},
    {"FBUFFER:", SetLowByte<&D::fBuffer>, 0, kValue},
    {"USECBUFFERING:", SetLowByte<&D::useCBuffering>, 0, kValue},
    {"FOOD:", SetNumber<&D::food>, 0, kValue},
    {"CRTURN:", SetNumber<&D::crTurn>, 0, kValue},
    {"PCREP:", SetNumber<&D::pcRep>, 0, kValue},
    {"ENCCOUNT:", SetNumber<&D::encCount>, 0, kValue},
    {"ENCTABLE:", SetNumber<&D::encTable>, 0, kValue},
    {"TRIGGERLIST:", SetNumber<&D::triggerList>, 0, kValue},
    {"STARTSCRIPT:", SetNumber<&D::startScript>, 0, kValue},
    {"EXITSCRIPT:", SetNumber<&D::exitScript>, 0, kValue},
    {"TURNSCRIPT:", SetNumber<&D::turnScript>, 0, kValue},
    {"ZMFLOOR:", SetNumber<&D::zmFloor>, 0, kValue},
    {"ZMWALL:", SetNumber<&D::zmWall>, 0, kValue},
    {"ZMSTARTSCRIPT:", SetNumber<&D::zmStartScript>, 0, kValue},
    {"GROUP:", SetNumber<&D::bufferGroup>, 0, kValue},
    {"PSTTRIGGER:", SetNumber<&D::psTrigger>, 0, kValue},
    {"AIATTACKTYPE:", SetKeyword<&D::aiAttackType, ParseAIAttackType>, 0, kValue},
    {"SECURITY:", SetKeyword<&D::security, ParseSecurity>, 0, kValue},
    {"PARTYSPLIT:", SetKeyword<&D::partySplit, ParsePartySplit>, 0, kValue},
    {"UPMAP:", SetLink<&D::upLinkType, &D::upMap>, 0, kValue},
    {"DOWNMAP:", SetLink<&D::downLinkType, &D::downMap>, 0, kValue},
    {"EXITMAP:", SetExitMap, 0, kValue},
    {"EXITOBJ:", SetExitObj, 0, kValue},
    {"NOVM", SetPresent<&D::viewLimit>, kViewLimitAll, kAlone},
    {"RANGEDRETREAT", SetPresent<&D::rangedRetreat>, 1, kAlone},
    {"BSTART:", SetBattleStart, 0, kValue},
    {"GINCLUDE:", IncludeFile, 0, kValue},
};

// ---- Writing ----


enum class WriteKind {
  kNumber,     // "KEY: n" when nonzero
  kFood,       // "KEY: n" when 0 or more
  kFlagOne,    // "KEY: 1" when the flag is set
  kFlagBare,   // the key alone when the flag is set
  kBare,       // the key alone when the value is nonzero
  kViewLimit,  // "NOVM" for all, else "NOVM: n"
  kUpLink,
  kDownLink,
  kExit,
  kText,
};

using Getter = std::int64_t (*)(const CGMapGameData&);
template <auto Field>
std::int64_t Get(const CGMapGameData& d) {
  return d.*Field;
}
std::int64_t GetNone(const CGMapGameData&) { return 0; }

struct CWriteRow {
  const char* key;
  WriteKind kind;
  Getter get = GetNone;
  std::uint8_t flag = 0;
};

// The order of the saved head.
const CWriteRow kWriteRows[] = {
    {"INITDONE:", WriteKind::kFlagOne, GetNone, kMapFlagInitDone},
    {"DARK:", WriteKind::kNumber, Get<&D::darkness>},
    {"WIND:", WriteKind::kNumber, Get<&D::wind>},
    {"FOOD:", WriteKind::kFood, Get<&D::food>},
    {"ENCTABLE:", WriteKind::kNumber, Get<&D::encTable>},
    {"EGTABLE:", WriteKind::kNumber, Get<&D::egTable>},
    {"TRIGGERLIST:", WriteKind::kNumber, Get<&D::triggerList>},
    {"STARTSCRIPT:", WriteKind::kNumber, Get<&D::startScript>},
    {"EXITSCRIPT:", WriteKind::kNumber, Get<&D::exitScript>},
    {"TURNSCRIPT:", WriteKind::kNumber, Get<&D::turnScript>},
    {"AIMOVETYPE:", WriteKind::kNumber, Get<&D::aiMoveType>},
    {"AIATTACKTYPE:", WriteKind::kNumber, Get<&D::aiAttackType>},
    {"AIATTACKMAPVEHICLE:", WriteKind::kNumber, Get<&D::aiAttackMapVehicle>},
    {"RANGEDATTACK:", WriteKind::kNumber, Get<&D::rangedAttack>},
    {"NOVM:", WriteKind::kViewLimit, Get<&D::viewLimit>},
    {"NOREPGROUP:", WriteKind::kNumber, Get<&D::repGroup>},
    {"RANGEDRETREAT", WriteKind::kBare, Get<&D::rangedRetreat>},
    {"SECURITY:", WriteKind::kNumber, Get<&D::security>},
    {"UPMAP:", WriteKind::kUpLink},
    {"DOWNMAP:", WriteKind::kDownLink},
    {"EXITMAP:", WriteKind::kExit},
    {"SAVE:", WriteKind::kNumber, Get<&D::save>},
    {"GROUP:", WriteKind::kNumber, Get<&D::bufferGroup>},
    {"MBUFFER:", WriteKind::kNumber, Get<&D::mBuffer>},
    {"FBUFFER:", WriteKind::kNumber, Get<&D::fBuffer>},
    {"USECBUFFERING:", WriteKind::kNumber, Get<&D::useCBuffering>},
    {"ZMFLOOR:", WriteKind::kNumber, Get<&D::zmFloor>},
    {"ZMWALL:", WriteKind::kNumber, Get<&D::zmWall>},
    {"ZMCBACK", WriteKind::kFlagBare, GetNone, kMapFlagZMCBack},
    {"ZMCWOS:", WriteKind::kNumber, Get<&D::zmcWos>},
    {"ZMSTARTSCRIPT:", WriteKind::kNumber, Get<&D::zmStartScript>},
    {"BSTART:", WriteKind::kText},
    {"NOEXITMAPISC:", WriteKind::kFlagOne, GetNone, kMapFlagNoExitMapISC},
    {"NOGROUPRETREAT", WriteKind::kFlagBare, GetNone, kMapFlagNoGroupRetreat},
    {"ENCCOUNT:", WriteKind::kNumber, Get<&D::encCount>},
    {"CRTURN:", WriteKind::kNumber, Get<&D::crTurn>},
    {"PCREP:", WriteKind::kNumber, Get<&D::pcRep>},
    {"DOTRIGGERS", WriteKind::kFlagBare, GetNone, kMapFlagDoTriggers},
    {"PARTYSPLIT:", WriteKind::kNumber, Get<&D::partySplit>},
    {"PSTTRIGGER:", WriteKind::kNumber, Get<&D::psTrigger>},
};

// The keyword line before the number line, so the reader takes back both (a keyword line alone resets the
// map). A link type with no keyword cannot be read back, so it is left out rather than written as a number
// that would read as a map.
void WriteLink(CCheckedLines& out, const char* key, std::uint8_t type, std::uint16_t map) {
  if (type) {
    if (const char* word = GetLinkTypeKeyword(type))
      out.Line("%s %s", key, word);
    else
      PrintMessage("WARNING (SaveMapGameDat): Link type %u has no keyword; %s not written", type, key);
  }
  if (map) out.Line("%s %u", key, static_cast<unsigned>(map));
}

void WriteRow(CCheckedLines& out, const CWriteRow& row, const CGMapGameData& d) {
  const long long value = row.get(d);
  switch (row.kind) {
    case WriteKind::kNumber:
      if (value) out.Line("%s %lld", row.key, value);
      break;
    case WriteKind::kFood:
      if (value >= 0) out.Line("%s %lld", row.key, value);
      break;
    case WriteKind::kFlagOne:
      if (d.flags & row.flag) out.Line("%s 1", row.key);
      break;
    case WriteKind::kFlagBare:
      if (d.flags & row.flag) out.Line("%s", row.key);
      break;
    case WriteKind::kBare:
      if (value) out.Line("%s", row.key);
      break;
    case WriteKind::kViewLimit:
      if (value == kViewLimitAll)
        out.Line("NOVM");
      else if (value)
        out.Line("%s %lld", row.key, value);
      break;
    case WriteKind::kUpLink:
      WriteLink(out, row.key, d.upLinkType, d.upMap);
      break;
    case WriteKind::kDownLink:
      WriteLink(out, row.key, d.downLinkType, d.downMap);
      break;
    case WriteKind::kExit:
      if (d.exitMap)
        out.Line("%s %u %u %u", row.key, static_cast<unsigned>(d.exitMap), static_cast<unsigned>(d.exitX),
                 static_cast<unsigned>(d.exitY));
      break;
    case WriteKind::kText:
      if (d.battleStartText) out.Line("%s %s", row.key, d.battleStartText.get());
      break;
  }
}

std::string DefaultMapPath(std::uint16_t dataSet, std::uint16_t mapId) {
  return MapSavePathInFolder(DefaultSaveDir(dataSet).c_str(), mapId);
}

}  // namespace

CGMapGameData* InitMapGameData() { return new (std::nothrow) CGMapGameData(); }

void DestroyMapGameData(CGMapGameData* data) { delete data; }

CGMapGameData* LoadMapGameDat(const char* path, std::uint16_t dataSet) {
  PrintDebug("Loading map game data");
  CDataFileReader reader;
  if (!path || !reader.Open(path)) return nullptr;
  MapGameDataPtr data(InitMapGameData());
  if (!data) return nullptr;
  CHeadRead read{data.get(), &reader, dataSet};
  while (const char* token = reader.NextToken()) {
    if (IsObjectListKey(token)) break;
    // The token stays in its buffer while the value is read into the line buffer.
    const HeadKeyRow* row = FindKeywordRow(kHeadKeys, token);
    const char* rest = reader.ReadRestOfLine();
    const std::string_view value = rest ? rest : "";
    if (!row || (row->need == KeyValue::kRequired && IsAllBlank(value))) continue;
    row->handler(read, value, row->param);
  }
  return data.release();
}

CGMapGameData* LoadMapGameDatFromDataMap(std::uint16_t dataSet, std::uint16_t mapId) {
  return LoadMapGameDat(DataMapPath(dataSet, mapId).c_str(), dataSet);
}

CGMapGameData* LoadMapGameDatFromDataFile(std::uint16_t dataSet, const char* name) {
  const std::string path = DataFilePath("LoadMapGameDatFromDataFile", dataSet, name);
  return path.empty() ? nullptr : LoadMapGameDat(path.c_str(), dataSet);
}

CGMapGameData* LoadMapGameDatFromDefault(std::uint16_t dataSet, std::uint16_t mapId) {
  const std::string path = DefaultMapPath(dataSet, mapId);
  return path.empty() ? nullptr : LoadMapGameDat(path.c_str(), dataSet);
}

int SaveMapGameDat(const CGMapGameData* data, const char* path) {
  if (!data) {
    PrintMessage("ERROR (SaveMapGameDat): No map game data");
    return 0;
  }
  // Binary mode: lines end in a single line feed on every system.
  std::FILE* file = CreateFileNoFollow(path);
  if (!file) {
    PrintMessage("ERROR (SaveMapGameDat): Could not open file: %s", path ? path : "");
    return 0;
  }
  CCheckedLines out{file};
  out.Line("%s", kMapGameDataHeader);
  out.EmptyLine();
  for (const CWriteRow& row : kWriteRows) WriteRow(out, row, *data);
  out.EmptyLine();
  const bool closed = std::fclose(file) == 0;
  if (!out.ok || !closed) {
    PrintMessage("ERROR (SaveMapGameDat): Could not write file: %s", path);
    return 0;
  }
  return 1;
}

int SaveMapGameDatToFolder(const CGMapGameData* data, const char* folder, std::uint16_t mapId) {
  return SaveMapGameDat(data, MapSavePathInFolder(folder, mapId).c_str());
}

int SaveMapGameDatToDefault(const CGMapGameData* data, std::uint16_t dataSet, std::uint16_t mapId) {
  const std::string path = DefaultMapPath(dataSet, mapId);
  return SaveMapGameDat(data, path.c_str());
}
