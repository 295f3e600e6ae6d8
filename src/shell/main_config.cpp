// The main configuration file "main.cfg": window, fonts, display layout, timers, data set and title.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "framework/comment_filter.h"
#include "framework/console.h"
#include "framework/decimal.h"
#include "framework/include_stack.h"
#include "framework/keyword_handler_row.h"
#include "framework/line_reader.h"
#include "framework/path.h"
#include "shell/display_bounds.h"
#include "shell/game_ui.h"

namespace {

// Keys and values hold at most 511 characters; longer text is cut.
constexpr std::size_t kFieldMax = 511;

// One level of include from the data-set folder; a refused or missing file ends the read with no message, and
// a folder named as a file reads as an empty one.
constexpr CIncludeRules kMainConfigIncludes{.mode = "rb", .resolve = true, .refuseFolders = false};

struct ConfigLine {
  std::string key;
  std::string value;
};

// The key runs to the first colon; the value needs at least one blank after the colon.
ConfigLine SplitLine(const std::string& line) {
  ConfigLine out;
  std::size_t colon = line.find(':');
  out.key = line.substr(0, std::min(colon, line.size())).substr(0, kFieldMax);
  if (colon == std::string::npos) return out;
  std::size_t start = colon + 1;
  if (start >= line.size() || line[start] != ' ') return out;
  while (start < line.size() && line[start] == ' ') ++start;
  out.value = line.substr(start).substr(0, kFieldMax);
  return out;
}

// A leading decimal number as the C library reads one (blanks and a sign allowed, out of range clamped to
// 64 bits); false when none.
bool ParseLong(const char*& p, long long* out) {
  std::int64_t v = 0;
  const char* end = nullptr;
  if (!ParseDecimal(p, &v, &end, DecimalCap::kClamp64)) return false;
  p = end;
  *out = v;
  return true;
}

bool ParseFloat(const char*& p, float* out) {
  char* end = nullptr;
  float v = std::strtof(p, &end);
  if (end == p || !std::isfinite(v)) return false;
  p = end;
  *out = v;
  return true;
}

// atoi's reading: no number gives 0; clamped to 32 bits instead of overflowing.
long long AtoiValue(const std::string& value) {
  const char* p = value.c_str();
  long long v = 0;
  if (!ParseLong(p, &v)) return 0;
  return v;
}

std::int32_t ClampInt32(long long v) {
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v);
}

using Handler = void (*)(CGameUI& ui, const ConfigLine& line);

void Warn(CGameUI& ui, const ConfigLine& line) {
  ui.configWarnings.push_back("WARNING (ReadMainConfig): Value out of range for " + line.key + ": " + line.value);
}

// "%d %d": each value that parses and fits (at most max) replaces its field when the rule allows it.
template <typename T>
void ReadPair(CGameUI& ui, const ConfigLine& line, T* a, T* b, bool aboveZeroOnly,
              T max = std::numeric_limits<T>::max()) {
  const char* p = line.value.c_str();
  T* fields[2] = {a, b};
  for (T* field : fields) {
    long long v = 0;
    if (!ParseLong(p, &v)) return;
    if (v < std::numeric_limits<T>::min() || v > max) {
      Warn(ui, line);
      continue;
    }
    if (!aboveZeroOnly || v > 0) *field = static_cast<T>(v);
  }
}

// "%f %f": each value that parses replaces its field when the rule allows it; one above max is refused.
void ReadFloatPair(CGameUI& ui, const ConfigLine& line, float* a, float* b, bool aboveZeroOnly,
                   float max = std::numeric_limits<float>::max()) {
  const char* p = line.value.c_str();
  float* fields[2] = {a, b};
  for (float* field : fields) {
    float v = 0;
    if (!ParseFloat(p, &v)) return;
    if (v > max) {
      Warn(ui, line);
      continue;
    }
    if (!aboveZeroOnly || v > 0) *field = v;
  }
}

// "%hd": a short that parses and fits replaces the field.
void ReadShort(CGameUI& ui, const ConfigLine& line, std::int16_t* field) {
  const char* p = line.value.c_str();
  long long v = 0;
  if (!ParseLong(p, &v)) return;
  if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max()) {
    Warn(ui, line);
    return;
  }
  *field = static_cast<std::int16_t>(v);
}

// atoi values taken only above 0; a value the field cannot hold is refused and the field keeps its value.
template <typename T>
void ReadPositive(CGameUI& ui, const ConfigLine& line, T* field) {
  long long v = AtoiValue(line.value);
  if (v <= 0) return;
  if (v > static_cast<long long>(std::numeric_limits<T>::max())) {
    Warn(ui, line);
    return;
  }
  *field = static_cast<T>(v);
}

using KeyRow = TKeywordHandlerRow<Handler>;

