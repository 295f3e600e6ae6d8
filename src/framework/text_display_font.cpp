// The text display's look and place on the window: fonts, caret, origin and size, scroll-back and character attributes.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "framework/last_error.h"
#include "framework/text_display.h"
#include "framework/window.h"

namespace {

// Fits text to the window: a font is measured into a character cell, the window is divided into
// cells, and a ring of lines holds the characters. The other font setters lead to SetFont, whose
// charWidth and charHeight AutoTextSize needs before it can pass a column and row count to Resize.
// Scroll-back moves bottomLine round the ring and leaves currentLine alone, with scrollOffset
// telling how far the view is from the live text. The caret is hidden while that offset is not
// zero.
struct FontPreset {
  std::uint8_t stockFont;
  const char* faceName;
  std::uint8_t height;
  std::uint16_t weight;
  std::uint8_t flags;
};

// Preset 1 also stands for every number without a row of its own.
constexpr FontPreset kFontPresets[] = {
    {plat::kStockSystemFixedFont, "Fixedsys", 15, 0, 0},
    {0, "Courier New", 15, 700, kFontWidthFromBlank},
    {plat::kStockAnsiFixedFont, "Courier", 13, 700, kFontWidthFromBlank},
    {plat::kStockSystemFixedFont, "Fixedsys", 15, 0, kFontAcceptProportional},
};

// The search for a fixed-pitch font gives up (keeping what it has) after this many presets.
constexpr int kMaxFontAttempts = 8;

}  // namespace

void InitFontDef(CFontDef* record) {
  if (record) *record = CFontDef{};
}

// Takes only a record made with new whose face name came from malloc. One filled by GetFontPreset
// points at a constant name and must not come here.
void FreeFontDef(CFontDef* record) {
  if (!record) return;
  std::free(const_cast<char*>(record->faceName));
  delete record;
}

CFontDef* CTextDisplay::GetFontPreset(CFontDef* record, int preset) {
  if (!record) return record;
  // Numbers count from one: 3 gives row 2 (Courier, 13 high), while 0 or 9 gives row 0.
  int index = preset >= 2 && preset <= 4 ? preset - 1 : 0;
  const FontPreset& p = kFontPresets[index];
  record->stockFont = p.stockFont;
  record->faceName = p.faceName;
  record->height = p.height;
  record->weight = p.weight;
  record->flags = p.flags;
  return record;
}

// Returns 1 only once a font is in use. The caller's record is overwritten by each preset tried,
// and attempts receives the last preset number tried, or 0 if the record's own font settled the
// matter.
int CTextDisplay::SetFont(CFontDef* record, std::uint8_t scale, int* attempts) {
  if (!record || !window) return 0;
  if (scale == 0) scale = 1;
  plat::Platform& p = plat::Get();
  int tries = 0;
  if (!record->stockFont && !record->faceName) {
    tries = 1;
    GetFontPreset(record, 1);
  }
  int ok = 0;
  for (;;) {
    // A stock font comes in one size and weight, so a scale above 1 or a set weight needs a
    // created font. Preset 3 names a stock font but has weight 700, so it is created by face name.
    bool useStock = record->stockFont && scale == 1 && record->weight == 0;
    plat::FontHandle created = 0;
    plat::FontHandle candidate = 0;
    if (useStock) {
      candidate = p.StockFont(record->stockFont);
    } else {
      created = p.CreateFont(record->faceName, record->height * scale, record->weight);
      candidate = created;
    }
    // The display keeps drawing with its old font until a new one has been created and measured.
    plat::FontMetrics metrics;
    // A font that cannot be had or measured ends the search with 0 instead of moving to the next
    // preset.
    if (!candidate || !p.GetFontMetrics(candidate, &metrics)) {
      if (created) p.DeleteFont(created);
      break;
    }
    int width = metrics.maxCharWidth;
    if ((record->flags & kFontWidthFromBlank) && metrics.blankWidth) width = metrics.blankWidth;
    // Preset 4 accepts proportional fonts, so a search whose fonts can all be measured ends there
    // at the latest.
    if ((record->flags & kFontAcceptProportional) || metrics.fixedPitch || tries > kMaxFontAttempts) {
      // The member font holds created handles only. With a stock font created is 0, so the former
      // font is deleted and the member cleared, and a stock handle is never deleted here.
      if (font && font != created) p.DeleteFont(font);
      font = created;
      stockFont = useStock ? record->stockFont : 0;
      charWidth = static_cast<std::int16_t>(width);
      charHeight = static_cast<std::int16_t>(metrics.height);
      PlaceCaret();
      ok = 1;
      break;
    }
    if (created) p.DeleteFont(created);
    ++tries;
    GetFontPreset(record, tries);
  }
  if (attempts) *attempts = tries;
  return ok;
}

int CTextDisplay::SetFontFromConfig(const CFontDef* record, std::uint8_t scale, int* attempts) {
  if (!record) return 0;
  // The presets of the search overwrite the copy, never the configuration's record.
  CFontDef copy = *record;
  return SetFont(&copy, scale, attempts);
}

