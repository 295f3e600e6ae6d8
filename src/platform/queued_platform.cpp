// What both platforms share: window classes and windows, the message queue, timers, framebuffer drawing and the caret.
#include "platform/queued_platform.h"

#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace plat {

namespace {

// The framebuffer's fourth byte is always 0, whatever the source holds there.
constexpr std::uint32_t kPixelMask = 0x00FFFFFFu;

// How the clipped part of each target row comes from a source row widened a whole number of times; worked out once
// per blit, since every row of the blit is cut the same way.
struct RowWidening {
  RowWidening(int factor, int skip, int count) : factor(factor), first(skip / factor) {
    // The rest of a source pixel the clip cut into, then whole source pixels, then the start of one more.
    const int phase = skip % factor;
    lead = phase ? std::min(count, factor - phase) : 0;
    whole = (count - lead) / factor;
    tail = count - lead - whole * factor;
  }
  // Writes the target row from the source row; each source pixel is read once and written factor times.
  void Widen(const std::uint32_t* source, std::uint32_t* target) const {
    source += first;
    if (lead) {
      std::fill_n(target, lead, *source++ & kPixelMask);
      target += lead;
    }
    if (factor == 1) {
      for (int i = 0; i < whole; ++i) target[i] = source[i] & kPixelMask;
    } else if (factor == 2) {
      for (int i = 0; i < whole; ++i) {
        const std::uint32_t pixel = source[i] & kPixelMask;
        target[2 * i] = pixel;
        target[2 * i + 1] = pixel;
      }
    } else {
      for (int i = 0; i < whole; ++i) {
        std::fill_n(target + static_cast<std::ptrdiff_t>(i) * factor, factor, source[i] & kPixelMask);
      }
    }
    if (tail) std::fill_n(target + static_cast<std::ptrdiff_t>(whole) * factor, tail, source[whole] & kPixelMask);
  }

  int factor, first, lead = 0, whole = 0, tail = 0;
};

}  // namespace

QueuedPlatform::~QueuedPlatform() = default;

std::uint32_t QueuedPlatform::ColorToPixel(Color c) {
  std::uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  return (r << 16) | (g << 8) | b;
}

QueuedPlatform::Window* QueuedPlatform::FindWindow(WindowHandle window) {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : it->second.get();
}

const QueuedPlatform::Window* QueuedPlatform::FindWindow(WindowHandle window) const {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : it->second.get();
}

QueuedPlatform::Window* QueuedPlatform::Notify(Window& w, WindowHandle window, std::uint32_t message) {
  // The procedure may destroy the window, so w is not touched after the call.
  WindowProc proc = w.proc;
  proc(window, message, 0, 0);
  return FindWindow(window);
}

bool QueuedPlatform::RegisterClass(InstanceHandle, const char* className, WindowProc proc, bool whiteBackground) {
  if (TakeFailure(Failure::RegisterClass) || !className || !proc) {
    errno = EINVAL;
    return false;
  }
  classes_[className] = WindowClass{proc, whiteBackground};
  return true;
}

bool QueuedPlatform::IsClassRegistered(InstanceHandle, const char* className) {
  return className && classes_.count(className) > 0;
}

WindowHandle QueuedPlatform::CreateWindow(InstanceHandle, const char* className, const char* title, bool fullScreen,
                                          int width, int height) {
  if (TakeFailure(Failure::CreateWindow) || !className) return 0;
  auto cls = classes_.find(className);
  if (cls == classes_.end()) return 0;
  std::unique_ptr<Window> w = MakeWindow(title, fullScreen, width, height);
  if (!w) return 0;
  w->proc = cls->second.proc;
  w->whiteBackground = cls->second.whiteBackground;
  w->framebuffer.assign(static_cast<std::size_t>(w->width) * w->height, 0);
  WindowHandle handle = nextWindow_++;
  windows_[handle] = std::move(w);
  return handle;
}

bool QueuedPlatform::DestroyWindow(WindowHandle window) {
  Window* w = FindWindow(window);
  // A procedure that destroys its window again while handling WM_DESTROY must not recurse.
  if (!w || w->destroying) return false;
  w->destroying = true;
  w = Notify(*w, window, WM_DESTROY);
  if (!w) return true;
  ReleaseWindow(*w);
  windows_.erase(window);
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.window == window; }),
                timers_.end());
  if (caret_.window == window) caret_ = CaretState{};
  return true;
}

bool QueuedPlatform::GetClientSize(WindowHandle window, int* width, int* height) {
  const Window* w = FindWindow(window);
  if (!w) return false;
  if (width) *width = w->width;
  if (height) *height = w->height;
  return true;
}

