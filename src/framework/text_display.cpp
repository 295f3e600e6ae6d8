// The text display's ring of lines, cursor and margin, and every writing, erasing and redrawing step.
#include "framework/text_display.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "framework/console.h"

namespace {

// A wrapped line breaks at a blank only this far back from the right edge; a longer word is cut at the edge.
constexpr int kWrapLookBack = 24;

}  // namespace

CTextDisplay::CTextDisplay() = default;

// Without an installed platform there is nothing to call, so the caret and font calls are skipped.
// Only a font held in font is deleted; 0 there means DrawFont falls back to the stock font.
CTextDisplay::~CTextDisplay() {
  if (!plat::IsInstalled()) return;
  DestroyCaret();
  if (font) plat::Get().DeleteFont(font);
}

plat::FontHandle CTextDisplay::DrawFont() const { return font ? font : plat::Get().StockFont(stockFont); }

plat::Color CTextDisplay::TextColor() const { return plat::MakeColor(textColor[0], textColor[1], textColor[2]); }

plat::Color CTextDisplay::BackColor() const { return plat::MakeColor(backColor[0], backColor[1], backColor[2]); }

// Only works out the pixel position from the cursor cell; MoveCaret then has to follow. PutText
// draws new text at caretX and caretY, so any change of cursorColumn or cursorRow must come
// through here before the next write.
void CTextDisplay::PlaceCaret() {
  caretX = static_cast<std::int16_t>(originX + cursorColumn * charWidth);
  caretY = static_cast<std::int16_t>(originY + cursorRow * charHeight);
}

// Errors about the display itself go on the display when it can hold them, else to the console.
int CTextDisplay::PrintOwnError(const char* text) {
  if (!ring.empty()) return WriteWrapped(text, 1);
  return PrintMessage("%s", text);
}

int CTextDisplay::SetWindow(plat::WindowHandle w, int x, int y) {
  window = w;
  originX = static_cast<std::int16_t>(x);
  originY = static_cast<std::int16_t>(y);
  caretX = originX;
  caretY = originY;
  return 1;
}

// A zero leaves that dimension as it is. The ring is not reshaped here although columns is its
// line stride, so InitBuffer must follow a change of width.
int CTextDisplay::SetMaxSize(int c, int r) {
  if (c) columns = maxColumns = static_cast<std::int16_t>(c);
  if (r) rows = maxRows = static_cast<std::int16_t>(r);
  return 1;
}

// Needs the size from SetMaxSize first. It gives the ring blank contents but leaves the cursor,
// currentLine and wrapped alone; Clear resets those.
int CTextDisplay::InitBuffer(int lines) {
  if (columns <= 0 || rows <= 0) {
    PrintOwnError("ERROR (InitBuffer): Invalid display size 0");
    return 0;
  }
  if (lines <= 0) {
    char text[96];
    std::snprintf(text, sizeof(text), "ERROR (InitBuffer): Invalid buffer size %d", lines);
    PrintOwnError(text);
    return 0;
  }
  // Every visible row needs a line of its own.
  if (lines < rows) lines = rows;
  std::size_t size = static_cast<std::size_t>(lines) * static_cast<std::size_t>(columns);
  // The line count is cut to what fits, as long as that still covers the screen: 1000 lines of 80
  // columns make 80000 cells, so fit is 32767 / 80 = 409 lines, or 32720 cells.
  if (size > kMaxRingSize) {
    int fit = static_cast<int>(kMaxRingSize / static_cast<std::size_t>(columns));
    if (fit < rows) {
      PrintOwnError("ERROR (InitBuffer): Display size too large");
      return 0;
    }
    char text[128];
    std::snprintf(text, sizeof(text), "WARNING (InitBuffer): Buffer of %d lines too large, cut to %d lines", lines,
                  fit);
    PrintMessage("%s", text);
    lines = fit;
    size = static_cast<std::size_t>(lines) * static_cast<std::size_t>(columns);
  }
  try {
    ring.assign(size, ' ');
  } catch (const std::bad_alloc&) {
    // An empty ring is what the writing and drawing methods test for, so after a failed allocation
    // they refuse or do nothing.
    ring.clear();
    return 0;
  }
  // The marks share the ring's indexing, so a buffer made for the former shape cannot stay;
  // DrawRingRow draws plainly while it is empty.
  attributes.clear();
  linesUsed = 1;
  ringSize = static_cast<std::int16_t>(size);
  ringLines = static_cast<std::int16_t>(lines);
  return 1;
}

