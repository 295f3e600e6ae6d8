// What both platforms share: window classes and windows, the message queue, timers, framebuffer drawing and the caret.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace plat {

// Keeps the windows and the queue in memory and hands messages out in a fixed order: queued messages first in
// first out, then quit, then paint while a window is invalid, then the earliest due timer. The derived platform
// makes the native windows, fills the queue with input and decides how to wait when nothing is ready.
class QueuedPlatform : public Platform {
 public:
  struct CaretState {
    bool exists = false;
    WindowHandle window = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int hideCount = 0;
    bool Visible() const { return exists && hideCount <= 0; }
  };

  QueuedPlatform() = default;
  ~QueuedPlatform() override;
  QueuedPlatform(const QueuedPlatform&) = delete;
  QueuedPlatform& operator=(const QueuedPlatform&) = delete;

  bool RegisterClass(InstanceHandle instance, const char* className, WindowProc proc, bool whiteBackground) override;
  bool IsClassRegistered(InstanceHandle instance, const char* className) override;
  WindowHandle CreateWindow(InstanceHandle instance, const char* className, const char* title, bool fullScreen,
                            int width, int height) override;
  bool DestroyWindow(WindowHandle window) override;
  bool GetClientSize(WindowHandle window, int* width, int* height) override;
  bool GetMessage(Message* out) override;
  bool PostMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) override;
  void PostQuitMessage(int exitCode) override;
  bool TranslateMessage(const Message& message) override;
  LParam DispatchMessage(const Message& message) override;
  LParam DefWindowProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) override;
  bool IsKeyDown(int virtualKey) override;
  bool SetTimer(WindowHandle window, std::uintptr_t id, std::uint32_t periodMs) override;
  bool KillTimer(WindowHandle window, std::uintptr_t id) override;
  bool StretchBits(WindowHandle window, const std::uint32_t* bits, int width, int height, int dx, int dy, int dw,
                   int dh) override;
  bool FillRect(WindowHandle window, int x, int y, int width, int height, Color color) override;
  void InvalidateWindow(WindowHandle window, bool erase) override;
  void ValidateWindow(WindowHandle window) override;
  bool CreateCaret(WindowHandle window, int width, int height) override;
  bool DestroyCaret() override;
  bool SetCaretPos(int x, int y) override;
  bool ShowCaret(WindowHandle window) override;
  bool HideCaret(WindowHandle window) override;
  void* LoadLibrary(const char* path) override;
  void* GetSymbol(void* library, const char* name) override;
  void FreeLibrary(void* library) override;

  // A window's framebuffer pixel (0x00RRGGBB), top-down coordinates; 0 outside it or for an unknown window.
  std::uint32_t FramebufferPixel(WindowHandle window, int x, int y) const;

 protected:
  // Windowed client areas are the configured outer size less the frame the original system drew.
  static constexpr int kFrameWidth = 16;
  static constexpr int kFrameHeight = 39;

  // The derived platform extends this with its native part.
  struct Window {
    virtual ~Window() = default;
    WindowProc proc = nullptr;
    bool whiteBackground = false;
    int width = 0, height = 0;
    std::vector<std::uint32_t> framebuffer;
    bool invalid = true;
    bool erase = true;
    bool destroying = false;
  };
  struct Timer {
    WindowHandle window;
    std::uintptr_t id;
    std::uint32_t period;
    std::uint64_t due;
  };
  // A queued message; input updates the key-down set when it is taken.
  struct Queued {
    Message message;
    bool input = false;
  };

  static std::uint32_t ColorToPixel(Color c);

  // A call a test asked to fail; the real platform never fails on purpose.
  virtual bool TakeFailure(Failure) { return false; }
  // The native window with its client size set, or null when it cannot be made.
  virtual std::unique_ptr<Window> MakeWindow(const char* title, bool fullScreen, int width, int height) = 0;
  // The window is being forgotten, after WM_DESTROY.
  virtual void ReleaseWindow(Window&) {}
  // Moves what has arrived into the queue; returns the time now.
  virtual std::uint64_t CollectInput() = 0;
  // Nothing is queued, no quit is pending and nothing needs painting. True when next (the earliest timer, or
  // null) may tick at *now; otherwise waits for something to happen, or posts quit, and returns false.
  virtual bool WaitForTimer(Timer* next, std::uint64_t* now) = 0;
  // Pixels in width x height at (x, y) were overwritten; changed says whether any of them lies inside the window.
  virtual void Drawn(Window&, int /*x*/, int /*y*/, int /*width*/, int /*height*/, bool /*changed*/) {}
  // The caret was made, moved or shown again.
  virtual void RestartCaretBlink() {}

  Window* FindWindow(WindowHandle window);
  const Window* FindWindow(WindowHandle window) const;
  // Sends message to the window's procedure; the window afterwards, or null when the procedure destroyed it.
  Window* Notify(Window& w, WindowHandle window, std::uint32_t message);
  void QueueInput(const Message& message) { queue_.push_back(Queued{message, true}); }
  void Fill(Window& w, int x, int y, int width, int height, std::uint32_t pixel);

  std::map<WindowHandle, std::unique_ptr<Window>> windows_;
  std::deque<Queued> queue_;
  bool quitPosted_ = false;
  std::vector<Timer> timers_;
  std::set<int> keysDown_;
  CaretState caret_;

 private:
  struct WindowClass {
    WindowProc proc = nullptr;
    bool whiteBackground = false;
  };

  std::map<std::string, WindowClass> classes_;
  WindowHandle nextWindow_ = 1;
};

}  // namespace plat
