// The first-person display's file "VConfig.dat": border, target size, offsets and depth.
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/console.h"
#include "framework/line_cursor.h"
#include "framework/token_reader.h"
#include "graphics/first_person_display.h"

namespace {

// Reads a data set's display settings one keyword at a time and passes each value to the display's
// setters, which refuse what they cannot accept. Border lines and number pairs go through small
// parsers over the rest of the line. The first refusal ends the load, so settings taken from
// earlier lines stay in force. Depth and size are refused once the display is initialised, so a
// file that holds them has to be read before Init.
bool BorderLine(CMVDisplay* display, CLineCursor& c) {
  const std::string word = c.Word();
  int id = 0;
  std::uint8_t mode = 0;
  if (word == "NONE") {
    mode = kFPBorderNone;
  } else if (word == "FRAME" || word == "TILE") {
    if (!c.IntWord(&id)) return false;
    mode = word == "FRAME" ? kFPBorderFrame : kFPBorderTile;
  } else if (ParseIntWord(word, &id)) {
    // A bare number is short for a frame border: "12" acts like "FRAME 12".
    mode = kFPBorderFrame;
  } else {
    return false;
  }
  // Checked before the cast to 16 bits, where 65536 would otherwise turn into 0.
  if (id < 0 || id > 0xffff) return false;
  // Id 0 means no border, so "FRAME 0", "TILE 0" and "0" all act like "NONE".
  if (mode != kFPBorderNone && id == 0) mode = kFPBorderNone;
  return display->SetBorder(mode, static_cast<std::uint16_t>(id)) != 0;
}

bool PairLine(CLineCursor& c, int* a, int* b) { return c.IntWord(a) && c.IntWord(b); }

}  // namespace

int LoadCVMDisplayConfig(CMVDisplay* display, int dataSet) {
  if (!display || dataSet == 0) {
    PrintMessage("ERROR (LoadCVMDisplayConfig): Failed");
    return 0;
  }
  char path[64];
  std::snprintf(path, sizeof(path), "DATA%d/%s", dataSet, kVConfigFileName);
  CDataFileReader reader;
  if (!reader.Open(path)) return 0;
  for (;;) {
    const char* token = reader.NextToken();
    if (!token) break;
    const std::string keyword = token;
    // Stays true for a keyword that matches no branch, so an unknown line is skipped without an
    // error.
    bool ok = true;
    if (keyword == "ROWS:") {
      std::int32_t n = 0;
      ok = reader.ReadInt(&n) && display->SetDepth(n);
    } else if (keyword == "BORDER:" || keyword == "SIZE:" || keyword == "ROFFSET:" || keyword == "SIDE:") {
      const char* text = reader.ReadRestOfLine();
      const std::string rest = text ? text : "";
      CLineCursor c(rest.c_str(), kSetFileLine);
      int a = 0, b = 0;
      if (keyword == "BORDER:") {
        ok = BorderLine(display, c);
      } else if (!PairLine(c, &a, &b)) {
        ok = false;
      } else if (keyword == "SIZE:") {
        ok = display->SetTargetSize(a, b);
      } else if (keyword == "ROFFSET:") {
        ok = display->SetRenderOffset(a, b);
      } else {
        ok = display->SetSideOffset(a, b);
      }
    }
    if (!ok) {
      PrintMessage("ERROR (LoadCVMDisplayConfig): Failed");
      return 0;
    }
    reader.SkipLine();
  }
  return 1;
}
