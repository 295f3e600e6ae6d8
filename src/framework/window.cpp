// The main window, the one registered message handler, the window procedure and the small window services.
#include "framework/window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/last_error.h"
#include "framework/message_loop.h"

namespace {

// Holds the program's instance handle, its main window and the one message handler, and offers
// window services built on them. Messages reach FrameworkWndProc, which offers them to the handler
// first and passes what it declines to the platform's default procedure. SetInstanceHandle belongs
// before CreateMainWindow, which creates the window with that instance and stores the handle that
// the size, drawing and repaint functions use. System work goes through plat::Get().
plat::InstanceHandle g_instance = nullptr;
plat::WindowHandle g_mainWindow = 0;
// Not owned. The handler's destructor clears it, so no message is sent to a destroyed object.
CWindowMessageHandler* g_handler = nullptr;

// The clipboard copy is bounded: longer text is cut.
constexpr int kClipboardMax = 1023;

}  // namespace

// Only the registered handler unregisters itself; destroying a replaced one leaves its successor
// in place.
CWindowMessageHandler::~CWindowMessageHandler() {
  if (g_handler == this) g_handler = nullptr;
}

void SetInstanceHandle(plat::InstanceHandle instance) { g_instance = instance; }
plat::InstanceHandle GetInstanceHandle() { return g_instance; }
plat::WindowHandle GetMainWindow() { return g_mainWindow; }

// Replaces any earlier handler. Null unregisters, after which messages get default handling.
int SetWindowMessageHandler(CWindowMessageHandler* handler) {
  g_handler = handler;
  return 1;
}

CWindowMessageHandler* GetWindowMessageHandler() { return g_handler; }

// Only forgets the handles and the handler; no window is destroyed here.
void ResetWindowState() {
  g_instance = nullptr;
  g_mainWindow = 0;
  g_handler = nullptr;
}

// Looks at no message itself: the handler sees every dispatched message, timers included.
plat::LParam FrameworkWndProc(plat::WindowHandle window, std::uint32_t message, plat::WParam wParam,
                              plat::LParam lParam) {
  std::int32_t result = 0;
  // The result counts only when the handler returns nonzero. It starts at 0, so a handler that
  // takes a message without setting it answers 0.
  if (g_handler && g_handler->HandleMessage(window, message, wParam, lParam, &result)) return result;
  return plat::Get().DefWindowProc(window, message, wParam, lParam);
}

int CreateWindow(plat::InstanceHandle instance, const char* className, const char* title, std::uint8_t whiteBackground,
                 std::uint8_t fullScreen, int width, int height, plat::WindowHandle* out) {
  plat::Platform& p = plat::Get();
  // The class is registered only when not yet known, so further windows of the same class can be
  // created.
  if (!p.IsClassRegistered(instance, className) &&
      !p.RegisterClass(instance, className, FrameworkWndProc, whiteBackground != 0)) {
    char systemText[kLastErrorSize];
    GetSystemErrorText(systemText, sizeof(systemText));
    // Creation is still tried; its own failure text replaces this one.
    SetLastErrorText("ERROR (CreateWindow): Could not create class (%s)", systemText);
  }
  plat::WindowHandle window = p.CreateWindow(instance, className, title, fullScreen != 0, width, height);
  if (!window) {
    SetLastErrorText("ERROR (CreateWindow): Could not create window");
    return 0;
  }
  // Written only on success, so a failed CreateMainWindow leaves the stored main window as it was.
  if (out) *out = window;
  return 1;
}

int CreateMainWindow(std::uint8_t whiteBackground, std::uint8_t fullScreen, int width, int height) {
  return CreateWindow(g_instance, kMainWindowClass, kMainWindowTitle, whiteBackground, fullScreen, width, height,
                      &g_mainWindow);
}

int GetClientSize(int* width, int* height) {
  int w = 0, h = 0;
  // On failure the caller's width and height stay untouched.
  if (!g_mainWindow || !plat::Get().GetClientSize(g_mainWindow, &w, &h)) return 0;
  if (width) *width = w;
  if (height) *height = h;
  return 1;
}

int GetScreenSize(int* width, int* height) {
  int w = 0, h = 0;
  plat::Get().GetScreenSize(&w, &h);
  if (width) *width = w;
  if (height) *height = h;
  return 1;
}

// On success the caller owns the copy and releases it with std::free. An empty clipboard counts as
// failure, with *out null and the length 0.
int GetClipboardText(char** out, int* length) {
  if (!out) return 0;
  *out = nullptr;
  if (length) *length = 0;
  std::string text;
  if (!plat::Get().GetClipboardText(&text) || text.empty()) return 0;
  int n = static_cast<int>(std::min<std::size_t>(text.size(), kClipboardMax));
  char* copy = static_cast<char*>(std::malloc(static_cast<std::size_t>(n) + 1));
  if (!copy) return 0;
  std::memcpy(copy, text.data(), static_cast<std::size_t>(n));
  copy[n] = '\0';
  *out = copy;
  if (length) *length = n;
  return 1;
}

int ShowMessageBox(const char* text) { return plat::Get().MessageBox(text ? text : "", kMessageBoxCaption); }

void GetSystemErrorText(char* buffer, int size) {
  if (!buffer || size <= 0) return;
  // The fallback goes in first, so the buffer holds terminated text even when the lookup fails.
  std::snprintf(buffer, static_cast<std::size_t>(size), "%s", "(Error message lookup failed)");
  std::string text;
  if (plat::Get().GetSystemErrorText(&text)) std::snprintf(buffer, static_cast<std::size_t>(size), "%s", text.c_str());
}

int DisplayScaledBitmap(const std::uint32_t* data, int width, int height, int x, int y, int scaleX, int scaleY) {
  if (!data) return 0;
  if (!g_mainWindow) {
    SetLastErrorText("ERROR (DisplayScaledBitmap): Failed to get DC from given Window handle");
    return 0;
  }
  // The scale factors multiply the drawn size, not the position: a width of 32 with scaleX 2
  // covers 64.
  if (!plat::Get().StretchBits(g_mainWindow, data, width, height, x, y, width * scaleX, height * scaleY)) {
    SetLastErrorText("ERROR (DisplayScaledBitmap): Failed to draw bitmap");
    return 0;
  }
  return 1;
}

// Pumps once before invalidating and once after, and returns the second pump's result.
int RedrawMainWindow() {
  PumpMessage();
  plat::Get().InvalidateWindow(g_mainWindow, true);
  return PumpMessage();
}

// Calls the window procedure directly instead of posting, so the handler has run by the time this
// returns.
plat::LParam SendPaintToHandler() { return FrameworkWndProc(g_mainWindow, plat::WM_PAINT, 0, 0); }

void ValidateMainWindow() {
  if (g_mainWindow) plat::Get().ValidateWindow(g_mainWindow);
}