bool QueuedPlatform::GetMessage(Message* out) {
  for (;;) {
    std::uint64_t now = CollectInput();
    if (!queue_.empty()) {
      Queued q = queue_.front();
      queue_.pop_front();
      *out = q.message;
      if (q.input) {
        int vk = static_cast<int>(out->wParam);
        if (out->message == WM_KEYDOWN || out->message == WM_SYSKEYDOWN) keysDown_.insert(vk);
        if (out->message == WM_KEYUP || out->message == WM_SYSKEYUP) keysDown_.erase(vk);
        // Only a posted quit ends the loop; input that says WM_QUIT is handed on like any other.
        return true;
      }
      return out->message != WM_QUIT;
    }
    if (quitPosted_) {
      quitPosted_ = false;
      *out = Message{0, WM_QUIT, 0, 0, 0};
      return false;
    }
    for (const auto& [handle, w] : windows_) {
      if (w->invalid && !w->destroying) {
        *out = Message{handle, WM_PAINT, 0, 0, 0};
        return true;
      }
    }
    auto next = std::min_element(timers_.begin(), timers_.end(),
                                 [](const Timer& a, const Timer& b) { return a.due < b.due; });
    Timer* timer = next == timers_.end() ? nullptr : &*next;
    if (WaitForTimer(timer, &now) && timer) {
      // One tick however late: the next one is a full period from now.
      timer->due = now + timer->period;
      *out = Message{timer->window, WM_TIMER, timer->id, 0, 0};
      return true;
    }
  }
}

bool QueuedPlatform::PostMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
  if (message == WM_QUIT) {
    quitPosted_ = true;
    return true;
  }
  queue_.push_back(Queued{Message{window, message, wParam, lParam, 0}, false});
  return true;
}

void QueuedPlatform::PostQuitMessage(int) { quitPosted_ = true; }

bool QueuedPlatform::TranslateMessage(const Message& m) {
  if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN) return false;
  int ch = m.typed;
  bool control = keysDown_.count(VK_CONTROL) > 0;
  int vk = static_cast<int>(m.wParam);
  if (control && vk >= 'A' && vk <= 'Z') {
    ch = vk - 'A' + 1;
  } else if (vk == VK_BACK) {
    ch = control ? 127 : 8;
  } else if (vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE) {
    ch = vk;
  }
  if (ch == 0) return false;
  queue_.push_front(Queued{Message{m.window, WM_CHAR, static_cast<WParam>(ch), 0, 0}, false});
  return true;
}

LParam QueuedPlatform::DispatchMessage(const Message& m) {
  Window* w = FindWindow(m.window);
  if (!w) return 0;
  WindowProc proc = w->proc;
  return proc(m.window, m.message, m.wParam, m.lParam);
}

LParam QueuedPlatform::DefWindowProc(WindowHandle window, std::uint32_t message, WParam, LParam) {
  Window* w = FindWindow(window);
  if (!w) return 0;
  switch (message) {
    case WM_PAINT:
      ValidateWindow(window);
      return 0;
    case WM_ERASEBKGND:
      Fill(*w, 0, 0, w->width, w->height, w->whiteBackground ? 0x00FFFFFFu : 0u);
      return 1;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    default:
      return 0;
  }
}

bool QueuedPlatform::IsKeyDown(int virtualKey) { return keysDown_.count(virtualKey) > 0; }

bool QueuedPlatform::SetTimer(WindowHandle window, std::uintptr_t id, std::uint32_t periodMs) {
  if (TakeFailure(Failure::SetTimer) || !FindWindow(window)) return false;
  std::uint32_t period = std::max<std::uint32_t>(periodMs, 1);
  std::uint64_t now = MonotonicMs();
  for (Timer& t : timers_) {
    if (t.window == window && t.id == id) {
      t.period = period;
      t.due = now + period;
      return true;
    }
  }
  timers_.push_back(Timer{window, id, period, now + period});
  return true;
}

bool QueuedPlatform::KillTimer(WindowHandle window, std::uintptr_t id) {
  if (TakeFailure(Failure::KillTimer)) return false;
  auto it = std::find_if(timers_.begin(), timers_.end(),
                         [&](const Timer& t) { return t.window == window && t.id == id; });
  if (it == timers_.end()) return false;
  timers_.erase(it);
  return true;
}

void QueuedPlatform::Fill(Window& w, int x, int y, int width, int height, std::uint32_t pixel) {
  // Clipped in 64 bits: a run may start right of the window or reach past the range of int.
  const std::int64_t x0 = std::max<std::int64_t>(0, x), y0 = std::max<std::int64_t>(0, y);
  const std::int64_t x1 = std::min<std::int64_t>(w.width, std::int64_t{x} + width);
  const std::int64_t y1 = std::min<std::int64_t>(w.height, std::int64_t{y} + height);
  const bool changed = x0 < x1 && y0 < y1;
  if (changed) {
    for (std::int64_t py = y0; py < y1; ++py) {
      std::uint32_t* row = w.framebuffer.data() + py * w.width;
      std::fill(row + x0, row + x1, pixel);
    }
  }
  Drawn(w, x, y, width, height, changed);
}

