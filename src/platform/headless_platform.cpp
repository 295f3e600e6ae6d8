// The platform for tests: no screen, a virtual clock, scripted input and read-back of what was drawn.
#include "platform/headless_platform.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace plat {
namespace {

// Windowed client areas are the configured outer size less the frame the original system drew.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 39;

constexpr FontHandle kStockFixedHandle = 1;
constexpr FontHandle kStockAnsiHandle = 2;

std::uint32_t ColorToPixel(Color c) {
  std::uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  return (r << 16) | (g << 8) | b;
}

// Faces a test can name to get a font whose characters differ in width.
bool IsProportionalFace(const char* face) {
  static const char* const kProportional[] = {"Arial", "Times New Roman", "Verdana", "MS Sans Serif", "Tahoma"};
  for (const char* p : kProportional) {
    if (face && strcasecmp(face, p) == 0) return true;
  }
  return false;
}

// The key that types a character on a US layout, and whether it needs Shift.
int KeyForChar(char c, bool* shift) {
  *shift = false;
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  if (c >= 'A' && c <= 'Z') {
    *shift = true;
    return c;
  }
  if (c >= '0' && c <= '9') return c;
  switch (c) {
    case ' ': return VK_SPACE;
    case ';': return VK_OEM_1;
    case '=': return VK_OEM_PLUS;
    case ',': return VK_OEM_COMMA;
    case '-': return VK_OEM_MINUS;
    case '.': return VK_OEM_PERIOD;
    case '/': return VK_OEM_2;
    case '`': return VK_OEM_3;
    case '[': return VK_OEM_4;
    case '\\': return VK_OEM_5;
    case ']': return VK_OEM_6;
    case '\'': return VK_OEM_7;
    default: *shift = true; return VK_OEM_1;
  }
}

}  // namespace

HeadlessPlatform::HeadlessPlatform() {
  fonts_[kStockFixedHandle] = Font{kStockFixedHeight, kStockFixedHeight / 2};
  fonts_[kStockAnsiHandle] = Font{kStockAnsiHeight, kStockAnsiHeight / 2};
}

HeadlessPlatform::~HeadlessPlatform() = default;

bool HeadlessPlatform::TakeFailure(Failure kind) { return failures_.erase(kind) > 0; }

HeadlessPlatform::Window* HeadlessPlatform::FindWindow(WindowHandle window) {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : &it->second;
}

const HeadlessPlatform::Window* HeadlessPlatform::FindWindow(WindowHandle window) const {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : &it->second;
}

bool HeadlessPlatform::RegisterClass(InstanceHandle, const char* className, WindowProc proc, bool whiteBackground) {
  if (TakeFailure(Failure::RegisterClass) || !className || !proc) {
    errno = EINVAL;
    return false;
  }
  classes_[className] = WindowClass{proc, whiteBackground};
  return true;
}

bool HeadlessPlatform::IsClassRegistered(InstanceHandle, const char* className) {
  return className && classes_.count(className) > 0;
}

WindowHandle HeadlessPlatform::CreateWindow(InstanceHandle, const char* className, const char*, bool fullScreen,
                                            int width, int height) {
  if (TakeFailure(Failure::CreateWindow) || !className) return 0;
  auto cls = classes_.find(className);
  if (cls == classes_.end()) return 0;
  Window w;
  w.className = className;
  w.proc = cls->second.proc;
  w.whiteBackground = cls->second.whiteBackground;
  if (fullScreen) {
    w.width = screenWidth_;
    w.height = screenHeight_;
  } else {
    w.width = std::max(1, width - kFrameWidth);
    w.height = std::max(1, height - kFrameHeight);
  }
  w.framebuffer.assign(static_cast<std::size_t>(w.width) * w.height, 0);
  w.invalid = true;
  w.erase = true;
  WindowHandle handle = nextWindow_++;
  windows_[handle] = std::move(w);
  return handle;
}