// Resets text, cursor, margin, marks and automatic pause, but not the colours or the keepers of
// the screen size. The result is Redraw's, so it is 0 when there is no ring.
int CTextDisplay::Clear() {
  currentLine = bottomLine = cursorColumn = cursorRow = 0;
  wrapped = keepLine = 0;
  linesUsed = 1;
  historyMark = 0;
  std::fill(ring.begin(), ring.end(), ' ');
  caretX = originX;
  caretY = originY;
  MoveCaret();
  if (scrollOffset) {
    scrollOffset = 0;
    ShowCaret();
  }
  leftMargin = 0;
  attributesOn = 0;
  std::fill(attributes.begin(), attributes.end(), 0);
  pauseMode = kPauseOff;
  pauseLines = 0;
  pauseCount = 0;
  return Redraw();
}

// The mark of a cell lies at the same index as its character, line * columns + column, so one line
// number finds both.
int CTextDisplay::DrawRingRow(int line, int row, bool withAttributes) {
  int y = originY + row * charHeight;
  if (withAttributes && attributesOn && !attributes.empty()) {
    return TextOutRowAttributes(RingLine(line), attributes.data() + static_cast<std::size_t>(line) * columns, originX,
                                y, columns);
  }
  return TextOutRow(RingLine(line), originX, y);
}

int CTextDisplay::DrawCurrentRow() {
  HideCaret();
  int ok = DrawRingRow(currentLine, cursorRow, false);
  ShowCaret();
  return ok;
}

int CTextDisplay::Redraw() {
  if (ring.empty() || ringLines <= 0) return 0;
  HideCaret();
  // Marks swap colours in reading order, so the rows start from the unswapped colours; what is in force for
  // the next write is put back afterwards.
  std::uint8_t liveText[3], liveBack[3];
  std::memcpy(liveText, textColor, 3);
  std::memcpy(liveBack, backColor, 3);
  std::uint8_t liveSwapped = colorsSwapped_;
  if (colorsSwapped_) ApplyAttribute(1);

  int first = bottomLine - rows + 1;
  if (first < 0) first = wrapped ? first + ringLines : 0;
  if (first < 0 || first >= ringLines) first = 0;
  int ok = 1;
  int line = first;
  for (int row = 0; row < rows; ++row) {
    if (!DrawRingRow(line, row, true)) ok = 0;
    line = line + 1 >= ringLines ? 0 : line + 1;
  }

  std::memcpy(textColor, liveText, 3);
  std::memcpy(backColor, liveBack, 3);
  colorsSwapped_ = liveSwapped;
  ShowCaret();
  return ok;
}

// Paints blanks over the window only; the ring keeps its text, so a Redraw brings it back.
int CTextDisplay::BlankScreen() {
  if (columns <= 0) return 0;
  std::string blanks(static_cast<std::size_t>(columns), ' ');
  HideCaret();
  int ok = 1;
  for (int row = 0; row < rows; ++row) {
    if (!TextOutRun(blanks.c_str(), originX, originY + row * charHeight, columns)) ok = 0;
  }
  ShowCaret();
  return ok;
}

// With no window this fails, yet PutText has stored its text in the ring by then, so a 0 from a
// writer does not mean the text was lost.
int CTextDisplay::TextOutRun(const char* text, int x, int y, int count) {
  if (!window) return 0;
  return plat::Get().TextOut(window, DrawFont(), x, y, text, count, TextColor(), BackColor()) ? 1 : 0;
}

int CTextDisplay::TextOutRow(const char* text, int x, int y) { return TextOutRun(text, x, y, columns); }

