// The platform for real runs: SDL2 windows and events, SDL2_ttf text found through fontconfig, SDL audio.
#include "platform/sdl_platform.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/queued_platform.h"
#include "platform/sdl_platform_internal.h"

namespace plat {
namespace {

// Frames are shown at most this often; a wait wakes up to show one still pending.
constexpr std::uint64_t kFrameIntervalMs = 16;
// The caret's on and off phases.
constexpr std::uint64_t kCaretBlinkMs = 530;

// Stock handles sit below kFirstCreatedFont, and nextFont_ only counts up, so a created font can't
// take a stock handle.
constexpr FontHandle kStockFixedHandle = 1;
constexpr FontHandle kStockAnsiHandle = 2;
constexpr FontHandle kFirstCreatedFont = 100;
constexpr int kStockFixedHeight = 15;
constexpr int kStockAnsiHeight = 13;
// Used when a caller passes a height of zero or less, and as the opening size of a matched face
// before FitFontSize sets the real one.
constexpr int kDefaultFontHeight = 16;
// Weights from here up ask for a bold face; StockFont passes 0 and so gets a regular one.
constexpr int kBoldWeight = 700;
// The range of resolutions tried to bring a face to a pixel height.
constexpr int kMinFontDpi = 8;
constexpr int kMaxFontDpi = 2400;
// Tried when the caller names no face or when the named one can't be opened.
constexpr const char* kFallbackFace = "DejaVu Sans Mono";
constexpr const char* kStockFace = "monospace";

// Video drivers that show nothing: SDL falls back to the first one where no display can be reached.
constexpr const char* kInvisibleDrivers[] = {"offscreen", "dummy"};
// Why no window opened where SDL fell back to one of them unasked.
constexpr const char* kNoDisplayText =
    "ERROR (CreateWindow): No display was found; SDL_VIDEODRIVER=offscreen runs without one";

// Faces the text display's presets name: for them a fixed-pitch face is what the author meant.
constexpr const char* kFixedPitchFaces[] = {"Fixedsys", "Courier New", "Courier", kStockFace};

// One row of a table that VirtualKeyFromSdl searches from the top. Several positions may share a
// code, as left and right Shift do.
struct KeyRow {
  SDL_Scancode scancode;
  int virtualKey;
};

// Keys other than the layout's letters and digits, by position.
constexpr KeyRow kKeysByPosition[] = {
    {SDL_SCANCODE_BACKSPACE, VK_BACK},       {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_RETURN, VK_RETURN},        {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},         {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},        {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LALT, VK_MENU},            {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},          {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},        {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},         {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_END, VK_END},              {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_LEFT, VK_LEFT},            {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},          {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_INSERT, VK_INSERT},        {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0},         {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2},     {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4},     {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6},     {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8},     {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY}, {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_COMMA, VK_SEPARATOR},   {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_F1, VK_F1},                {SDL_SCANCODE_F2, VK_F2},
    {SDL_SCANCODE_F3, VK_F3},                {SDL_SCANCODE_F4, VK_F4},
    {SDL_SCANCODE_F5, VK_F5},                {SDL_SCANCODE_F6, VK_F6},
    {SDL_SCANCODE_F7, VK_F7},                {SDL_SCANCODE_F8, VK_F8},
    {SDL_SCANCODE_F9, VK_F9},                {SDL_SCANCODE_F10, VK_F10},
    {SDL_SCANCODE_F11, VK_F11},              {SDL_SCANCODE_F12, VK_F12},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},      {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA},      {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},    {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},          {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5},      {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
};

// The character a code-page-1252 byte stands for.
char32_t Cp1252CodePoint(unsigned char byte) {
  // The conversion goes through UTF-8, which is then decoded by hand. Three bytes are the longest
  // form needed, since no character of the code page lies above U+FFFF: the euro sign, E2 82 AC,
  // gives 0x2000 | 0x80 | 0x2C = 0x20AC.
  char c = static_cast<char>(byte);
  std::string utf8 = Cp1252ToUtf8(&c, 1);
  // The step through unsigned char keeps bytes from 0x80 up from being sign-extended into huge
  // code points.
  auto u = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[i])); };
  if (utf8.size() == 1) return u(0);
  if (utf8.size() == 2) return ((u(0) & 0x1F) << 6) | (u(1) & 0x3F);
  return ((u(0) & 0x0F) << 12) | ((u(1) & 0x3F) << 6) | (u(2) & 0x3F);
}

// Bytes 0x80 to 0x9F pass, because this code page puts characters such as the euro sign where
// Latin-1 has controls.
bool IsPrintableCp1252(unsigned char byte) { return byte >= 0x20 && byte != 0x7F; }

// Compares whole names without regard to case, so "COURIER NEW" matches but a longer name that
// merely contains it does not.
bool PrefersFixedPitch(const char* face) {
  for (const char* f : kFixedPitchFaces) {
    if (strcasecmp(face, f) == 0) return true;
  }
  return false;
}

// A coverage mask of one rendered character, 0-255 per pixel.
struct GlyphMask {
  // Rows run top-down with no padding, so pixel (x, y) is alpha[y * width + x]. A 0 x 0 mask means
  // there is nothing to draw.
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;
};

// Drawing goes into each window's framebuffer and only marks it dirty. CollectInput turns SDL
// events into queued messages and then presents the windows that are due, while WaitForTimer
// sleeps until the next timer, frame or caret blink. SDL, SDL_ttf and fontconfig are started on
// first use and shut down by the destructor.
class SdlPlatform : public QueuedPlatform {
 public:
  SdlPlatform() = default;
  ~SdlPlatform() override;