bool HeadlessPlatform::DestroyWindow(WindowHandle window) {
  Window* w = FindWindow(window);
  if (!w) return false;
  WindowProc proc = w->proc;
  proc(window, WM_DESTROY, 0, 0);
  windows_.erase(window);
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.window == window; }),
                timers_.end());
  if (caret_.window == window) caret_ = CaretState{};
  return true;
}

bool HeadlessPlatform::GetClientSize(WindowHandle window, int* width, int* height) {
  const Window* w = FindWindow(window);
  if (!w) return false;
  if (width) *width = w->width;
  if (height) *height = w->height;
  return true;
}

bool HeadlessPlatform::GetScreenSize(int* width, int* height) {
  if (width) *width = screenWidth_;
  if (height) *height = screenHeight_;
  return true;
}

bool HeadlessPlatform::GetMessage(Message* out) {
  for (;;) {
    if (!queue_.empty()) {
      *out = queue_.front();
      queue_.pop_front();
      return out->message != WM_QUIT;
    }
    if (!input_.empty()) {
      *out = input_.front();
      input_.pop_front();
      inputRanOut_ = false;
      // Scripted input pushed before the window existed goes to the main window.
      if (out->window == 0) out->window = MainWindow();
      if (out->message == WM_KEYDOWN || out->message == WM_SYSKEYDOWN) keysDown_.insert(static_cast<int>(out->wParam));
      if (out->message == WM_KEYUP || out->message == WM_SYSKEYUP) keysDown_.erase(static_cast<int>(out->wParam));
      return true;
    }
    if (quitPosted_) {
      quitPosted_ = false;
      *out = Message{0, WM_QUIT, 0, 0, 0};
      return false;
    }
    for (auto& [handle, w] : windows_) {
      if (w.invalid) {
        *out = Message{handle, WM_PAINT, 0, 0, 0};
        return true;
      }
    }
    if (!inputRanOut_) {
      inputRanOut_ = true;
      inputRanOutAt_ = now_;
    }
    auto next = std::min_element(timers_.begin(), timers_.end(),
                                 [](const Timer& a, const Timer& b) { return a.due < b.due; });
    if (next == timers_.end() || next->due > inputRanOutAt_ + starvationLimitMs_) {
      // Nothing will ever arrive: end the run instead of hanging the test.
      starved_ = true;
      quitPosted_ = true;
      continue;
    }
    if (next->due > now_) now_ = next->due;
    // One tick however late: the next one is a full period from now.
    next->due = now_ + next->period;
    *out = Message{next->window, WM_TIMER, next->id, 0, 0};
    return true;
  }
}

bool HeadlessPlatform::PostMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
  if (message == WM_QUIT) {
    quitPosted_ = true;
    return true;
  }
  queue_.push_back(Message{window, message, wParam, lParam, 0});
  return true;
}

void HeadlessPlatform::PostQuitMessage(int) { quitPosted_ = true; }

bool HeadlessPlatform::TranslateMessage(const Message& m) {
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
  queue_.push_front(Message{m.window, WM_CHAR, static_cast<WParam>(ch), 0, 0});
  return true;
}

LParam HeadlessPlatform::DispatchMessage(const Message& m) {
  Window* w = FindWindow(m.window);
  if (!w) return 0;
  WindowProc proc = w->proc;
  return proc(m.window, m.message, m.wParam, m.lParam);
}

LParam HeadlessPlatform::DefWindowProc(WindowHandle window, std::uint32_t message, WParam, LParam) {
  Window* w = FindWindow(window);
  if (!w) return 0;
  switch (message) {
    case WM_PAINT:
      ValidateWindow(window);
      return 0;
    case WM_ERASEBKGND:
      Fill(*w, 0, 0, w->width, w->height, w->whiteBackground ? 0x00FFFFFFu : 0u);
      ClearText(*w, 0, 0, w->width, w->height);
      return 1;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    default:
      return 0;
  }
}

bool HeadlessPlatform::IsKeyDown(int virtualKey) { return keysDown_.count(virtualKey) > 0; }