const KeyRow kKeys[] = {
    {"WINDOW",
     [](CGameUI& ui, const ConfigLine& l) {
       if (l.value == "FULL") ui.fullScreen = 1;
       if (l.value == "WINDOW") ui.fullScreen = 0;
     }},
    // A window larger than any screen would size a framebuffer of gigabytes.
    {"WINDOWSIZE",
     [](CGameUI& ui, const ConfigLine& l) {
       ReadPair(ui, l, &ui.windowWidth, &ui.windowHeight, true, kMaxWindowSide);
     }},
    // Fractions of the screen: at most all of it.
    {"RELWINDOWSIZE",
     [](CGameUI& ui, const ConfigLine& l) {
       ReadFloatPair(ui, l, &ui.relWindowWidth, &ui.relWindowHeight, true, 1.0f);
     }},
    {"SCALE", [](CGameUI& ui, const ConfigLine& l) { ReadPositive(ui, l, &ui.scale); }},
    {"SCALERATIO",
     [](CGameUI& ui, const ConfigLine& l) { ReadFloatPair(ui, l, &ui.scaleRatioX, &ui.scaleRatioY, false); }},
    {"FPSCALE", [](CGameUI& ui, const ConfigLine& l) { ReadPositive(ui, l, &ui.fpScale); }},
    {"VMSCALE", [](CGameUI& ui, const ConfigLine& l) { ReadPositive(ui, l, &ui.vmScale); }},
    {"FONTSIZE", [](CGameUI& ui, const ConfigLine& l) { ReadShort(ui, l, &ui.tdFontSize); }},
    {"TDNOAUTO", [](CGameUI& ui, const ConfigLine&) { ui.tdAuto = 0; }},
    {"TDPOS", [](CGameUI& ui, const ConfigLine& l) { ReadPair(ui, l, &ui.tdX, &ui.tdY, false); }},
    {"TDSIZE", [](CGameUI& ui, const ConfigLine& l) { ReadPair(ui, l, &ui.tdCols, &ui.tdRows, false); }},
    {"TDBUFFER", [](CGameUI& ui, const ConfigLine& l) { ReadShort(ui, l, &ui.tdBufferLines); }},
    {"FSFONTSIZE", [](CGameUI& ui, const ConfigLine& l) { ReadShort(ui, l, &ui.fsFontSize); }},
    {"FSBUFFER", [](CGameUI& ui, const ConfigLine& l) { ReadShort(ui, l, &ui.fsBufferLines); }},
    {"SBFONTSIZE", [](CGameUI& ui, const ConfigLine& l) { ReadShort(ui, l, &ui.sbFontSize); }},
    {"SBNOAUTO", [](CGameUI& ui, const ConfigLine&) { ui.sbAuto = 0; }},
    {"SBPOS", [](CGameUI& ui, const ConfigLine& l) { ReadPair(ui, l, &ui.sbX, &ui.sbY, false); }},
    {"SBSIZE", [](CGameUI& ui, const ConfigLine& l) { ReadPair(ui, l, &ui.sbCols, &ui.sbRows, false); }},
    {"SCREENPOS", [](CGameUI& ui, const ConfigLine& l) { ReadPair(ui, l, &ui.screenX, &ui.screenY, false); }},
    {"SCREENPOSREL",
     [](CGameUI& ui, const ConfigLine& l) { ReadFloatPair(ui, l, &ui.screenRelX, &ui.screenRelY, false); }},
    {"SCREENSIZE",
     [](CGameUI& ui, const ConfigLine& l) {
       std::int32_t cols = 0, rows = 0;
       // The screen maps hold a cell for each tile shown: no more than the widest window can show.
       ReadPair(ui, l, &cols, &rows, false, kMaxScreenCells);
       if (cols != 0 && rows != 0) {
         ui.screenCols = cols;
         ui.screenRows = rows;
       }
     }},
    {"FSDRAW",
     [](CGameUI& ui, const ConfigLine& l) {
       long long v = AtoiValue(l.value);
       if (v >= 0) ui.fsDraw = static_cast<std::uint8_t>(v & 0xFF);
     }},
    {"DATASET", [](CGameUI& ui, const ConfigLine& l) { ReadPositive(ui, l, &ui.dataSet); }},
    {"TITLE",
     [](CGameUI& ui, const ConfigLine& l) {
       ui.title.reset();
       if (l.value == "<NULL>") return;
       ui.title.reset(new char[l.value.size() + 1]);
       std::memcpy(ui.title.get(), l.value.c_str(), l.value.size() + 1);
     }},
    {"TIMER", [](CGameUI& ui, const ConfigLine& l) { ReadPositive(ui, l, &ui.timerPeriod); }},
    {"TIMERCOUNTMAX", [](CGameUI& ui, const ConfigLine& l) { ui.timerCountMax = ClampInt32(AtoiValue(l.value)); }},
    {"OHANIMFREQ", [](CGameUI& ui, const ConfigLine& l) { ReadPositive(ui, l, &ui.ohAnimFreq); }},
    {"FPANIMFREQ", [](CGameUI& ui, const ConfigLine& l) { ReadPositive(ui, l, &ui.fpAnimFreq); }},
    {"VMANIMFREQ", [](CGameUI& ui, const ConfigLine& l) { ReadPositive(ui, l, &ui.vmAnimFreq); }},
    {"INPUTMODE",
     [](CGameUI&, const ConfigLine& l) {
       struct Mode {
         const char* word;
         int mode;
       };
       static const Mode kModes[] = {{"ORIGINAL", 1}, {"OVERTYPE", 2}, {"INSERT", 3}};
       for (const Mode& m : kModes) {
         if (l.value == m.word) SetInputMode(m.mode);
       }
     }},
};