  bool GetScreenSize(int* width, int* height) override;
  bool GetMessage(Message* out) override;
  FontHandle StockFont(int id) override;
  FontHandle CreateFont(const char* face, int height, int weight) override;
  void DeleteFont(FontHandle font) override;
  bool GetFontMetrics(FontHandle font, FontMetrics* out) override;
  bool TextOut(WindowHandle window, FontHandle font, int x, int y, const char* text, int count, Color textColor,
               Color backColor) override;
  bool GetClipboardText(std::string* out) override;
  int MessageBox(const char* text, const char* caption) override;
  bool GetSystemErrorText(std::string* out) override;
  void Sleep(std::uint32_t ms) override;
  std::uint64_t MonotonicMs() override;
  LocalTime GetLocalTime() override;
  bool OpenAudio(const AudioFormat& format, AudioCallback callback, void* user) override;
  void CloseAudio() override;
  void LockAudio() override;
  void UnlockAudio() override;

 private:
  // What was last shown of the caret, so a blink or a move gets presented.
  struct CaretImage {
    // CaretFor leaves every field at its default when the caret is not to be seen, so two hidden
    // images compare equal wherever the caret stands, and moving a hidden caret causes no present.
    bool shown = false;
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const CaretImage&) const = default;
  };
  struct SdlWindow : Window {
    SDL_Window* sdl = nullptr;
    std::uint32_t sdlId = 0;
    // Set by drawing and resizing, cleared by Present. It starts true so that a new window is
    // shown even if nothing is drawn in it.
    bool dirty = true;
    std::uint64_t presentedAt = 0;
    CaretImage caretShown;
  };
  struct Font {
    // Owned by the entry in fonts_. Font has no destructor that closes it, so moving a Font is
    // harmless, but whoever drops an entry must call TTF_CloseFont first.
    TTF_Font* ttf = nullptr;
    FontMetrics metrics;
    // Filled by Glyph on first use, indexed by the character's byte. No value means not tried yet;
    // an empty mask means tried, with nothing to draw.
    std::array<std::optional<GlyphMask>, 256> glyphs;
  };

  // The downcast holds because MakeWindow creates every window of this platform as an SdlWindow.
  static SdlWindow& Native(Window& w) { return static_cast<SdlWindow&>(w); }
  static const SdlWindow& Native(const Window& w) { return static_cast<const SdlWindow&>(w); }
  std::unique_ptr<Window> MakeWindow(const char* title, bool fullScreen, int width, int height) override;
  void ReleaseWindow(Window& w) override;
  std::uint64_t CollectInput() override;
  bool WaitForTimer(Timer* next, std::uint64_t* now) override;
  void Drawn(Window& w, int x, int y, int width, int height, bool changed) override;
  void RestartCaretBlink() override;
  bool StartSdl();
  bool StartFonts();
  WindowHandle FindSdlWindow(std::uint32_t sdlId, bool orFirst) const;
  void Resize(WindowHandle handle, int width, int height);
  void ConvertEvent(const SDL_Event& event);
  void ConvertKey(const SDL_KeyboardEvent& key);
  void ConvertWindowEvent(const SDL_WindowEvent& event);
  void QueueInput(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);
  CaretImage CaretFor(WindowHandle handle, std::uint64_t now) const;
  bool NeedsPresent(WindowHandle handle, const SdlWindow& w, std::uint64_t now) const;
  void PresentDue(std::uint64_t now);
  void Present(WindowHandle handle, SdlWindow& w, std::uint64_t now);
  std::uint64_t NextWake(std::uint64_t now) const;
  bool OpenFont(const char* face, int height, int weight, Font* out);
  TTF_Font* OpenMatchingFont(const char* face, bool fixedPitch, bool bold, bool* synthesizeBold);
  static void FitFontSize(TTF_Font* font, int height);
  static FontMetrics Measure(TTF_Font* font);
  const GlyphMask& Glyph(Font& font, unsigned char byte);

  bool sdlStarted_ = false;
  // Remembers a failed start so that later calls give up at once instead of running SDL_Init
  // again.
  bool sdlFailed_ = false;
  bool ttfStarted_ = false;
  bool fontconfigUsed_ = false;
  // Modifiers as of the latest key event converted, so typed text is judged in event order.
  std::uint16_t eventModifiers_ = 0;
  std::map<FontHandle, Font> fonts_;
  FontHandle nextFont_ = kFirstCreatedFont;
  // When the caret's current on phase began.
  std::uint64_t caretPhaseStart_ = 0;
  // 0 means no device is open; SDL never gives out 0 as a valid device.
  SDL_AudioDeviceID audio_ = 0;
  // Kept apart from sdlStarted_ because sound can be started without video; either flag makes the
  // destructor call SDL_Quit.
  bool audioStarted_ = false;
};

// The order matters: the audio device closes first so its callback stops, then windows and fonts
// go while their libraries are still up, and SDL_Quit comes last. The windows must be released
// here, because a virtual call made from the base destructor would no longer reach this class's
// ReleaseWindow.
SdlPlatform::~SdlPlatform() {
  CloseAudio();
  for (auto& [handle, w] : windows_) ReleaseWindow(*w);
  windows_.clear();
  for (auto& [handle, f] : fonts_) {
    if (f.ttf) TTF_CloseFont(f.ttf);
  }
  fonts_.clear();
  if (ttfStarted_) TTF_Quit();
  if (fontconfigUsed_) FcFini();
  if (sdlStarted_ || audioStarted_) SDL_Quit();
}

