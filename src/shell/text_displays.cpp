// Creating the main and full-screen text displays of the user-interface object, and their one font.
#include <algorithm>
#include <cstdio>
#include <new>

#include "framework/console.h"
#include "shell/game_ui.h"

int CGameUI::InitTextDisplay(CTextDisplay* display, int x, int y, int columns, int rows, int lines) {
  if (!display) return 0;
  if (!display->SetWindow(GetMainWindow(), x, y)) return 0;
  if (!display->SetMaxSize(columns, rows)) return 0;
  // A ring from "main.cfg" that would not fit the display's 16-bit size is cut, with a warning.
  if (columns > 0 && lines > 0) {
    std::size_t size = static_cast<std::size_t>(lines) * static_cast<std::size_t>(columns);
    if (size > kMaxRingSize) {
      int fit = static_cast<int>(kMaxRingSize / static_cast<std::size_t>(columns));
      char text[160];
      std::snprintf(text, sizeof(text),
                    "WARNING (InitTextDisplay): Buffer of %d lines too large for %d columns, cut to %d lines", lines,
                    columns, fit);
      configWarnings.push_back(text);
      lines = fit;
    }
  }
  return display->InitBuffer(lines);
}

int CGameUI::SetTextDisplayFont(CTextDisplay* display, int fontSize) {
  if (!display) return 0;
  auto scale = static_cast<std::uint8_t>(std::clamp(fontSize, 0, 255));
  // Every display follows the preset the first one ended with.
  if (fontType) return display->SetFontPreset(fontType, scale);
  int attempts = 0;
  int ok = fontDef ? display->SetFontFromConfig(fontDef.get(), scale, &attempts)
                   : display->SetDefaultFont(scale, &attempts);
  if (ok) fontType = static_cast<std::uint8_t>(attempts);
  return ok;
}

int CGameUI::CreateMainTextDisplay() {
  mainText.reset(new (std::nothrow) CTextDisplay());
  if (!mainText) return 0;
  keyInput.reset(new (std::nothrow) CKeyInput(mainText.get()));
  if (!keyInput) return 0;
  if (!InitTextDisplay(mainText.get(), tdX, tdY, tdCols, tdRows, tdBufferLines)) return 0;
  SetTextDisplayFont(mainText.get(), tdFontSize);
  if (tdAuto) mainText->AutoTextSize(0, 0);
  // The pause interval is set once the layout is known.
  mainText->SetPauseCallback(PressAnyKeyPause, 0);
  mainText->SetCaretOrBlankFlag(1);
  mainText->CreateCaret();
  SetConsoleInput(keyInput.get());
  return 1;
}

int CGameUI::CreateFSTextDisplay() {
  fsText.reset(new (std::nothrow) CTextDisplay());
  if (!fsText) return 0;
  if (!InitTextDisplay(fsText.get(), 0, 0, fsCols, fsRows, fsBufferLines)) return 0;
  SetTextDisplayFont(fsText.get(), fsFontSize);
  fsText->AutoTextSize(0, 0);
  if (!fsText->AllocAttributes()) return 0;
  fsText->SetCaretOrBlankFlag(1);
  return 1;
}