bool QueuedPlatform::StretchBits(WindowHandle window, const std::uint32_t* bits, int width, int height, int dx,
                                 int dy, int dw, int dh) {
  Window* w = FindWindow(window);
  if (!w || !bits || width <= 0 || height <= 0 || dw <= 0 || dh <= 0) return false;
  if (TakeFailure(Failure::Draw)) return false;
  int x0 = std::max(0, dx), y0 = std::max(0, dy);
  int x1 = std::min(w->width, dx + dw), y1 = std::min(w->height, dy + dh);
  if (x0 < x1) {
    // A whole-number widening (the usual case) needs no column table: target column px shows source column
    // (px - dx) / factor, the same as (px - dx) * width / dw.
    const int factor = dw % width == 0 ? dw / width : 0;
    const RowWidening widening(std::max(factor, 1), x0 - dx, x1 - x0);
    // Otherwise the source column of each target column, worked out once per blit rather than per pixel.
    static std::vector<int> columns;
    if (!factor) {
      columns.resize(static_cast<std::size_t>(x1 - x0));
      for (int px = x0; px < x1; ++px) {
        columns[static_cast<std::size_t>(px - x0)] = static_cast<int>(static_cast<long long>(px - dx) * width / dw);
      }
    }
    const std::size_t rowBytes = static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t);
    int previousSy = -1;
    const std::uint32_t* previousTarget = nullptr;
    // Source row sy = (py - dy) * height / dh, followed by its remainder instead of a division per row.
    long long numerator = static_cast<long long>(y0 - dy) * height;
    int sy = static_cast<int>(numerator / dh);
    long long nextRowAt = (static_cast<long long>(sy) + 1) * dh;
    for (int py = y0; py < y1; ++py, numerator += height) {
      while (numerator >= nextRowAt) {
        ++sy;
        nextRowAt += dh;
      }
      std::uint32_t* target = w->framebuffer.data() + static_cast<std::ptrdiff_t>(py) * w->width;
      if (sy == previousSy) {
        // A replicated row is the row above it again.
        std::memcpy(target + x0, previousTarget + x0, rowBytes);
        continue;
      }
      const std::uint32_t* row = bits + static_cast<std::ptrdiff_t>(height - 1 - sy) * width;
      if (factor) {
        widening.Widen(row, target + x0);
      } else {
        for (int px = x0; px < x1; ++px) target[px] = row[columns[static_cast<std::size_t>(px - x0)]] & kPixelMask;
      }
      previousSy = sy;
      previousTarget = target;
    }
  }
  Drawn(*w, dx, dy, dw, dh, x0 < x1 && y0 < y1);
  return true;
}

bool QueuedPlatform::FillRect(WindowHandle window, int x, int y, int width, int height, Color color) {
  Window* w = FindWindow(window);
  if (!w) return false;
  Fill(*w, x, y, width, height, ColorToPixel(color));
  return true;
}

void QueuedPlatform::InvalidateWindow(WindowHandle window, bool erase) {
  Window* w = FindWindow(window);
  if (!w) return;
  w->invalid = true;
  w->erase = w->erase || erase;
}

void QueuedPlatform::ValidateWindow(WindowHandle window) {
  Window* w = FindWindow(window);
  if (!w) return;
  if (w->erase) {
    w->erase = false;
    w = Notify(*w, window, WM_ERASEBKGND);
    if (!w) return;
  }
  w->invalid = false;
}

bool QueuedPlatform::CreateCaret(WindowHandle window, int width, int height) {
  if (!FindWindow(window)) return false;
  caret_ = CaretState{true, window, 0, 0, width, height, 1};
  RestartCaretBlink();
  return true;
}

bool QueuedPlatform::DestroyCaret() {
  if (!caret_.exists) return false;
  caret_ = CaretState{};
  return true;
}

bool QueuedPlatform::SetCaretPos(int x, int y) {
  if (!caret_.exists) return false;
  caret_.x = x;
  caret_.y = y;
  RestartCaretBlink();
  return true;
}

bool QueuedPlatform::ShowCaret(WindowHandle window) {
  if (!caret_.exists || caret_.window != window || caret_.hideCount <= 0) return false;
  if (--caret_.hideCount == 0) RestartCaretBlink();
  return true;
}

bool QueuedPlatform::HideCaret(WindowHandle window) {
  if (!caret_.exists || caret_.window != window) return false;
  ++caret_.hideCount;
  return true;
}

void* QueuedPlatform::LoadLibrary(const char* path) { return path ? dlopen(path, RTLD_NOW | RTLD_LOCAL) : nullptr; }

void* QueuedPlatform::GetSymbol(void* library, const char* name) {
  return library && name ? dlsym(library, name) : nullptr;
}

void QueuedPlatform::FreeLibrary(void* library) {
  if (library) dlclose(library);
}

std::uint32_t QueuedPlatform::FramebufferPixel(WindowHandle window, int x, int y) const {
  const Window* w = FindWindow(window);
  if (!w || x < 0 || y < 0 || x >= w->width || y >= w->height) return 0;
  return w->framebuffer[static_cast<std::size_t>(y) * w->width + x];
}

}  // namespace plat