// Each method that needs the video side calls this first; after the first success it costs only a
// flag test. The hints are set before SDL_Init so that they already hold when a window is made.
bool SdlPlatform::StartSdl() {
  if (sdlStarted_) return true;
  if (sdlFailed_) return false;
  // Without this the window surface comes from a GL renderer, even on the offscreen driver.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Closing the window is the engine's business: it arrives as WM_CLOSE, never as a second quit.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    sdlFailed_ = true;
    return false;
  }
  sdlStarted_ = true;
  // SDL_TEXTINPUT events, from which ConvertEvent makes WM_CHAR, arrive only while text input is
  // on.
  SDL_StartTextInput();
  return true;
}

// Unlike StartSdl, a failure is not remembered, so the next font request tries again.
bool SdlPlatform::StartFonts() {
  if (ttfStarted_) return true;
  if (TTF_Init() != 0) return false;
  ttfStarted_ = true;
  return true;
}

// Windows being destroyed are passed over, so no input is queued for them. With orFirst, an id
// that matches none goes to the live window with the lowest handle. The result is 0 when there is
// none, which is no window's handle because handles start at 1.
WindowHandle SdlPlatform::FindSdlWindow(std::uint32_t sdlId, bool orFirst) const {
  for (const auto& [handle, w] : windows_) {
    if (Native(*w).sdlId == sdlId && !w->destroying) return handle;
  }
  if (orFirst) {
    for (const auto& [handle, w] : windows_) {
      if (!w->destroying) return handle;
    }
  }
  return 0;
}

std::unique_ptr<QueuedPlatform::Window> SdlPlatform::MakeWindow(const char* title, bool fullScreen, int width,
                                                                int height) {
  // Drops an older SDL error, so that GetSystemErrorText called after a failure here doesn't
  // report a stale one.
  SDL_ClearError();
  if (!StartSdl()) return nullptr;
  // A variable that is set but empty counts as not requested.
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  if (RefuseVideoDriver(SDL_GetCurrentVideoDriver(), requested && *requested)) {
    // A window nobody can see would wait for keys forever.
    std::fprintf(stderr, "%s\n", kNoDisplayText);
    return nullptr;
  }
  int w, h;
  std::uint32_t flags = SDL_WINDOW_SHOWN;
  if (fullScreen) {
    // Full screen takes the desktop's size and ignores the width and height passed in.
    if (!GetScreenSize(&w, &h)) return nullptr;
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
  } else {
    // The configured size includes a frame of 16 x 39, so 800 x 600 gives a client area of 784 x
    // 561. The lower bound of 1 keeps tiny settings from producing an empty or negative size.
    w = std::max(1, width - kFrameWidth);
    h = std::max(1, height - kFrameHeight);
    flags |= SDL_WINDOW_RESIZABLE;
  }
  // The engine's texts are code page 1252; SDL takes UTF-8.
  std::string caption = title ? Cp1252ToUtf8(title, std::strlen(title)) : std::string();
  SDL_Window* sdl = SDL_CreateWindow(caption.c_str(), 0, 0, w, h, flags);
  if (!sdl) return nullptr;
  auto win = std::make_unique<SdlWindow>();
  win->sdl = sdl;
  win->sdlId = SDL_GetWindowID(sdl);
  // The desktop may not grant the size asked for; the framebuffer follows what the window got.
  SDL_GetWindowSize(sdl, &w, &h);
  win->width = std::max(1, w);
  win->height = std::max(1, h);
  return win;
}

// The pointer is left as it was, so the Window must be dropped afterwards and not released twice.
void SdlPlatform::ReleaseWindow(Window& w) {
  if (Native(w).sdl) SDL_DestroyWindow(Native(w).sdl);
}

// Reports the first display only. Either pointer may be null when that value isn't wanted.
bool SdlPlatform::GetScreenSize(int* width, int* height) {
  if (!StartSdl()) return false;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
  if (width) *width = mode.w;
  if (height) *height = mode.h;
  return true;
}

// Goes through the base's QueueInput, which marks the message as input; that mark is what lets the
// key-down set follow keys as they are taken from the queue.
void SdlPlatform::QueueInput(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
  QueuedPlatform::QueueInput(Message{window, message, wParam, lParam, 0});
}

void SdlPlatform::ConvertKey(const SDL_KeyboardEvent& key) {
  // Stored before the early return below, so that a key with no virtual code still updates the
  // modifiers by which the next typed text is judged.
  eventModifiers_ = key.keysym.mod;
  int vk = VirtualKeyFromSdl(key.keysym.sym, key.keysym.scancode);
  WindowHandle window = FindSdlWindow(key.windowID, true);
  if (vk == 0 || window == 0) return;
  // Alt itself is tested by code as well, because its modifier bit is already clear when its own
  // release arrives. Alt+X gives WM_SYSKEYDOWN with 88, but if Alt is let go first, the release of
  // X comes as a plain WM_KEYUP.
  bool system = (key.keysym.mod & KMOD_ALT) != 0 || vk == VK_MENU || vk == VK_F10;
  std::uint32_t message;
  if (key.type == SDL_KEYDOWN) {
    message = system ? WM_SYSKEYDOWN : WM_KEYDOWN;
  } else {
    message = system ? WM_SYSKEYUP : WM_KEYUP;
  }
  QueueInput(window, message, static_cast<WParam>(vk), 0);
}