// The step that all the Write methods end in: it stores one piece on the current line, draws it
// and moves the cursor. It does not wrap; whatever passes the right edge is dropped, so callers
// break long text first.
int CTextDisplay::PutText(const char* text, int lineEnd, int length) {
  if (ring.empty()) return 0;
  int ok = 1;
  bool fullRedraw = false;
  // New text belongs to the live view, so a scrolled display returns there first and then needs
  // every row drawn.
  if (scrollOffset) {
    EndScrollBack();
    fullRedraw = true;
  }
  // Never past the end of the line, whatever the caller asked for.
  int space = std::max(0, columns - cursorColumn);
  if (!text || length < 0) length = 0;
  if (length > space) length = space;
  // The cursor may stand at columns after a full line without a line end. Then space is 0 and this
  // points just past the line, which is harmless as nothing is copied.
  char* at = ring.data() + static_cast<std::size_t>(currentLine) * columns + std::min<int>(cursorColumn, columns);
  if (length > 0) std::memcpy(at, text, static_cast<std::size_t>(length));

  // Ending a line on the last row moves all the text up by one, so drawing the new piece alone
  // would not do.
  if (lineEnd && cursorRow >= rows - 1) {
    fullRedraw = true;
  } else if (!fullRedraw && length > 0) {
    HideCaret();
    if (!TextOutRun(at, caretX, caretY, length)) ok = 0;
    ShowCaret();
  }

  if (lineEnd) {
    cursorColumn = leftMargin;
    // On the last row the cursor stays where it is and the text scrolls beneath it; currentLine
    // advances in either case.
    if (cursorRow < rows - 1) ++cursorRow;
    PlaceCaret();
    MoveCaret();
    if (++currentLine >= ringLines) {
      currentLine = 0;
      wrapped = 1;
    }
    bottomLine = currentLine;
    if (linesUsed < ringLines) ++linesUsed;
    // Once the ring has wrapped, the line just entered still holds the oldest text and must be
    // blanked before it shows at the bottom. keepLine leaves that text in place.
    if (wrapped && !keepLine) {
      std::size_t start = static_cast<std::size_t>(currentLine) * columns;
      std::fill_n(ring.begin() + static_cast<std::ptrdiff_t>(start), columns, ' ');
      // A reused line must not keep the marks of the text it held.
      if (!attributes.empty()) std::fill_n(attributes.begin() + static_cast<std::ptrdiff_t>(start), columns, 0);
    }
  } else {
    cursorColumn = static_cast<std::int16_t>(cursorColumn + length);
    PlaceCaret();
    MoveCaret();
  }

  // Drawn only now because Redraw works from bottomLine, which the line end above has just moved.
  if (fullRedraw && !Redraw()) ok = 0;
  return ok;
}

int CTextDisplay::PutTextClipped(const char* text, int lineEnd, int length) {
  int space = std::max(0, columns - cursorColumn);
  return PutText(text, lineEnd, std::min(length, space));
}

// Cuts the text into pieces that each end a line, then puts the rest with the caller's lineEnd. A
// length of 0 means the whole text up to its NUL. CheckAutoPause follows each piece, so a pause
// can fall in the middle of a long text.
int CTextDisplay::WriteBroken(const char* text, int lineEnd, int length, bool wordWrap) {
  if (!text) return 1;
  if (length == 0) length = static_cast<int>(std::strlen(text));
  if (length < 0) length = 0;
  int ok = 1;
  for (;;) {
    int space = std::max(0, columns - cursorColumn);
    // Measured from where the cursor stands now, so a rest never exceeds the line it is put on.
    int total = cursorColumn + length;
    // Only a rest that leaves at least one free column gets past here. Text that exactly fills the
    // line is put as a piece with a line end, so the cursor does not wait beyond the edge.
    if (total < columns || length < space) break;
    int piece = space;
    if (wordWrap && total > columns) {
      int look = std::min(space, kWrapLookBack);
      // The blank stays at the end of the upper line. With 80 columns, the cursor at 0 and 100
      // characters, cells 79 down to 56 are searched: a blank at 70 gives a piece of 71 and a rest
      // of 29, a last blank at 50 gives a cut at 80.
      for (int i = piece - 1; i >= piece - look; --i) {
        if (text[i] == ' ') {
          piece = i + 1;
          break;
        }
      }
    }
    if (!PutText(text, 1, piece)) ok = 0;
    CheckAutoPause(1);
    text += piece;
    length -= piece;
  }
  if (!PutText(text, lineEnd, length)) ok = 0;
  CheckAutoPause(lineEnd);
  return ok;
}