int CTextDisplay::SetFontPreset(int preset, std::uint8_t scale) {
  CFontDef record;
  GetFontPreset(&record, preset);
  return SetFont(&record, scale);
}

int CTextDisplay::SetDefaultFont(std::uint8_t scale, int* attempts) {
  CFontDef record;
  return SetFont(&record, scale, attempts);
}

int CTextDisplay::CreateCaret() {
  if (!caretEnabled) return 1;
  plat::Platform& p = plat::Get();
  if (!p.CreateCaret(window, charWidth, charHeight)) {
    SetLastErrorText("ERROR (CreateCaret): Could not create caret");
    return 0;
  }
  p.SetCaretPos(caretX, caretY);
  // In scroll-back the caret stays hidden; ScrollBack or EndScrollBack shows it on return to the
  // live text.
  if (!scrollOffset) p.ShowCaret(window);
  return 1;
}

// Destroying a caret that is not there is no failure: focus may be lost twice.
int CTextDisplay::DestroyCaret() {
  if (!caretEnabled) return 1;
  plat::Platform& p = plat::Get();
  p.HideCaret(window);
  p.DestroyCaret();
  return 1;
}

int CTextDisplay::HideCaret() {
  if (caretEnabled) plat::Get().HideCaret(window);
  return 1;
}

int CTextDisplay::ShowCaret() {
  if (caretEnabled) plat::Get().ShowCaret(window);
  return 1;
}

int CTextDisplay::MoveCaret() {
  if (caretEnabled) plat::Get().SetCaretPos(caretX, caretY);
  return 1;
}

// Changes the flag alone. Once it is 0, DestroyCaret and HideCaret return without reaching the
// platform, so an existing caret has to be destroyed first.
int CTextDisplay::SetCaretOrBlankFlag(int flag) {
  caretEnabled = flag ? 1 : 0;
  return 1;
}

int CTextDisplay::SetOrigin(int x, int y) {
  // Taken before the origin is overwritten, so the caret keeps its cell: moving x from 0 to 8
  // takes a caret at 24 to 32.
  int dx = x - originX, dy = y - originY;
  originX = static_cast<std::int16_t>(x);
  originY = static_cast<std::int16_t>(y);
  caretX = static_cast<std::int16_t>(caretX + dx);
  caretY = static_cast<std::int16_t>(caretY + dy);
  MoveCaret();
  return 1;
}

// A size of zero or less keeps the present one. The ring never loses lines; it gains some when r
// exceeds ringLines.
int CTextDisplay::Resize(int c, int r) {
  if (c <= 0) c = columns;
  if (r <= 0) r = rows;
  int lines = std::max<int>(ringLines, r);
  std::size_t need = static_cast<std::size_t>(c) * static_cast<std::size_t>(lines);
  if (need > kMaxRingSize) {
    PrintOwnError("ERROR (Resize): Display size too large");
    return 0;
  }
  if (need > static_cast<std::size_t>(std::max<int>(0, ringSize))) {
    std::vector<char> grown;
    std::vector<std::uint8_t> grownAttributes;
    try {
      // Both buffers are made before any member changes, so running out of memory leaves the
      // display as it was.
      grown.assign(need, ' ');
      if (!attributes.empty()) grownAttributes.assign(need, 0);
    } catch (const std::bad_alloc&) {
      return 0;
    }
    int keepLines = std::min<int>(ringLines, lines);
    int keepColumns = std::min<int>(columns, c);
    for (int i = 0; i < keepLines && keepColumns > 0; ++i) {
      std::size_t from = static_cast<std::size_t>(i) * columns, to = static_cast<std::size_t>(i) * c;
      std::memcpy(grown.data() + to, ring.data() + from, static_cast<std::size_t>(keepColumns));
      if (!grownAttributes.empty()) {
        std::memcpy(grownAttributes.data() + to, attributes.data() + from, static_cast<std::size_t>(keepColumns));
      }
    }
    ring.swap(grown);
    attributes.swap(grownAttributes);
    ringSize = static_cast<std::int16_t>(need);
  }
  ringLines = static_cast<std::int16_t>(lines);
  columns = static_cast<std::int16_t>(c);
  if (r != rows) {
    // Needs the old rows. With 30 lines used, going from 25 rows to 20 puts the cursor on row 19,
    // and going to 40 puts it on row 29.
    if (linesUsed > std::min<int>(rows, r)) cursorRow = static_cast<std::int16_t>(std::min<int>(linesUsed, r) - 1);
    rows = static_cast<std::int16_t>(r);
  }
  // A narrower display must not leave the cursor or the margin beyond its lines.
  if (cursorColumn > columns - 1) cursorColumn = static_cast<std::int16_t>(columns - 1);
  if (leftMargin > columns - 1) leftMargin = static_cast<std::int16_t>(columns - 1);
  if (cursorRow > rows - 1) cursorRow = static_cast<std::int16_t>(rows - 1);
  PlaceCaret();
  MoveCaret();
  return 1;
}