void SdlPlatform::ConvertWindowEvent(const SDL_WindowEvent& event) {
  // No fallback to another window here: a close or resize meant for a window already gone must not
  // hit a different one.
  WindowHandle window = FindSdlWindow(event.windowID, false);
  if (window == 0) return;
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      // Only a request: the window stays until its procedure acts on the message.
      QueueInput(window, WM_CLOSE, 0, 0);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      QueueInput(window, WM_SETFOCUS, 0, 0);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      QueueInput(window, WM_KILLFOCUS, 0, 0);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      // Marks the window at once instead of queueing a message; the paint then comes after the
      // messages already queued.
      InvalidateWindow(window, true);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      Resize(window, event.data1, event.data2);
      break;
    default:
      break;
  }
}

void SdlPlatform::ConvertEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: {
      // An interrupt from outside: every window is asked to close, as if its close box were pressed.
      bool any = false;
      for (const auto& [handle, w] : windows_) {
        if (w->destroying) continue;
        QueueInput(handle, WM_CLOSE, 0, 0);
        any = true;
      }
      // With no live window there is no procedure left to answer WM_CLOSE and post the quit, so it
      // is set directly.
      if (!any) quitPosted_ = true;
      break;
    }
    case SDL_WINDOWEVENT:
      ConvertWindowEvent(event.window);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      ConvertKey(event.key);
      break;
    case SDL_TEXTINPUT: {
      // Control and Alt combinations are commands, not typing; TranslateMessage makes their characters.
      if (eventModifiers_ & (KMOD_CTRL | KMOD_ALT)) break;
      WindowHandle window = FindSdlWindow(event.text.windowID, true);
      if (window == 0) break;
      std::string typed = Utf8ToCp1252(event.text.text);
      // One event can carry several characters; each printable byte becomes its own WM_CHAR in
      // typing order. The byte is unsigned, so an e with acute accent is sent as 233 and not as a
      // negative number.
      for (char c : typed) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (IsPrintableCp1252(byte)) QueueInput(window, WM_CHAR, byte, 0);
      }
      break;
    }
    default:
      break;
  }
}

void SdlPlatform::Resize(WindowHandle handle, int width, int height) {
  Window* w = FindWindow(handle);
  // An unchanged size stops here, so repeated events cause neither a second WM_SIZE nor a needless
  // repaint.
  if (!w || width < 1 || height < 1 || (width == w->width && height == w->height)) return;
  // The cast comes before the multiplication so that the product is formed in size_t and not in
  // int.
  std::vector<std::uint32_t> resized(static_cast<std::size_t>(width) * height, 0);
  // The top left part both sizes share is kept. Going from 100 x 50 to 80 x 60 copies 50 rows of
  // 80 pixels and leaves the 10 new rows black until the next paint. Rows are copied singly
  // because their length changes.
  int keepWidth = std::min(width, w->width), keepHeight = std::min(height, w->height);
  for (int y = 0; y < keepHeight; ++y) {
    std::copy_n(w->framebuffer.begin() + static_cast<std::ptrdiff_t>(y) * w->width, keepWidth,
                resized.begin() + static_cast<std::ptrdiff_t>(y) * width);
  }
  // Buffer, width and height must change together, since the drawing code uses the width as the
  // row length.
  w->framebuffer = std::move(resized);
  w->width = width;
  w->height = height;
  Native(*w).dirty = true;
  // Width goes in the low 16 bits and height in the high 16: 640 x 480 becomes 0x01E00280.
  QueueInput(handle, WM_SIZE, 0, static_cast<LParam>(static_cast<std::uint32_t>(width) |
                                                     (static_cast<std::uint32_t>(height) << 16)));
  // Queued messages are handed out before paints, so the procedure sees WM_SIZE before it is asked
  // to draw at the new size.
  InvalidateWindow(handle, true);
}

SdlPlatform::CaretImage SdlPlatform::CaretFor(WindowHandle handle, std::uint64_t now) const {
  CaretImage image;
  if (!caret_.Visible() || caret_.window != handle) return image;
  // Even phases show the caret, odd ones hide it: 600 ms after the start is phase 1, off; 1100 ms
  // is phase 2, on again. The comparison guards the unsigned subtraction, because
  // RestartCaretBlink may have read the clock after this now was taken.
  if (now > caretPhaseStart_ && ((now - caretPhaseStart_) / kCaretBlinkMs) % 2 != 0) return image;
  image = CaretImage{true, caret_.x, caret_.y, caret_.width, caret_.height};
  return image;
}

bool SdlPlatform::NeedsPresent(WindowHandle handle, const SdlWindow& w, std::uint64_t now) const {
  return w.dirty || !(CaretFor(handle, now) == w.caretShown);
}