bool HeadlessPlatform::SetTimer(WindowHandle window, std::uintptr_t id, std::uint32_t periodMs) {
  if (TakeFailure(Failure::SetTimer) || !FindWindow(window)) return false;
  std::uint32_t period = std::max<std::uint32_t>(periodMs, 1);
  for (Timer& t : timers_) {
    if (t.window == window && t.id == id) {
      t.period = period;
      t.due = now_ + period;
      return true;
    }
  }
  timers_.push_back(Timer{window, id, period, now_ + period});
  return true;
}

bool HeadlessPlatform::KillTimer(WindowHandle window, std::uintptr_t id) {
  if (TakeFailure(Failure::KillTimer)) return false;
  auto it = std::find_if(timers_.begin(), timers_.end(),
                         [&](const Timer& t) { return t.window == window && t.id == id; });
  if (it == timers_.end()) return false;
  timers_.erase(it);
  return true;
}

void HeadlessPlatform::Fill(Window& w, int x, int y, int width, int height, std::uint32_t pixel) {
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(w.width, x + width), y1 = std::min(w.height, y + height);
  for (int py = y0; py < y1; ++py) {
    std::fill(w.framebuffer.begin() + static_cast<std::ptrdiff_t>(py) * w.width + x0,
              w.framebuffer.begin() + static_cast<std::ptrdiff_t>(py) * w.width + x1, pixel);
  }
}

void HeadlessPlatform::ClearText(Window& w, int x, int y, int width, int height) {
  for (auto it = w.text.begin(); it != w.text.end();) {
    int ty = it->first.first, tx = it->first.second;
    if (ty >= y && ty < y + height && tx >= x && tx < x + width) {
      it = w.text.erase(it);
    } else {
      ++it;
    }
  }
}

bool HeadlessPlatform::StretchBits(WindowHandle window, const std::uint32_t* bits, int width, int height, int dx,
                                   int dy, int dw, int dh) {
  Window* w = FindWindow(window);
  if (!w || !bits || width <= 0 || height <= 0 || dw <= 0 || dh <= 0) return false;
  if (TakeFailure(Failure::Draw)) return false;
  int x0 = std::max(0, dx), y0 = std::max(0, dy);
  int x1 = std::min(w->width, dx + dw), y1 = std::min(w->height, dy + dh);
  for (int py = y0; py < y1; ++py) {
    int sy = static_cast<int>(static_cast<long long>(py - dy) * height / dh);
    const std::uint32_t* row = bits + static_cast<std::ptrdiff_t>(height - 1 - sy) * width;
    for (int px = x0; px < x1; ++px) {
      int sx = static_cast<int>(static_cast<long long>(px - dx) * width / dw);
      w->framebuffer[static_cast<std::size_t>(py) * w->width + px] = row[sx] & 0x00FFFFFFu;
    }
  }
  ClearText(*w, dx, dy, dw, dh);
  ++blitCount_;
  return true;
}

bool HeadlessPlatform::FillRect(WindowHandle window, int x, int y, int width, int height, Color color) {
  Window* w = FindWindow(window);
  if (!w) return false;
  Fill(*w, x, y, width, height, ColorToPixel(color));
  ClearText(*w, x, y, width, height);
  return true;
}

void HeadlessPlatform::InvalidateWindow(WindowHandle window, bool erase) {
  Window* w = FindWindow(window);
  if (!w) return;
  w->invalid = true;
  w->erase = w->erase || erase;
}

void HeadlessPlatform::ValidateWindow(WindowHandle window) {
  Window* w = FindWindow(window);
  if (!w) return;
  if (w->erase) {
    w->erase = false;
    WindowProc proc = w->proc;
    proc(window, WM_ERASEBKGND, 0, 0);
    w = FindWindow(window);
    if (!w) return;
  }
  w->invalid = false;
}

FontHandle HeadlessPlatform::StockFont(int id) {
  if (id == kStockSystemFixedFont) return kStockFixedHandle;
  if (id == kStockAnsiFixedFont) return kStockAnsiHandle;
  return 0;
}