int CTextDisplay::WriteWrapped(const char* text, int lineEnd, int length) {
  return WriteBroken(text, lineEnd, length, true);
}

int CTextDisplay::WriteHardWrapped(const char* text, int lineEnd, int length) {
  return WriteBroken(text, lineEnd, length, false);
}

// Each newline ends a line and the text after the last one leaves its line open, so "a\n" puts the
// cursor at the start of a fresh line.
int CTextDisplay::WriteLines(const char* text) {
  if (!text) return 1;
  int ok = 1;
  const char* start = text;
  for (const char* nl = std::strchr(start, '\n'); nl; nl = std::strchr(start, '\n')) {
    // The copy gives each piece its own NUL. An empty line has length 0, which WriteWrapped takes
    // as "measure the text", so passing a pointer into the whole text would write everything that
    // follows.
    std::string piece(start, static_cast<std::size_t>(nl - start));
    if (!WriteWrapped(piece.c_str(), 1)) ok = 0;
    start = nl + 1;
  }
  if (!WriteWrapped(start, 0)) ok = 0;
  return ok;
}

int CTextDisplay::NewLine() {
  if (!PutText("", 1, 0)) return 0;
  CheckAutoPause(1);
  return 1;
}

// Going through the wrapping writer means a character put in the last column also ends the line. A
// newline gets no special treatment and is stored like any other character.
int CTextDisplay::WriteChar(char c) {
  char text[2] = {c, '\0'};
  return WriteWrapped(text, 0, 1);
}

// Cuts at the right edge instead of wrapping, and does not call CheckAutoPause.
int CTextDisplay::WriteClipped(const char* text, int lineEnd, int length) {
  if (!text) return 1;
  if (length == 0) length = static_cast<int>(std::strlen(text));
  return PutTextClipped(text, lineEnd, length);
}

int CTextDisplay::GetAlignedColumn(float fraction, const char* text) const {
  int length = text ? static_cast<int>(std::strlen(text)) : 0;
  return static_cast<int>(static_cast<float>(columns - length) * fraction);
}

int CTextDisplay::WriteAligned(float fraction, const char* text, int lineEnd) {
  if (!text) text = "";
  int column = std::max(0, GetAlignedColumn(fraction, text));
  if (!SetColumn(column)) return 0;
  return PutTextClipped(text, lineEnd, static_cast<int>(std::strlen(text)));
}

int CTextDisplay::WriteAlignedMargin(float fraction, const char* text, int lineEnd) {
  if (!text) text = "";
  int column = std::max(0, GetAlignedColumn(fraction, text));
  if (!SetColumn(column)) return 0;
  // Set before the text is put, so that a line end brings the cursor back to this same column.
  leftMargin = static_cast<std::int16_t>(column);
  return PutTextClipped(text, lineEnd, static_cast<int>(std::strlen(text)));
}

int CTextDisplay::WriteAlignedWrapped(float fraction, const char* text, int lineEnd) {
  if (!text) text = "";
  int length = static_cast<int>(std::strlen(text));
  float column = static_cast<float>(columns - length) * fraction;
  // A negative column means the text is longer than the line; it is then wrapped from wherever the
  // cursor stands, without alignment.
  if (column < 0) return WriteWrapped(text, lineEnd, length);
  if (!SetColumn(static_cast<int>(column))) return 0;
  return PutText(text, lineEnd, length);
}