// Copies the framebuffer to the window's surface, inverts the caret on top and shows the result.
void SdlPlatform::Present(WindowHandle handle, SdlWindow& w, std::uint64_t now) {
  // The state is updated before the surface is asked for, so a window without one doesn't stay due
  // and wake the wait over and over; it is tried again after the next change.
  w.dirty = false;
  w.presentedAt = now;
  w.caretShown = CaretFor(handle, now);
  // Fetched anew each time because SDL invalidates the surface when the window changes size.
  SDL_Surface* surface = w.sdl ? SDL_GetWindowSurface(w.sdl) : nullptr;
  if (!surface) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  // The two sizes can differ for a moment while a resize event is still unread, so only the common
  // part is copied.
  int width = std::min(w.width, surface->w), height = std::min(w.height, surface->h);
  auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
  // In these two formats the colour bits lie as in the framebuffer's 0x00RRGGBB, so rows can be
  // copied as they are. They go one at a time because pitch may be larger than the visible row.
  if (surface->format->format == SDL_PIXELFORMAT_XRGB8888 || surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
    for (int y = 0; y < height; ++y) {
      std::memcpy(pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                  w.framebuffer.data() + static_cast<std::ptrdiff_t>(y) * w.width,
                  static_cast<std::size_t>(width) * sizeof(std::uint32_t));
    }
  } else {
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_XRGB8888, w.framebuffer.data(), w.width * 4,
                      surface->format->format, pixels, surface->pitch);
  }
  // The copy above has already wiped the previous caret, so inverting once is enough and nothing
  // needs to be undone.
  const CaretImage& c = w.caretShown;
  if (c.shown) {
    // The caret inverts what lies under it, so it shows on any colour; it never touches the framebuffer.
    int x0 = std::max(0, c.x), y0 = std::max(0, c.y);
    int x1 = std::min(width, c.x + c.width), y1 = std::min(height, c.y + c.height);
    int bytes = surface->format->BytesPerPixel;
    for (int y = y0; y < y1; ++y) {
      std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch;
      for (int x = x0; x < x1; ++x) {
        // At most three bytes are inverted, which leaves the fourth byte of a 32-bit pixel alone.
        for (int b = 0; b < bytes && b < 3; ++b) row[x * bytes + b] ^= 0xFF;
      }
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(w.sdl);
}

void SdlPlatform::PresentDue(std::uint64_t now) {
  // Checked on every message too, so a run kept busy by late timers still shows its frames.
  for (auto& [handle, w] : windows_) {
    SdlWindow& sw = Native(*w);
    // A change sooner than 16 ms after the last present is held back: shown at 1000 and drawn
    // again at 1005, the window waits until 1016. NextWake reports that moment, so the frame
    // appears even if no event follows.
    if (!sw.destroying && NeedsPresent(handle, sw, now) && now - sw.presentedAt >= kFrameIntervalMs) {
      Present(handle, sw, now);
    }
  }
}

// Gives the earliest time at which a timer, a held-back frame or a caret blink needs attention, or
// UINT64_MAX when nothing is scheduled. The result may already lie in the past.
std::uint64_t SdlPlatform::NextWake(std::uint64_t now) const {
  std::uint64_t wake = UINT64_MAX;
  for (const Timer& t : timers_) wake = std::min(wake, t.due);
  for (const auto& [handle, w] : windows_) {
    const SdlWindow& sw = Native(*w);
    if (sw.destroying) continue;
    if (NeedsPresent(handle, sw, now)) wake = std::min(wake, sw.presentedAt + kFrameIntervalMs);
    if (caret_.Visible() && caret_.window == handle) {
      std::uint64_t phase = now > caretPhaseStart_ ? (now - caretPhaseStart_) / kCaretBlinkMs : 0;
      // The end of the current phase: with a start of 1000 and now at 1700 the phase is 1, so the
      // next change comes at 1000 + 2 * 530 = 2060.
      wake = std::min(wake, caretPhaseStart_ + (phase + 1) * kCaretBlinkMs);
    }
  }
  return wake;
}

bool SdlPlatform::GetMessage(Message* out) {
  SDL_ClearError();
  if (!StartSdl()) {
    // Nothing can ever arrive without SDL: end the run instead of spinning.
    *out = Message{0, WM_QUIT, 0, 0, 0};
    return false;
  }
  // SDL is known to be running from here on, which the event calls in CollectInput and
  // WaitForTimer rely on.
  return QueuedPlatform::GetMessage(out);
}

std::uint64_t SdlPlatform::CollectInput() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) ConvertEvent(event);
  // Read after the events are drained, so the time spent converting them counts towards timers and
  // frames.
  std::uint64_t now = SDL_GetTicks64();
  PresentDue(now);
  return now;
}

bool SdlPlatform::WaitForTimer(Timer* next, std::uint64_t* now) {
  // The only way to get true; after any wait the result is false, even if the timer has come due
  // meanwhile.
  if (next && next->due <= *now) return true;
  std::uint64_t wake = NextWake(*now);
  SDL_Event event;
  int got;
  if (wake == UINT64_MAX) {
    got = SDL_WaitEvent(&event);
    // A failed wait must not turn into a busy loop.
    if (!got) SDL_Delay(10);
  } else {
    // A wake time already past gives 0, which only polls; the test keeps the unsigned subtraction
    // from wrapping into a very long wait.
    std::uint64_t wait = wake > *now ? wake - *now : 0;
    // The cap of one second also keeps the 64-bit value within int. A longer wait simply ends
    // early with false.
    got = SDL_WaitEventTimeout(&event, static_cast<int>(std::min<std::uint64_t>(wait, 1000)));
  }
  // The wait has taken this event off SDL's queue, so it must be converted here or it would be
  // lost.
  if (got) ConvertEvent(event);
  return false;
}

// The rectangle is not needed because Present copies the whole window.
void SdlPlatform::Drawn(Window& w, int, int, int, int, bool changed) {
  if (changed) Native(w).dirty = true;
}

// Asks fontconfig for the nearest outline face and opens its file. The caller owns the returned
// font. synthesizeBold is set on every path, and is true only when bold was wanted and the face
// found is lighter than that.
TTF_Font* SdlPlatform::OpenMatchingFont(const char* face, bool fixedPitch, bool bold, bool* synthesizeBold) {
  *synthesizeBold = false;
  // Tells the destructor to call FcFini, so it is set before the first fontconfig call.
  fontconfigUsed_ = true;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return nullptr;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face));
  if (fixedPitch) {
    // An unknown preset face falls back to the desktop's fixed-pitch face before any proportional one.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kStockFace));
    FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
  }
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  // Outline faces scale freely, which FitFontSize depends on to reach an arbitrary pixel height.
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  // Both substitutions must be applied to the pattern before FcFontMatch for the match to follow
  // the user's configuration.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // This finds the closest face rather than an exact one, so an unknown name normally yields a
  // substitute and not null.
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return nullptr;
  TTF_Font* font = nullptr;
  // The string belongs to match, so the font has to be opened before match is destroyed.
  FcChar8* file = nullptr;
  int index = 0;
  int weight = FC_WEIGHT_REGULAR;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
    // A font file may hold several faces; the index picks the matched one.
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    font = TTF_OpenFontIndex(reinterpret_cast<const char*>(file), kDefaultFontHeight, index);
  }
  FcPatternDestroy(match);
  *synthesizeBold = font && bold && weight < FC_WEIGHT_BOLD;
  return font;
}

