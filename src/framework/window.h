// The main window, the one registered message handler, the window procedure and the small window services.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The one object that receives the main window's messages.
class CWindowMessageHandler {
 public:
  virtual ~CWindowMessageHandler();
  // Nonzero: handled, and the window procedure returns *result; zero: the default procedure runs.
  virtual int HandleMessage(plat::WindowHandle window, std::uint32_t message, plat::WParam wParam,
                            plat::LParam lParam, std::int32_t* result) = 0;
};

inline constexpr const char* kMainWindowClass = "APPFW1CW1";
inline constexpr const char* kMainWindowTitle = "Orvanel Framework (v2.0)";
inline constexpr const char* kMessageBoxCaption = "MESSAGE, Orvanel Framework (v2.0)";

void SetInstanceHandle(plat::InstanceHandle instance);
plat::InstanceHandle GetInstanceHandle();
plat::WindowHandle GetMainWindow();

int SetWindowMessageHandler(CWindowMessageHandler* handler);
CWindowMessageHandler* GetWindowMessageHandler();
// Back to a fresh session: no instance, main window or message handler (the last platform's handles are void).
void ResetWindowState();
plat::LParam FrameworkWndProc(plat::WindowHandle window, std::uint32_t message, plat::WParam wParam,
                              plat::LParam lParam);

int CreateWindow(plat::InstanceHandle instance, const char* className, const char* title, std::uint8_t whiteBackground,
                 std::uint8_t fullScreen, int width, int height, plat::WindowHandle* out);
int CreateMainWindow(std::uint8_t whiteBackground, std::uint8_t fullScreen, int width, int height);

int GetClientSize(int* width, int* height);
int GetScreenSize(int* width, int* height);
// A malloc'd copy of at most 1023 characters of clipboard text; the caller frees it with std::free.
int GetClipboardText(char** out, int* length);
int ShowMessageBox(const char* text);
void GetSystemErrorText(char* buffer, int size);

int DisplayScaledBitmap(const std::uint32_t* data, int width, int height, int x, int y, int scaleX, int scaleY);
int RedrawMainWindow();
plat::LParam SendPaintToHandler();
void ValidateMainWindow();