FontHandle HeadlessPlatform::CreateFont(const char* face, int height, int) {
  if (TakeFailure(Failure::CreateFont)) return 0;
  int h = height > 0 ? height : 16;
  FontHandle handle = nextFont_++;
  Font f{h, std::max(1, h / 2)};
  fonts_[handle] = f;
  if (IsProportionalFace(face)) proportional_.insert(handle);
  return handle;
}

void HeadlessPlatform::DeleteFont(FontHandle font) {
  if (font == kStockFixedHandle || font == kStockAnsiHandle) return;
  fonts_.erase(font);
  proportional_.erase(font);
}

bool HeadlessPlatform::GetFontMetrics(FontHandle font, FontMetrics* out) {
  auto it = fonts_.find(font);
  if (it == fonts_.end() || !out) return false;
  bool proportional = proportional_.count(font) > 0;
  out->height = it->second.height;
  // A proportional face has wider capitals than its blank.
  out->maxCharWidth = proportional ? it->second.width + 2 : it->second.width;
  out->blankWidth = it->second.width;
  out->fixedPitch = !proportional;
  return true;
}

bool HeadlessPlatform::TextOut(WindowHandle window, FontHandle font, int x, int y, const char* text, int count,
                               Color textColor, Color backColor) {
  Window* w = FindWindow(window);
  auto f = fonts_.find(font);
  if (!w || f == fonts_.end() || (!text && count > 0)) return false;
  if (count <= 0) return true;
  int cw = f->second.width, ch = f->second.height;
  ClearText(*w, x, y, cw * count, ch);
  Fill(*w, x, y, cw * count, ch, ColorToPixel(backColor));
  std::uint32_t fg = ColorToPixel(textColor);
  for (int i = 0; i < count; ++i) {
    int cx = x + i * cw;
    w->text[{y, cx}] = text[i];
    // One pixel of ink per visible character keeps colours checkable.
    if (text[i] != ' ') {
      int px = cx + cw / 2, py = y + ch / 2;
      if (px >= 0 && px < w->width && py >= 0 && py < w->height) {
        w->framebuffer[static_cast<std::size_t>(py) * w->width + px] = fg;
      }
    }
  }
  return true;
}

bool HeadlessPlatform::CreateCaret(WindowHandle window, int width, int height) {
  if (!FindWindow(window)) return false;
  caret_ = CaretState{true, window, 0, 0, width, height, 1};
  return true;
}

bool HeadlessPlatform::DestroyCaret() {
  if (!caret_.exists) return false;
  caret_ = CaretState{};
  return true;
}

bool HeadlessPlatform::SetCaretPos(int x, int y) {
  if (!caret_.exists) return false;
  caret_.x = x;
  caret_.y = y;
  return true;
}

bool HeadlessPlatform::ShowCaret(WindowHandle window) {
  if (!caret_.exists || caret_.window != window || caret_.hideCount <= 0) return false;
  --caret_.hideCount;
  return true;
}

bool HeadlessPlatform::HideCaret(WindowHandle window) {
  if (!caret_.exists || caret_.window != window) return false;
  ++caret_.hideCount;
  return true;
}

bool HeadlessPlatform::GetClipboardText(std::string* out) {
  if (TakeFailure(Failure::Clipboard) || !hasClipboard_ || !out) return false;
  *out = clipboard_;
  return true;
}

int HeadlessPlatform::MessageBox(const char* text, const char* caption) {
  messageBoxes_.push_back(MessageBoxRecord{caption ? caption : "", text ? text : ""});
  return kIdOk;
}

bool HeadlessPlatform::GetSystemErrorText(std::string* out) {
  if (!out || errno == 0) return false;
  *out = std::strerror(errno);
  return true;
}

void HeadlessPlatform::Sleep(std::uint32_t ms) { now_ += ms; }

std::uint64_t HeadlessPlatform::MonotonicMs() { return now_; }

LocalTime HeadlessPlatform::GetLocalTime() {
  // A fixed day, so seeded runs repeat; the clock still moves with virtual time.
  std::uint64_t s = now_ / 1000;
  LocalTime t;
  t.year = 2026;
  t.month = 1;
  t.day = 1;
  t.hour = static_cast<int>(12 + (s / 3600) % 12);
  t.minute = static_cast<int>((s / 60) % 60);
  t.second = static_cast<int>(s % 60);
  t.millisecond = static_cast<int>(now_ % 1000);
  t.weekday = 4;
  return t;
}