void SdlPlatform::FitFontSize(TTF_Font* font, int height) {
  // Whole point sizes skip pixel heights, so the size stays the height and the resolution moves instead.
  auto heightAt = [&](int dpi) { return TTF_SetFontSizeDPI(font, height, dpi, dpi) == 0 ? TTF_FontHeight(font) : -1; };
  // The search looks for the highest resolution whose height does not exceed the wanted one,
  // relying on height growing with resolution. A failed try gives -1 and so counts as too small.
  int lo = kMinFontDpi, hi = kMaxFontDpi;
  while (lo < hi) {
    // Rounded up so that the range always shrinks: with lo 8 and hi 9, mid is 9. Rounding down
    // would give 8 and set lo to 8 for ever.
    int mid = lo + (hi - lo + 1) / 2;
    if (heightAt(mid) <= height) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  // Compares the result with its upper neighbour, which may be nearer. For a wanted 15, heights 14
  // and 16 pick 14, while 13 and 16 pick 16.
  int below = heightAt(lo), above = heightAt(lo + 1);
  // Equally near: the smaller one, so text never grows past the cells it was laid out for.
  int dpi = below >= 0 && (above < 0 || height - below <= above - height) ? lo : lo + 1;
  // Each try changes the font itself, and the last one was lo + 1, so the chosen resolution has to
  // be set again.
  heightAt(dpi);
}

FontMetrics SdlPlatform::Measure(TTF_Font* font) {
  FontMetrics m;
  m.height = TTF_FontHeight(font);
  int minx, maxx, miny, maxy, advance = 0;
  // The advance of the blank becomes the cell width that TextOut uses for every character.
  if (TTF_GlyphMetrics32(font, U' ', &minx, &maxx, &miny, &maxy, &advance) == 0) m.blankWidth = advance;
  bool allEqual = true;
  int first = -1;
  for (int byte = 0x20; byte < 0x100; ++byte) {
    if (!IsPrintableCp1252(static_cast<unsigned char>(byte))) continue;
    char32_t code = Cp1252CodePoint(static_cast<unsigned char>(byte));
    // A character the face lacks would be measured as its replacement box and spoil the
    // comparison, so it is skipped.
    if (!TTF_GlyphIsProvided32(font, code)) continue;
    if (TTF_GlyphMetrics32(font, code, &minx, &maxx, &miny, &maxy, &advance) != 0) continue;
    m.maxCharWidth = std::max(m.maxCharWidth, advance);
    if (first < 0) first = advance;
    if (advance != first) allEqual = false;
  }
  // Equal advances count as well, because the face's own flag may be missing on a font that is in
  // fact fixed-pitch.
  m.fixedPitch = TTF_FontFaceIsFixedWidth(font) != 0 || allEqual;
  return m;
}

// Writes to out only on success; on failure no font stays open.
bool SdlPlatform::OpenFont(const char* face, int height, int weight, Font* out) {
  SDL_ClearError();
  if (!StartFonts()) return false;
  bool bold = weight >= kBoldWeight;
  bool fixedPitch = face && PrefersFixedPitch(face);
  bool synthesizeBold = false;
  // A null or empty face skips straight to the fallback below.
  TTF_Font* ttf = face && *face ? OpenMatchingFont(face, fixedPitch, bold, &synthesizeBold) : nullptr;
  if (!ttf) ttf = OpenMatchingFont(kFallbackFace, true, bold, &synthesizeBold);
  if (!ttf) return false;
  // The style is set before fitting and measuring, so that the metrics describe the font as it
  // will be drawn.
  if (synthesizeBold) TTF_SetFontStyle(ttf, TTF_STYLE_BOLD);
  FitFontSize(ttf, height > 0 ? height : kDefaultFontHeight);
  FontMetrics metrics = Measure(ttf);
  // TextOut builds its cells from these two values, so a font without a usable height or blank
  // width is refused and closed.
  if (metrics.height <= 0 || metrics.blankWidth <= 0) {
    TTF_CloseFont(ttf);
    return false;
  }
  out->ttf = ttf;
  out->metrics = metrics;
  return true;
}

FontHandle SdlPlatform::StockFont(int id) {
  FontHandle handle;
  int height;
  if (id == kStockSystemFixedFont) {
    handle = kStockFixedHandle;
    height = kStockFixedHeight;
  } else if (id == kStockAnsiFixedFont) {
    handle = kStockAnsiHandle;
    height = kStockAnsiHeight;
  } else {
    return 0;
  }
  // Stock fonts are opened once and live for the whole run under their fixed handles.
  if (fonts_.count(handle)) return handle;
  Font font;
  // A failed open stores nothing, so the next request for this stock font tries again.
  if (!OpenFont(kStockFace, height, 0, &font)) return 0;
  fonts_[handle] = std::move(font);
  return handle;
}

FontHandle SdlPlatform::CreateFont(const char* face, int height, int weight) {
  Font font;
  if (!OpenFont(face, height, weight, &font)) return 0;
  // A handle is used up only once the font is open, and is not given out again after DeleteFont. 0
  // is left to mean failure.
  FontHandle handle = nextFont_++;
  fonts_[handle] = std::move(font);
  return handle;
}

void SdlPlatform::DeleteFont(FontHandle font) {
  // Stock fonts are shared by everyone who asked for them, so a request to delete one is ignored.
  if (font == kStockFixedHandle || font == kStockAnsiHandle) return;
  auto it = fonts_.find(font);
  if (it == fonts_.end()) return;
  if (it->second.ttf) TTF_CloseFont(it->second.ttf);
  fonts_.erase(it);
}

bool SdlPlatform::GetFontMetrics(FontHandle font, FontMetrics* out) {
  auto it = fonts_.find(font);
  if (it == fonts_.end() || !out) return false;
  *out = it->second.metrics;
  return true;
}

// Renders a character on first use and keeps its mask. The reference stays valid until the font's
// entry is removed from fonts_.
const GlyphMask& SdlPlatform::Glyph(Font& font, unsigned char byte) {
  std::optional<GlyphMask>& slot = font.glyphs[byte];
  if (slot) return *slot;
  // An empty mask is stored before rendering, so every early return below leaves a cached blank
  // and a failing character isn't rendered again at each draw.
  slot.emplace();
  if (byte == ' ' || !IsPrintableCp1252(byte)) return *slot;
  char c = static_cast<char>(byte);
  std::string utf8 = Cp1252ToUtf8(&c, 1);
  // Drawn in white so that the alpha channel alone carries the coverage; the real colours are
  // mixed in by TextOut.
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font.ttf, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) return *slot;
  // The fixed format guarantees that alpha is the top byte of each pixel, as the shift by 24 below
  // expects.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (!argb) return *slot;
  if (SDL_LockSurface(argb) == 0) {
    slot->width = argb->w;
    slot->height = argb->h;
    slot->alpha.resize(static_cast<std::size_t>(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                              static_cast<std::ptrdiff_t>(y) * argb->pitch);
      for (int x = 0; x < argb->w; ++x) {
        slot->alpha[static_cast<std::size_t>(y) * argb->w + x] = static_cast<std::uint8_t>(row[x] >> 24);
      }
    }
    SDL_UnlockSurface(argb);
  }
  SDL_FreeSurface(argb);
  return *slot;
}