// Called before the ring is edited. A result of 1 means the view was scrolled back, so the caller
// must redraw every row and not just its own.
int CTextDisplay::BeginEdit() {
  if (!scrollOffset) return 0;
  EndScrollBack();
  return 1;
}

// Stays on the current line and stops at the margin, or where it stands if the cursor is already
// left of it. The cell under the cursor is blanked too: cursor 10, margin 5 and n 8 blank cells 5
// to 10 and leave the cursor at 5.
int CTextDisplay::EraseLeft(int n) {
  if (ring.empty()) return 0;
  bool fullRedraw = BeginEdit();
  if (n < 0) n = 0;
  int newColumn = std::max<int>(cursorColumn - n, std::min(leftMargin, cursorColumn));
  // The cursor may stand just past the last column after a full clipped write.
  int last = std::min<int>(cursorColumn, columns - 1);
  char* line = ring.data() + static_cast<std::size_t>(currentLine) * columns;
  for (int i = newColumn; i <= last; ++i) line[i] = ' ';
  int ok = fullRedraw ? Redraw() : DrawCurrentRow();
  cursorColumn = static_cast<std::int16_t>(newColumn);
  PlaceCaret();
  MoveCaret();
  return ok;
}

// Goes back n characters, across line starts if need be; with keep set only the cursor moves and
// the text stays. With 80 columns, margin 0, cursor 3 and n 5, cells 0 to 2 go, then 78 and 79 of
// the line before, and the cursor ends at 78.
int CTextDisplay::DeleteBack(int n, int keep) {
  if (n <= 0) return 1;
  if (ring.empty()) return 0;
  bool fullRedraw = BeginEdit();
  bool firstLine = true;
  int remaining = n;
  int target = cursorColumn;
  for (;;) {
    target = cursorColumn - remaining;
    int rest = 0;
    if (target < leftMargin) {
      rest = remaining - (cursorColumn - leftMargin);
      target = leftMargin;
    }
    if (!keep) {
      // On the first line the text from the cursor onwards is kept; lines reached by stepping back
      // are blanked to their right edge.
      int end = firstLine ? std::min<int>(cursorColumn, columns) : columns;
      char* line = ring.data() + static_cast<std::size_t>(currentLine) * columns;
      for (int i = std::max(0, target); i < end; ++i) line[i] = ' ';
    }
    if (rest <= 0) break;
    // Before the first line of a ring that has not wrapped there is nothing to go back to.
    if (!wrapped && currentLine == 0) break;
    currentLine = static_cast<std::int16_t>(currentLine == 0 ? ringLines - 1 : currentLine - 1);
    bottomLine = currentLine;
    if (!wrapped && linesUsed > 1) --linesUsed;
    cursorColumn = static_cast<std::int16_t>(columns - 1);
    // The cursor climbs only when the used lines no longer fill the screen. With 25 rows, going
    // from 40 used lines to 39 keeps it on the last row and the text moves down instead.
    if (linesUsed < rows && cursorRow > 0) --cursorRow;
    fullRedraw = true;
    firstLine = false;
    // Stepping onto the previous line's last column uses up one character.
    remaining = rest - 1;
  }
  int ok = fullRedraw ? Redraw() : DrawCurrentRow();
  cursorColumn = static_cast<std::int16_t>(target);
  PlaceCaret();
  MoveCaret();
  return ok;
}

// Treats the ring as one run of cells, going on from line to line and from its end to its start.
// Neither the cursor nor the window changes; RedrawFromCursor shows the result.
int CTextDisplay::BlankAtCursor(int n) {
  if (n <= 0 || ring.empty()) return 1;
  std::size_t end = static_cast<std::size_t>(ringLines) * columns;
  std::size_t pos = static_cast<std::size_t>(currentLine) * columns + cursorColumn;
  for (int i = 0; i < n; ++i) ring[(pos + i) % end] = ' ';
  return 1;
}

