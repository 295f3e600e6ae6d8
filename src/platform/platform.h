// The operating-system interface: one window, a message queue, timers, drawing, text, clipboard and the rest.
//
// The engine is written against a single-threaded window-message model. This interface is the only
// place that knows how that model is provided: SdlPlatform for real runs, HeadlessPlatform for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace plat {

// Handles are opaque non-zero numbers; 0 means none.
using WindowHandle = std::uintptr_t;
using FontHandle = std::uintptr_t;
using InstanceHandle = void*;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;

// Message numbers keep their customary values: key maps, scripts and plug-ins see them.
enum : std::uint32_t {
  WM_NULL = 0x0000,
  WM_DESTROY = 0x0002,
  WM_SIZE = 0x0005,
  WM_SETFOCUS = 0x0007,
  WM_KILLFOCUS = 0x0008,
  WM_PAINT = 0x000F,
  WM_CLOSE = 0x0010,
  WM_QUIT = 0x0012,
  WM_ERASEBKGND = 0x0014,
  WM_KEYDOWN = 0x0100,
  WM_KEYUP = 0x0101,
  WM_CHAR = 0x0102,
  WM_SYSKEYDOWN = 0x0104,
  WM_SYSKEYUP = 0x0105,
  WM_TIMER = 0x0113,
};

// Virtual-key codes.
enum : int {
  VK_BACK = 8,
  VK_TAB = 9,
  VK_RETURN = 13,
  VK_SHIFT = 16,
  VK_CONTROL = 17,
  VK_MENU = 18,
  VK_PAUSE = 19,
  VK_CAPITAL = 20,
  VK_ESCAPE = 27,
  VK_SPACE = 32,
  VK_PRIOR = 33,
  VK_NEXT = 34,
  VK_END = 35,
  VK_HOME = 36,
  VK_LEFT = 37,
  VK_UP = 38,
  VK_RIGHT = 39,
  VK_DOWN = 40,
  VK_INSERT = 45,
  VK_DELETE = 46,
  VK_NUMPAD0 = 96,
  VK_MULTIPLY = 106,
  VK_ADD = 107,
  VK_SEPARATOR = 108,
  VK_SUBTRACT = 109,
  VK_DECIMAL = 110,
  VK_DIVIDE = 111,
  VK_F1 = 112,
  VK_F2, VK_F3, VK_F4, VK_F5, VK_F6, VK_F7, VK_F8, VK_F9, VK_F10, VK_F11,
  VK_F12 = 123,
  VK_OEM_1 = 186,       // ;
  VK_OEM_PLUS = 187,    // =
  VK_OEM_COMMA = 188,   // ,
  VK_OEM_MINUS = 189,   // -
  VK_OEM_PERIOD = 190,  // .
  VK_OEM_2 = 191,       // /
  VK_OEM_3 = 192,       // `
  VK_OEM_4 = 219,       // [
  VK_OEM_5 = 220,       // backslash
  VK_OEM_6 = 221,       // ]
  VK_OEM_7 = 222,       // '
};

// Stock fonts the text displays may name.
enum : int { kStockAnsiFixedFont = 11, kStockSystemFixedFont = 16 };

// Message box results.
enum : int { kIdOk = 1 };

// A colour as red | green << 8 | blue << 16.
using Color = std::uint32_t;
constexpr Color MakeColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<Color>(r) | (static_cast<Color>(g) << 8) | (static_cast<Color>(b) << 16);
}

struct Message {
  WindowHandle window = 0;
  std::uint32_t message = WM_NULL;
  WParam wParam = 0;
  LParam lParam = 0;
  // The character a key press types, delivered as WM_CHAR by TranslateMessage; 0 for none.
  std::uint8_t typed = 0;
};

using WindowProc = LParam (*)(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);

struct FontMetrics {
  int height = 0;
  int maxCharWidth = 0;
  int blankWidth = 0;
  bool fixedPitch = false;
};

struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0, weekday = 0;
};

// Sound output: one shared device, mixed by the engine's own callback on the audio thread.
struct AudioFormat {
  int rate = 22050;
  int channels = 1;
  int bitsPerSample = 8;
};
using AudioCallback = void (*)(void* user, std::uint8_t* stream, int length);
// The formats every device opens: a positive rate, 1 to 8 channels, 8- or 16-bit samples.
bool IsSupportedAudioFormat(const AudioFormat& format);

// Calls that tests can make fail once (the next call of that kind).
enum class Failure { RegisterClass, CreateWindow, SetTimer, KillTimer, CreateFont, Clipboard, Draw };

class Platform {
 public:
  virtual ~Platform() = default;