// Draws each character in a cell as wide as the font's blank, whatever its own advance, so columns
// line up even in a proportional face. Parts of a glyph beyond its cell are cut off.
bool SdlPlatform::TextOut(WindowHandle window, FontHandle font, int x, int y, const char* text, int count,
                          Color textColor, Color backColor) {
  Window* w = FindWindow(window);
  auto f = fonts_.find(font);
  if (!w || f == fonts_.end() || (!text && count > 0)) return false;
  if (count <= 0) return true;
  int cw = f->second.metrics.blankWidth, ch = f->second.metrics.height;
  std::uint32_t back = ColorToPixel(backColor), fore = ColorToPixel(textColor);
  // The background of all cells is filled first and the glyphs are mixed over it. The width is
  // computed in long long and capped so that a very long count can't overflow int.
  Fill(*w, x, y, static_cast<int>(std::min<long long>(static_cast<long long>(cw) * count, 1 << 30)), ch, back);
  for (int i = 0; i < count; ++i) {
    int cx = x + i * cw;
    // Later cells lie further right still. Cells left of the window are visited but clipped to
    // nothing.
    if (cx >= w->width) break;
    const GlyphMask& g = Glyph(f->second, static_cast<unsigned char>(text[i]));
    int x0 = std::max(0, cx), y0 = std::max(0, y);
    // Clipped to the window, to the cell and to the mask, so an empty mask draws nothing.
    int x1 = std::min({w->width, cx + cw, cx + g.width}), y1 = std::min({w->height, y + ch, y + g.height});
    for (int py = y0; py < y1; ++py) {
      std::uint32_t* row = w->framebuffer.data() + static_cast<std::ptrdiff_t>(py) * w->width;
      // Counted from y and not from the clipped y0: with y at -3 the first visible row takes row 3
      // of the mask.
      std::size_t coverRow = static_cast<std::size_t>(py - y) * g.width;
      for (int px = x0; px < x1; ++px) {
        std::uint32_t a = g.alpha[coverRow + (px - cx)];
        if (a == 0) continue;
        std::uint32_t mixed = 0;
        for (int shift = 0; shift < 24; shift += 8) {
          std::uint32_t b = (back >> shift) & 0xFF, t = (fore >> shift) & 0xFF;
          // Each channel is mixed between the two given colours, not with the framebuffer. With
          // 127 added for rounding, back 100, text 200 and coverage 128 give 38427 / 255 = 150,
          // and full coverage gives exactly the text colour.
          mixed |= ((b * (255 - a) + t * a + 127) / 255) << shift;
        }
        row[px] = mixed;
      }
    }
  }
  return true;
}

void SdlPlatform::RestartCaretBlink() {
  // A made, moved or shown caret shows at once rather than midway through an off phase.
  caretPhaseStart_ = SDL_GetTicks64();
}

bool SdlPlatform::GetClipboardText(std::string* out) {
  SDL_ClearError();
  if (!out || !StartSdl() || !SDL_HasClipboardText()) return false;
  char* text = SDL_GetClipboardText();
  if (!text) return false;
  // Looked at before the text is freed. An empty clipboard text counts as none and leaves *out
  // untouched.
  bool any = *text != '\0';
  if (any) *out = Utf8ToCp1252(text);
  // SDL allocated the text, so it has to be freed by SDL, on the empty path as well.
  SDL_free(text);
  return any;
}