void* HeadlessPlatform::LoadLibrary(const char* path) { return path ? dlopen(path, RTLD_NOW | RTLD_LOCAL) : nullptr; }

void* HeadlessPlatform::GetSymbol(void* library, const char* name) {
  return library && name ? dlsym(library, name) : nullptr;
}

void HeadlessPlatform::FreeLibrary(void* library) {
  if (library) dlclose(library);
}

bool HeadlessPlatform::OpenAudio(const AudioFormat&, AudioCallback, void*) { return false; }
void HeadlessPlatform::CloseAudio() {}
void HeadlessPlatform::LockAudio() {}
void HeadlessPlatform::UnlockAudio() {}

void HeadlessPlatform::PushKeyDown(int virtualKey, std::uint8_t typed) {
  input_.push_back(Message{0, WM_KEYDOWN, static_cast<WParam>(virtualKey), 0, typed});
}

void HeadlessPlatform::PushKeyUp(int virtualKey) {
  input_.push_back(Message{0, WM_KEYUP, static_cast<WParam>(virtualKey), 0, 0});
}

void HeadlessPlatform::PushKey(int virtualKey, bool shift, bool control) {
  if (shift) PushKeyDown(VK_SHIFT);
  if (control) PushKeyDown(VK_CONTROL);
  PushKeyDown(virtualKey);
  PushKeyUp(virtualKey);
  if (control) PushKeyUp(VK_CONTROL);
  if (shift) PushKeyUp(VK_SHIFT);
}

void HeadlessPlatform::PushText(const std::string& text) {
  for (char c : text) {
    bool shift = false;
    int vk = KeyForChar(c, &shift);
    if (shift) PushKeyDown(VK_SHIFT);
    PushKeyDown(vk, static_cast<std::uint8_t>(c));
    PushKeyUp(vk);
    if (shift) PushKeyUp(VK_SHIFT);
  }
}

void HeadlessPlatform::PushClose() { input_.push_back(Message{0, WM_CLOSE, 0, 0, 0}); }

void HeadlessPlatform::PushFocus(bool gained) {
  input_.push_back(Message{0, gained ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0, 0});
}

void HeadlessPlatform::PushMessage(std::uint32_t message, WParam wParam, LParam lParam, WindowHandle window) {
  input_.push_back(Message{window, message, wParam, lParam, 0});
}

bool HeadlessPlatform::InputPending() const { return !input_.empty(); }

WindowHandle HeadlessPlatform::MainWindow() const { return windows_.empty() ? 0 : windows_.begin()->first; }

int HeadlessPlatform::ClientWidth() const {
  const Window* w = FindWindow(MainWindow());
  return w ? w->width : 0;
}

int HeadlessPlatform::ClientHeight() const {
  const Window* w = FindWindow(MainWindow());
  return w ? w->height : 0;
}

std::uint32_t HeadlessPlatform::Pixel(int x, int y) const {
  const Window* w = FindWindow(MainWindow());
  if (!w || x < 0 || y < 0 || x >= w->width || y >= w->height) return 0;
  return w->framebuffer[static_cast<std::size_t>(y) * w->width + x];
}

std::string HeadlessPlatform::ScreenText(int x, int y, int count, int cellWidth) const {
  std::string out(count > 0 ? count : 0, ' ');
  const Window* w = FindWindow(MainWindow());
  if (!w) return out;
  for (int i = 0; i < count; ++i) {
    auto it = w->text.find({y, x + i * cellWidth});
    if (it != w->text.end()) out[i] = it->second;
  }
  return out;
}

bool HeadlessPlatform::HasTimer(WindowHandle window, std::uintptr_t id) const {
  return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.window == window && t.id == id; });
}

bool HeadlessPlatform::IsWindowInvalid() const {
  const Window* w = FindWindow(MainWindow());
  return w && w->invalid;
}

}  // namespace plat