  // Window classes and windows.
  virtual bool RegisterClass(InstanceHandle instance, const char* className, WindowProc proc, bool whiteBackground) = 0;
  virtual bool IsClassRegistered(InstanceHandle instance, const char* className) = 0;
  // width and height are the outer size; full screen ignores them.
  virtual WindowHandle CreateWindow(InstanceHandle instance, const char* className, const char* title, bool fullScreen,
                                    int width, int height) = 0;
  // Sends WM_DESTROY to the window's procedure, then forgets the window.
  virtual bool DestroyWindow(WindowHandle window) = 0;
  virtual bool GetClientSize(WindowHandle window, int* width, int* height) = 0;
  virtual bool GetScreenSize(int* width, int* height) = 0;

  // The message queue. GetMessage blocks and returns false on WM_QUIT.
  virtual bool GetMessage(Message* out) = 0;
  virtual bool PostMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) = 0;
  virtual void PostQuitMessage(int exitCode) = 0;
  // Queues WM_CHAR for a key press that types a character; returns whether it did.
  virtual bool TranslateMessage(const Message& message) = 0;
  // Calls the window's procedure synchronously; re-entrant.
  virtual LParam DispatchMessage(const Message& message) = 0;
  virtual LParam DefWindowProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) = 0;
  virtual bool IsKeyDown(int virtualKey) = 0;

  // Timers: at most one pending tick per timer, made inside GetMessage.
  virtual bool SetTimer(WindowHandle window, std::uintptr_t id, std::uint32_t periodMs) = 0;
  virtual bool KillTimer(WindowHandle window, std::uintptr_t id) = 0;

  // Drawing into the window's persistent framebuffer (bytes B, G, R, 0 per pixel).
  // bits is a bottom-up image of width x height; it is scaled to dw x dh at (dx, dy) and clipped.
  virtual bool StretchBits(WindowHandle window, const std::uint32_t* bits, int width, int height, int dx, int dy,
                           int dw, int dh) = 0;
  virtual bool FillRect(WindowHandle window, int x, int y, int width, int height, Color color) = 0;
  virtual void InvalidateWindow(WindowHandle window, bool erase) = 0;
  // Marks the window valid; a pending erase first sends WM_ERASEBKGND to the window's procedure.
  virtual void ValidateWindow(WindowHandle window) = 0;

  // Text: 8-bit code-page-1252 bytes drawn in opaque fixed cells.
  virtual FontHandle StockFont(int id) = 0;
  virtual FontHandle CreateFont(const char* face, int height, int weight) = 0;
  virtual void DeleteFont(FontHandle font) = 0;
  virtual bool GetFontMetrics(FontHandle font, FontMetrics* out) = 0;
  virtual bool TextOut(WindowHandle window, FontHandle font, int x, int y, const char* text, int count, Color textColor,
                       Color backColor) = 0;

  // The caret: one per process, with a hide count.
  virtual bool CreateCaret(WindowHandle window, int width, int height) = 0;
  virtual bool DestroyCaret() = 0;
  virtual bool SetCaretPos(int x, int y) = 0;
  virtual bool ShowCaret(WindowHandle window) = 0;
  virtual bool HideCaret(WindowHandle window) = 0;

  // Clipboard text in code page 1252; false when the clipboard cannot be read or holds no text.
  virtual bool GetClipboardText(std::string* out) = 0;

  virtual int MessageBox(const char* text, const char* caption) = 0;
  // The text of the last system error; false when there is none.
  virtual bool GetSystemErrorText(std::string* out) = 0;

  virtual void Sleep(std::uint32_t ms) = 0;
  virtual std::uint64_t MonotonicMs() = 0;
  virtual LocalTime GetLocalTime() = 0;

  // Plug-in libraries.
  virtual void* LoadLibrary(const char* path) = 0;
  virtual void* GetSymbol(void* library, const char* name) = 0;
  virtual void FreeLibrary(void* library) = 0;

  // Sound output (opened by the sound layer).
  virtual bool OpenAudio(const AudioFormat& format, AudioCallback callback, void* user) = 0;
  virtual void CloseAudio() = 0;
  virtual void LockAudio() = 0;
  virtual void UnlockAudio() = 0;
};

// The one installed platform. Install replaces (and destroys) the previous one.
void Install(std::unique_ptr<Platform> platform);
// The installed platform; the entry installs SdlPlatform when nothing else was installed.
Platform& Get();
bool IsInstalled();
void Uninstall();

// Converts code-page-1252 text to UTF-8 and back (unmappable characters become '?').
std::string Cp1252ToUtf8(const char* text, std::size_t count);
std::string Utf8ToCp1252(const std::string& text);

}  // namespace plat