int SdlPlatform::MessageBox(const char* text, const char* caption) {
  const char* body = text ? text : "";
  const char* title = caption ? caption : "";
  bool shown = false;
  // Under an invisible driver nobody could see or dismiss a box, so the text goes to stderr, as it
  // does when the box itself fails. The caller gets kIdOk either way.
  if (StartSdl()) {
    const char* driver = SDL_GetCurrentVideoDriver();
    bool real = driver && !IsInvisibleDriver(driver);
    shown = real && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, Cp1252ToUtf8(title, std::strlen(title)).c_str(),
                                             Cp1252ToUtf8(body, std::strlen(body)).c_str(), nullptr) == 0;
  }
  if (!shown) std::fprintf(stderr, "%s: %s\n", title, body);
  return kIdOk;
}

// Joins the C library's error and SDL's with "; " when both are present. Other methods clear SDL's
// error as they begin, which ties that half to the latest of them; errno is read as it stands.
bool SdlPlatform::GetSystemErrorText(std::string* out) {
  if (!out) return false;
  std::string text;
  if (errno != 0) text = std::strerror(errno);
  const char* sdl = SDL_GetError();
  if (sdl && *sdl) {
    if (!text.empty()) text += "; ";
    text += sdl;
  }
  if (text.empty()) return false;
  *out = text;
  return true;
}

void SdlPlatform::Sleep(std::uint32_t ms) { SDL_Delay(ms); }

// The same clock that CollectInput reads, so its values can be compared with timer due times.
std::uint64_t SdlPlatform::MonotonicMs() { return SDL_GetTicks64(); }

LocalTime SdlPlatform::GetLocalTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm tm{};
  localtime_r(&now.tv_sec, &tm);
  LocalTime t;
  // The C library counts years from 1900 and months from 0.
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  t.millisecond = static_cast<int>(now.tv_nsec / 1000000);
  t.weekday = tm.tm_wday;
  return t;
}

bool SdlPlatform::OpenAudio(const AudioFormat& format, AudioCallback callback, void* user) {
  SDL_ClearError();
  if (!callback || !IsSupportedAudioFormat(format)) return false;
  // Only one device is open at a time. A bad request is turned away above and leaves the current
  // device playing, but a failure from here on leaves none open.
  CloseAudio();
  if (!audioStarted_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    audioStarted_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = format.rate;
  // 8-bit samples are unsigned with silence at 128, while 16-bit ones are signed and
  // little-endian.
  want.format = format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
  want.channels = static_cast<Uint8>(format.channels);
  // Sample frames per callback: about 23 ms of sound at 44100 Hz.
  want.samples = 1024;
  want.callback = callback;
  want.userdata = user;
  SDL_AudioSpec have{};
  // SDL converts to what the device takes, so the mixer always sees the format it asked for.
  audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (audio_ == 0) return false;
  // SDL opens devices paused, so the callback starts to run only after this.
  SDL_PauseAudioDevice(audio_, 0);
  return true;
}

// Once the device is closed the callback no longer runs, so its user data may then be released.
// The audio subsystem stays up for a later OpenAudio.
void SdlPlatform::CloseAudio() {
  if (audio_ == 0) return;
  SDL_CloseAudioDevice(audio_);
  audio_ = 0;
}

// Holds off the callback, which runs on SDL's own thread, while shared data is changed. Without an
// open device it does nothing, so callers need not check.
void SdlPlatform::LockAudio() {
  if (audio_) SDL_LockAudioDevice(audio_);
}

void SdlPlatform::UnlockAudio() {
  if (audio_) SDL_UnlockAudioDevice(audio_);
}

}  // namespace

bool IsInvisibleDriver(const char* driver) {
  // A missing driver name counts as visible, so RefuseVideoDriver does not refuse it.
  if (!driver) return false;
  for (const char* name : kInvisibleDrivers) {
    if (std::strcmp(driver, name) == 0) return true;
  }
  return false;
}

// "offscreen" is refused when SDL fell back to it by itself but accepted when the environment
// asked for a driver.
bool RefuseVideoDriver(const char* chosen, bool requested) { return !requested && IsInvisibleDriver(chosen); }

// The key's label is tried first, then its position in the table, then the US position. On a
// German layout the key labelled Z gives 90 although it sits where US keyboards have Y.
int VirtualKeyFromSdl(SDL_Keycode sym, SDL_Scancode scancode) {
  // The key labelled A gives 65 on every layout, wherever it sits.
  if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + (sym - SDLK_0);
  for (const KeyRow& row : kKeysByPosition) {
    if (row.scancode == scancode) return row.virtualKey;
  }
  // Layouts whose letters are not Latin, or whose digit row types other characters, keep the US codes.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'A' + (scancode - SDL_SCANCODE_A);
  // On a French layout the key left of 2 types an ampersand without Shift, so no label matches and
  // its position gives '1'.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return '1' + (scancode - SDL_SCANCODE_1);
  // Handled by itself because SDL numbers this position after 9, not before 1.
  if (scancode == SDL_SCANCODE_0) return '0';
  // ConvertKey drops keys that have no code.
  return 0;
}

std::unique_ptr<Platform> MakeSdlPlatform() { return std::make_unique<SdlPlatform>(); }

std::uint32_t SdlFramebufferPixel(Platform& platform, WindowHandle window, int x, int y) {
  // Any platform other than the SDL one yields 0, the same value as a black pixel.
  auto* sdl = dynamic_cast<SdlPlatform*>(&platform);
  return sdl ? sdl->FramebufferPixel(window, x, y) : 0;
}

}  // namespace plat