// A limit of 0 means none; a negative one is refused.
int CTextDisplay::AutoTextSize(int maxWidth, int maxHeight) {
  if (maxWidth < 0 || maxHeight < 0) return 0;
  int width = 0, height = 0;
  if (!window || !plat::Get().GetClientSize(window, &width, &height)) {
    PrintOwnError("ERROR (AutoTextSize): Could not get screen size");
    return 0;
  }
  if (maxWidth && maxWidth < width) width = maxWidth;
  if (maxHeight && maxHeight < height) height = maxHeight;
  if (!charWidth || !charHeight) {
    PrintOwnError("ERROR (AutoTextSize): Font size is 0");
    return 0;
  }
  // Only whole cells count: width 640, origin 4 and 8-pixel characters give 79 columns. A window
  // too small for one cell gives 0, which Resize takes as no change.
  int c = (width - originX) / charWidth;
  int r = (height - originY) / charHeight;
  if (maxColumns > 0) c = std::min<int>(c, maxColumns);
  if (maxRows > 0) r = std::min<int>(r, maxRows);
  return Resize(c, r);
}

int CTextDisplay::GetCharSize(int* width, int* height) const {
  if (width) *width = charWidth;
  if (height) *height = charHeight;
  return 1;
}

int CTextDisplay::ScrollBack(int n) {
  if (ring.empty() || ringLines <= 0) return 0;
  // At least a screenful, so lowest is never above 0 and the clamp's bounds stay in order. With
  // 100 lines used and 25 rows, lowest is -75; negative n goes towards older text.
  int span = std::max<int>(linesUsed, rows);
  int lowest = rows - span;
  int highest = std::max(0, historyMark - span);
  int offset = std::clamp(scrollOffset + n, lowest, highest);
  if (offset == scrollOffset) return 1;
  int former = scrollOffset;
  scrollOffset = static_cast<std::int16_t>(offset);
  if (!wrapped && bottomLine < rows - 1) bottomLine = static_cast<std::int16_t>(rows - 1);
  int bottom = (bottomLine + (offset - former)) % ringLines;
  if (bottom < 0) bottom += ringLines;
  bottomLine = static_cast<std::int16_t>(bottom);
  // Only leaving or reaching offset 0 touches the caret, so steps within the history do not hide
  // it again.
  if (former == 0) HideCaret();
  if (offset == 0) ShowCaret();
  return Redraw();
}

int CTextDisplay::ScrollBackPages(int n) { return ScrollBack(n * rows); }

// Resets the view without drawing; the caller must redraw.
int CTextDisplay::EndScrollBack() {
  bottomLine = currentLine;
  if (scrollOffset) {
    scrollOffset = 0;
    ShowCaret();
  }
  return 1;
}

int CTextDisplay::ScrollToOldest() {
  if (linesUsed < rows || ringLines <= 0) return 1;
  int former = scrollOffset;
  int bottom = (currentLine - (linesUsed - rows)) % ringLines;
  if (bottom < 0) bottom += ringLines;
  bottomLine = static_cast<std::int16_t>(bottom);
  scrollOffset = static_cast<std::int16_t>(rows - linesUsed);
  if (former == 0 && scrollOffset != 0) HideCaret();
  if (former != 0 && scrollOffset == 0) ShowCaret();
  return Redraw();
}

int CTextDisplay::AllocAttributes() {
  if (!attributes.empty()) return 1;
  if (ringSize <= 0) return 0;
  try {
    attributes.assign(static_cast<std::size_t>(ringSize), 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

int CTextDisplay::SetAttribute(std::uint8_t value) {
  if (attributes.empty()) return 0;
  attributesOn = 1;
  ApplyAttribute(value);
  return StoreAttribute(value);
}

// Value 1 is a toggle: a second one restores the colours, and colorsSwapped_ keeps track of which
// state holds.
int CTextDisplay::ApplyAttribute(std::uint8_t value) {
  if (value == 1) {
    for (int i = 0; i < 3; ++i) std::swap(textColor[i], backColor[i]);
    colorsSwapped_ ^= 1;
  }
  return 1;
}

int CTextDisplay::StoreAttribute(std::uint8_t value) {
  // Past the last column there is no character to mark.
  if (attributes.empty() || cursorColumn < 0 || cursorColumn >= columns) return 0;
  attributes[static_cast<std::size_t>(currentLine) * columns + cursorColumn] = value;
  return 1;
}

// A nonzero attribute marks a change that lasts until the next, even past the row's end, so the
// order in which rows are drawn matters. Attributes 0 0 1 0 1 give runs of 2, 2 and 1 characters.
// A failed run makes the result 0 but the rest is still drawn.
int CTextDisplay::TextOutRowAttributes(const char* text, const std::uint8_t* attrs, int x, int y, int count) {
  if (count <= 0) return 1;
  int ok = 1;
  int start = 0;
  for (int i = 0; i < count; ++i) {
    if (!attrs[i]) continue;
    // The run so far must go out before the colours change; the test on i skips an empty run when
    // the first character carries an attribute.
    if (i > start && !TextOutRun(text + start, x + start * charWidth, y, i - start)) ok = 0;
    ApplyAttribute(attrs[i]);
    start = i;
  }
  if (count > start && !TextOutRun(text + start, x + start * charWidth, y, count - start)) ok = 0;
  return ok;
}
