// The scrolling text display: a ring of lines drawn in fixed cells, with caret, word wrap, scroll-back,
// character attributes and the automatic pause.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

// A font choice: a stock font, or a face created at a height and weight.
struct CFontDef {
  std::uint8_t stockFont = 0;
  // A std::malloc'd copy in the configuration's record, which owns it; presets and working copies only
  // point at text they do not own.
  const char* faceName = nullptr;
  std::uint8_t height = 0;
  std::uint16_t weight = 0;
  std::uint8_t flags = 0;
};

// CFontDef flags.
inline constexpr std::uint8_t kFontWidthFromBlank = 1;
inline constexpr std::uint8_t kFontAcceptProportional = 2;

void InitFontDef(CFontDef* record);
// Frees the face name and the record (allocated with new); null does nothing.
void FreeFontDef(CFontDef* record);
struct CFontDefDeleter {
  void operator()(CFontDef* record) const { FreeFontDef(record); }
};

class CTextDisplay;
using TextDisplayPauseCallback = int (*)(CTextDisplay* display);

// The ring's lines x columns must stay a signed 16-bit count.
inline constexpr std::size_t kMaxRingSize = 32767;

// Pause modes.
inline constexpr std::uint8_t kPauseOff = 0;
inline constexpr std::uint8_t kPauseOn = 1;
inline constexpr std::uint8_t kPauseSuspended = 2;

class CTextDisplay {
 public:
  CTextDisplay();
  ~CTextDisplay();
  CTextDisplay(const CTextDisplay&) = delete;
  CTextDisplay& operator=(const CTextDisplay&) = delete;

  // --- Set-up and the ring ---
  int SetWindow(plat::WindowHandle window, int x, int y);
  int SetMaxSize(int columns, int rows);
  int InitBuffer(int lines);
  int Clear();
  int Redraw();
  int BlankScreen();

  // --- Writing ---
  int PutText(const char* text, int lineEnd, int length);
  int PutTextClipped(const char* text, int lineEnd, int length);
  int WriteWrapped(const char* text, int lineEnd, int length = 0);
  int WriteHardWrapped(const char* text, int lineEnd, int length = 0);
  int WriteLines(const char* text);
  int NewLine();
  int WriteChar(char c);
  int WriteClipped(const char* text, int lineEnd, int length = 0);
  int WriteAligned(float fraction, const char* text, int lineEnd);
  int WriteAlignedMargin(float fraction, const char* text, int lineEnd);
  int WriteAlignedWrapped(float fraction, const char* text, int lineEnd);
  int EraseLeft(int n);
  int DeleteBack(int n, int keep = 0);
  int BlankAtCursor(int n);
  int StoreAtCursor(const char* text, int n);
  int RedrawFromCursor(int n);
  int TextOutRun(const char* text, int x, int y, int count);
  int TextOutRow(const char* text, int x, int y);

  // --- Cursor and margin ---
  void SetKeepLine(int flag);
  int SetLine(int line);
  int SetRow(int row);
  int SetRowFraction(float fraction, int reservedRows);
  int SetColumn(int column);
  int SetLineColumn(int line, int column);
  int SetMargin(int column);
  int SetMarginForText(float fraction, const char* text);
  int SetMarginFraction(float fraction);

  // --- Fonts ---
  static CFontDef* GetFontPreset(CFontDef* record, int preset);
  int SetFont(CFontDef* record, std::uint8_t scale, int* attempts = nullptr);
  int SetFontFromConfig(const CFontDef* record, std::uint8_t scale, int* attempts = nullptr);
  int SetFontPreset(int preset, std::uint8_t scale);
  int SetDefaultFont(std::uint8_t scale, int* attempts = nullptr);

  // --- Caret ---
  int CreateCaret();
  int DestroyCaret();
  int HideCaret();
  int ShowCaret();
  int MoveCaret();
  int SetCaretOrBlankFlag(int flag);

  // --- Placement and size ---
  int SetOrigin(int x, int y);
  int Resize(int columns, int rows);
  int AutoTextSize(int maxWidth, int maxHeight);
  int GetCharSize(int* width, int* height) const;
  void GetCursor(std::int16_t* line, std::int16_t* column) const;
  int GetLine() const { return currentLine; }
  int GetAlignedColumn(float fraction, const char* text) const;
  int GetMargin() const { return leftMargin; }

  // --- Scroll-back ---
  int ScrollBack(int n);
  int ScrollBackPages(int n);
  int EndScrollBack();
  int ScrollToOldest();

  // --- Attributes ---
  int AllocAttributes();
  int SetAttribute(std::uint8_t value);
  int ApplyAttribute(std::uint8_t value);
  int StoreAttribute(std::uint8_t value);
  int TextOutRowAttributes(const char* text, const std::uint8_t* attrs, int x, int y, int count);

  // --- Automatic pause ---
  int SetPauseCallback(TextDisplayPauseCallback callback, int lines);
  int SetAutoPause(int flag);
  int GetAutoPause() const { return pauseMode; }
  int SetPauseLinesToRows();
  void ResetPauseCount();
  int IsJustPaused() const { return pauseMode == kPauseOn && pauseCount == 0; }
  void CountLine() { ++pauseCount; }
  int CheckAutoPause(int lineEnd);

  // The characters of ring line i (columns of them; not NUL-terminated).
  const char* RingLine(int i) const { return ring.data() + static_cast<std::size_t>(i) * columns; }

  plat::WindowHandle window = 0;
  std::uint8_t stockFont = 0;
  plat::FontHandle font = 0;
  std::uint8_t caretEnabled = 0;
  std::uint8_t textColor[3] = {255, 255, 255};
  std::uint8_t backColor[3] = {0, 0, 0};
  std::int16_t originX = 0, originY = 0;
  std::int16_t columns = 0, rows = 0;
  std::int16_t maxColumns = 0, maxRows = 0;
  std::int16_t caretX = 0, caretY = 0;
  std::int16_t cursorColumn = 0;
  std::int16_t cursorRow = 0;
  std::int16_t charWidth = 0, charHeight = 0;
  std::int16_t leftMargin = 0;
  std::vector<char> ring;
  std::int16_t ringSize = 0;
  std::int16_t ringLines = 0;
  std::int16_t linesUsed = 0;
  std::int16_t historyMark = 0;
  std::int16_t currentLine = 0;
  std::int16_t bottomLine = 0;
  std::uint8_t wrapped = 0;
  std::uint8_t keepLine = 0;
  std::int16_t scrollOffset = 0;
  std::uint8_t attributesOn = 0;
  std::vector<std::uint8_t> attributes;  // empty: no attribute buffer
  TextDisplayPauseCallback pauseCallback = nullptr;
  std::uint8_t pauseMode = kPauseOff;
  std::uint8_t pauseLines = 0;
  std::uint8_t pauseCount = 0;

 private:
  plat::FontHandle DrawFont() const;
  plat::Color TextColor() const;
  plat::Color BackColor() const;
  void PlaceCaret();
  int DrawRingRow(int line, int row, bool withAttributes);
  int DrawCurrentRow();
  int WriteBroken(const char* text, int lineEnd, int length, bool wordWrap);
  int BeginEdit();
  int PrintOwnError(const char* text);

  // Odd while the colours stand swapped by attribute 1; Redraw starts from the unswapped colours.
  std::uint8_t colorsSwapped_ = 0;
  // Set while the pause callback (or its error line) runs, so its own output does not pause again.
  std::uint8_t inPause_ = 0;
};