// Runs through the ring as BlankAtCursor does. It does not stop at a NUL, so text must hold at
// least n characters.
int CTextDisplay::StoreAtCursor(const char* text, int n) {
  if (!text || n <= 0 || ring.empty()) return 1;
  std::size_t end = static_cast<std::size_t>(ringLines) * columns;
  std::size_t pos = static_cast<std::size_t>(currentLine) * columns + cursorColumn;
  for (int i = 0; i < n; ++i) ring[(pos + i) % end] = text[i];
  return 1;
}

// Draws whole rows; n only settles how many. With 80 columns, cursor 70, margin 0 and n 15, the
// first row accounts for 10 and the remaining 5 call for a second. Rows below the screen are left
// out.
int CTextDisplay::RedrawFromCursor(int n) {
  if (n <= 0) return 1;
  if (ring.empty()) return 0;
  if (BeginEdit()) return Redraw();
  HideCaret();
  int ok = 1;
  int line = currentLine, row = cursorRow, start = cursorColumn;
  while (n > 0 && row < rows) {
    if (!DrawRingRow(line, row, false)) ok = 0;
    n -= std::max(0, columns - start);
    line = line + 1 >= ringLines ? 0 : line + 1;
    start = leftMargin;
    ++row;
  }
  ShowCaret();
  return ok;
}

void CTextDisplay::SetKeepLine(int flag) { keepLine = flag ? 1 : 0; }

// Takes a ring line, not a screen row, and makes it the last one in use.
int CTextDisplay::SetLine(int i) {
  if (i < 0 || i >= ringLines) return 0;
  if (i == currentLine) return 1;
  int former = currentLine;
  cursorRow = static_cast<std::int16_t>(std::min(i, rows - 1));
  PlaceCaret();
  // Must come before linesUsed is cut to i + 1, or the furthest extent reached so far would be
  // lost.
  historyMark = std::max(historyMark, linesUsed);
  currentLine = bottomLine = static_cast<std::int16_t>(i);
  linesUsed = static_cast<std::int16_t>(i + 1);
  if ((i >= rows || former >= rows) && !Redraw()) return 0;
  MoveCaret();
  return 1;
}

int CTextDisplay::SetRow(int row) {
  if (row < 0 || row >= rows) return 0;
  cursorRow = static_cast<std::int16_t>(row);
  currentLine = static_cast<std::int16_t>(row);
  linesUsed = static_cast<std::int16_t>(row + 1);
  PlaceCaret();
  MoveCaret();
  return 1;
}

// With 25 rows, 5 reserved and fraction 0.5 this is row 10. A result equal to rows is refused by
// SetRow.
int CTextDisplay::SetRowFraction(float fraction, int reservedRows) {
  return SetRow(static_cast<int>(static_cast<float>(rows - reservedRows) * fraction));
}

// The margin is not a limit here: a column left of it is accepted.
int CTextDisplay::SetColumn(int column) {
  if (column < 0 || column >= columns) return 0;
  if (column != cursorColumn) {
    cursorColumn = static_cast<std::int16_t>(column);
    PlaceCaret();
    MoveCaret();
  }
  return 1;
}

// Both steps run even if the first fails, so the column can change although the result is 0.
int CTextDisplay::SetLineColumn(int line, int column) {
  int a = SetLine(line);
  int b = SetColumn(column);
  return a && b;
}

// Also moves the cursor. SetColumn's range check keeps the margin below columns, so a new line has
// room for at least one character.
int CTextDisplay::SetMargin(int column) {
  if (!SetColumn(column)) return 0;
  leftMargin = static_cast<std::int16_t>(column);
  return 1;
}

int CTextDisplay::SetMarginForText(float fraction, const char* text) {
  return SetMargin(std::max(0, GetAlignedColumn(fraction, text)));
}

int CTextDisplay::SetMarginFraction(float fraction) {
  return SetMargin(static_cast<int>(static_cast<float>(columns) * fraction));
}

// Either pointer may be null. The line is a ring line, not a screen row, and the column can equal
// columns after a full line was put without a line end.
void CTextDisplay::GetCursor(std::int16_t* line, std::int16_t* column) const {
  if (line) *line = currentLine;
  if (column) *column = cursorColumn;
}