// The font keys; false when the record cannot be made, which ends the read.
using FontHandler = bool (*)(CGameUI& ui, const ConfigLine& line);

using FontKeyRow = TKeywordHandlerRow<FontHandler>;

// The face name of a FONT line holds at most 63 characters.
constexpr std::size_t kFaceMax = 63;

// "\"face\" height weight": a missing quote gives an empty face and nothing else; height and weight replace the
// record's values only when present and in range.
bool ReadFont(CGameUI& ui, const ConfigLine& line) {
  if (!ui.fontDef) {
    CFontDef* record = new (std::nothrow) CFontDef();
    if (!record) return false;
    InitFontDef(record);
    ui.fontDef.reset(record);
  }
  std::string face;
  const char* rest = nullptr;
  const std::string& v = line.value;
  if (!v.empty() && v[0] == '"') {
    std::size_t close = v.find('"', 1);
    face = v.substr(1, std::min(close, v.size()) - 1).substr(0, kFaceMax);
    if (close != std::string::npos) rest = v.c_str() + close + 1;
  }
  char* copy = static_cast<char*>(std::malloc(face.size() + 1));
  if (!copy) return false;
  std::memcpy(copy, face.c_str(), face.size() + 1);
  std::free(const_cast<char*>(ui.fontDef->faceName));
  ui.fontDef->faceName = copy;
  if (!rest) return true;
  long long height = 0, weight = 0;
  if (!ParseLong(rest, &height)) return true;
  if (height < 0 || height > 255) {
    Warn(ui, line);
  } else {
    ui.fontDef->height = static_cast<std::uint8_t>(height);
  }
  if (!ParseLong(rest, &weight)) return true;
  if (weight < 0 || weight > 65535) {
    Warn(ui, line);
  } else {
    ui.fontDef->weight = static_cast<std::uint16_t>(weight);
  }
  return true;
}

const FontKeyRow kFontKeys[] = {
    {"FONT", ReadFont},
    {"FONTGCW",
     [](CGameUI& ui, const ConfigLine&) {
       if (ui.fontDef) ui.fontDef->flags |= kFontWidthFromBlank;
       return true;
     }},
    {"FONTFIXED",
     [](CGameUI& ui, const ConfigLine&) {
       if (ui.fontDef) ui.fontDef->flags |= kFontAcceptProportional;
       return true;
     }},
};

}  // namespace

int CGameUI::ReadMainConfig(const char* path) {
  char defaultPath[32];
  std::snprintf(defaultPath, sizeof(defaultPath), "DATA%u\\main.cfg", static_cast<unsigned>(dataSet));
  std::FILE* main = std::fopen(ResolvePath(path ? path : defaultPath).c_str(), "rb");
  if (!main) return 0;
  CIncludeStack files(kMainConfigIncludes);
  files.Start(main, true);
  CCommentFilter comments(kHashComments);
  std::string text;
  ConfigLine line;
  auto read = [&] { return ReadBoundedLine(files.File(), &text, kCrLfLines); };
  auto comment = [&] {
    line = SplitLine(text);
    return comments.IsComment(line.key);
  };
  while (files.Next(read, comment)) {
    if (line.key == "INCLUDE") {
      char folder[16];
      // A DATASET line earlier in the file has already moved the folder.
      std::snprintf(folder, sizeof(folder), "DATA%u", static_cast<unsigned>(dataSet));
      if (!files.Include(folder, line.value)) return 0;
      continue;
    }
    if (const FontKeyRow* row = FindKeywordRow(kFontKeys, line.key)) {
      if (!row->handler(*this, line)) return 0;
      continue;
    }
    if (const KeyRow* row = FindKeywordRow(kKeys, line.key)) row->handler(*this, line);
  }
  return 1;
}

int CGameUI::ResetMainConfig() {
  tdAuto = 1;
  sbAuto = 1;
  scale = 1;
  ohAnimFreq = fpAnimFreq = vmAnimFreq = 1;
  screenRelX = screenRelY = -1;
  sbX = sbY = 0;
  sbFontSize = 2;
  screenX = screenY = 0;
  screenCols = screenRows = 5;
  scaleRatioX = scaleRatioY = 0;
  fpScale = vmScale = 0;
  fsDraw = 0;
  timerPeriod = 1000;
  title.reset();
  return 1;
}

bool CGameUI::PrintConfigWarnings() {
  bool any = !configWarnings.empty();
  for (const std::string& warning : configWarnings) PrintMessage("%s", warning.c_str());
  configWarnings.clear();
  return any;
}
