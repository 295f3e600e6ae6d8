// The platform for tests: no screen, a virtual clock, scripted input and read-back of what was drawn.
#include "platform/headless_platform.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace plat {
namespace {

// Stands in for a real device: windows are pixel buffers, fonts are cells of a fixed size, and
// time is a counter that Sleep moves on. Tests script input with the Push calls, and CollectInput
// hands it to the base class's queue one message at a time. Waiting for a timer moves the clock to
// its due time, so a run need not wait in real time, and a wait that reaches too far past the end
// of the input ends the run. Sleeping also pulls audio through the callback for the time it
// covers. Text is kept both as ink and as characters by position, so tests can read it back.
constexpr FontHandle kStockFixedHandle = 1;
constexpr FontHandle kStockAnsiHandle = 2;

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
  // Virtual key codes of letters are the capitals, so 'c' gives 'C' without Shift.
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
    // Any character not listed is sent as Shift with this key; the character itself still travels
    // as the typed byte that PushText adds.
    default: *shift = true; return VK_OEM_1;
  }
}

}  // namespace

HeadlessPlatform::HeadlessPlatform() {
  // The stock fonts share the map with created ones, so metrics and text calls look them up alike.
  fonts_[kStockFixedHandle] = Font{kStockFixedHeight, kStockFixedHeight / 2};
  fonts_[kStockAnsiHandle] = Font{kStockAnsiHeight, kStockAnsiHeight / 2};
}

HeadlessPlatform::~HeadlessPlatform() = default;

// Asking also disarms: the kind is erased, so the next such call goes ahead unless the failure is
// armed again.
bool HeadlessPlatform::TakeFailure(Failure kind) { return failures_.erase(kind) > 0; }

const HeadlessPlatform::HeadlessWindow* HeadlessPlatform::FindHeadlessWindow(WindowHandle window) const {
  return static_cast<const HeadlessWindow*>(FindWindow(window));
}

std::unique_ptr<QueuedPlatform::Window> HeadlessPlatform::MakeWindow(const char*, bool fullScreen, int width,
                                                                     int height) {
  auto w = std::make_unique<HeadlessWindow>();
  if (fullScreen) {
    w->width = screenWidth_;
    w->height = screenHeight_;
  } else {
    // The requested size includes the window frame. The minimum of 1 keeps a request smaller than
    // the frame from giving an empty or negative client area.
    w->width = std::max(1, width - kFrameWidth);
    w->height = std::max(1, height - kFrameHeight);
  }
  return w;
}

bool HeadlessPlatform::GetScreenSize(int* width, int* height) {
  if (width) *width = screenWidth_;
  if (height) *height = screenHeight_;
  return true;
}

std::uint64_t HeadlessPlatform::CollectInput() {
  // Scripted input waits until the queue is empty, so whatever is already queued is handled before
  // the next key arrives.
  if (queue_.empty() && !input_.empty()) {
    Message m = input_.front();
    input_.pop_front();
    // New input restarts the limit that WaitForTimer counts from the moment the script ran dry.
    inputRanOut_ = false;
    // Scripted input pushed before the window existed goes to the main window.
    if (m.window == 0) m.window = MainWindow();
    QueueInput(m);
  }
  return now_;
}

bool HeadlessPlatform::WaitForTimer(Timer* next, std::uint64_t* now) {
  // Only the first wait without input sets the start, so a timer that keeps re-arming cannot keep
  // a run alive for ever. With a limit of 1000 ms and input gone at 5000, a timer due at 6000 is
  // still served and one due at 6001 ends the run.
  if (!inputRanOut_) {
    inputRanOut_ = true;
    inputRanOutAt_ = now_;
  }
  if (!next || next->due > inputRanOutAt_ + starvationLimitMs_) {
    // Nothing will ever arrive: end the run instead of hanging the test.
    starved_ = true;
    quitPosted_ = true;
    return false;
  }
  // Waiting for a timer is time passing too: the device plays on through it.
  if (next->due > now_) Sleep(static_cast<std::uint32_t>(std::min<std::uint64_t>(next->due - now_, std::uint64_t{UINT32_MAX})));
  *now = now_;
  return true;
}

void HeadlessPlatform::Drawn(Window& w, int x, int y, int width, int height, bool) {
  // What was drawn over is no longer text, even where it lies outside the window.
  auto& text = static_cast<HeadlessWindow&>(w).text;
  for (auto it = text.begin(); it != text.end();) {
    // Wide sums: a run may reach past the range of int.
    std::int64_t ty = it->first.first, tx = it->first.second;
    // A character counts by its top left corner, and the right and bottom edges are outside: a
    // width of 8 at x 10 clears characters that start at 10 to 17. One that starts further left
    // stays, even if its cell is partly covered.
    if (ty >= y && ty < std::int64_t{y} + height && tx >= x && tx < std::int64_t{x} + width) {
      it = text.erase(it);
    } else {
      ++it;
    }
  }
}

bool HeadlessPlatform::StretchBits(WindowHandle window, const std::uint32_t* bits, int width, int height, int dx,
                                   int dy, int dw, int dh) {
  if (!QueuedPlatform::StretchBits(window, bits, width, height, dx, dy, dw, dh)) return false;
  ++blitCount_;
  return true;
}

FontHandle HeadlessPlatform::StockFont(int id) {
  if (id == kStockSystemFixedFont) return kStockFixedHandle;
  if (id == kStockAnsiFixedFont) return kStockAnsiHandle;
  return 0;
}

FontHandle HeadlessPlatform::CreateFont(const char* face, int height, int) {
  if (TakeFailure(Failure::CreateFont)) return 0;
  // A height of 0 or less becomes 16. The width is half the height but at least 1, so a font of
  // height 1 still advances.
  int h = height > 0 ? height : 16;
  FontHandle handle = nextFont_++;
  Font f{h, std::max(1, h / 2)};
  fonts_[handle] = f;
  if (IsProportionalFace(face)) proportional_.insert(handle);
  return handle;
}

void HeadlessPlatform::DeleteFont(FontHandle font) {
  // Only the constructor registers the stock fonts, so erasing one would leave StockFont handing
  // out a handle that TextOut refuses.
  if (font == kStockFixedHandle || font == kStockAnsiHandle) return;
  fonts_.erase(font);
  proportional_.erase(font);
}

bool HeadlessPlatform::GetFontMetrics(FontHandle font, FontMetrics* out) {
  auto it = fonts_.find(font);
  if (it == fonts_.end() || !out) return false;
  // At height 16 a proportional face reports a blank of 8 and a widest character of 10, a fixed
  // one 8 for both. TextOut advances by the blank width either way.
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
  auto* w = static_cast<HeadlessWindow*>(FindWindow(window));
  auto f = fonts_.find(font);
  if (!w || f == fonts_.end() || (!text && count > 0)) return false;
  if (count <= 0) return true;
  int cw = f->second.width, ch = f->second.height;
  // The background has to go down first, or it would cover the ink.
  Fill(*w, x, y, cw * count, ch, ColorToPixel(backColor));
  std::uint32_t fg = ColorToPixel(textColor);
  for (int i = 0; i < count; ++i) {
    int cx = x + i * cw;
    // Recorded before the bounds check below, so ScreenText also finds characters outside the
    // window.
    w->text[{y, cx}] = text[i];
    // One pixel of ink per visible character keeps colours checkable.
    if (text[i] != ' ') {
      // The ink sits mid-cell: an 8 by 16 cell at 0, 0 gets its pixel at 4, 8.
      int px = cx + cw / 2, py = y + ch / 2;
      if (px >= 0 && px < w->width && py >= 0 && py < w->height) {
        w->framebuffer[static_cast<std::size_t>(py) * w->width + px] = fg;
      }
    }
  }
  return true;
}

bool HeadlessPlatform::GetClipboardText(std::string* out) {
  // The failure is tested first, so an armed one is used up even when the clipboard is empty.
  if (TakeFailure(Failure::Clipboard) || !hasClipboard_ || !out) return false;
  *out = clipboard_;
  return true;
}

int HeadlessPlatform::MessageBox(const char* text, const char* caption) {
  // The call returns at once, and the record lets a test see what would have been shown.
  messageBoxes_.push_back(MessageBoxRecord{caption ? caption : "", text ? text : ""});
  return kIdOk;
}

bool HeadlessPlatform::GetSystemErrorText(std::string* out) {
  if (!out || errno == 0) return false;
  *out = std::strerror(errno);
  return true;
}

void HeadlessPlatform::Sleep(std::uint32_t ms) {
  // The clock moves by the whole time before any audio is pulled, so a callback that asks for the
  // time sees the end of the sleep.
  now_ += ms;
  if (!audioCallback_) return;
  // The device plays on while the caller sleeps: what that time covers is pulled through the callback.
  const int frameBytes = audioFormat_.channels * audioFormat_.bitsPerSample / 8;
  // The part of a frame left over from the last sleep is carried in thousandths, so short sleeps
  // add up exactly. At a rate of 22050, 1 ms gives 22 frames and carries 50; the twentieth such
  // sleep gives 23.
  const std::uint64_t scaled = static_cast<std::uint64_t>(ms) * static_cast<std::uint64_t>(audioFormat_.rate) +
                               audioFrameRemainder_;
  std::uint64_t frames = scaled / 1000;
  audioFrameRemainder_ = scaled % 1000;
  std::uint8_t chunk[4096];
  // Rounded down to whole frames, so no callback gets part of one: at 4 bytes a frame a chunk
  // holds 1024.
  const std::uint64_t chunkFrames = sizeof(chunk) / static_cast<std::size_t>(frameBytes);
  while (frames > 0) {
    const std::uint64_t n = std::min(frames, chunkFrames);
    const int length = static_cast<int>(n) * frameBytes;
    // While the device is locked, or once the callback has closed it, the frames still due are
    // dropped rather than made up later.
    if (!PullAudio(chunk, length)) return;
    // Capture takes whole chunks up to its bound; past that the callback still runs and only the
    // recording stops.
    if (captureSleptAudio_ && sleptAudio_.size() + static_cast<std::size_t>(length) <= kMaxSleptAudioBytes) {
      sleptAudio_.insert(sleptAudio_.end(), chunk, chunk + length);
    }
    frames -= n;
  }
}

std::uint64_t HeadlessPlatform::MonotonicMs() { return now_; }

LocalTime HeadlessPlatform::GetLocalTime() {
  // A fixed day, so seeded runs repeat; the clock still moves with virtual time.
  std::uint64_t s = now_ / 1000;
  LocalTime t;
  t.year = 2026;
  t.month = 1;
  t.day = 1;
  // The hour starts at 12 and wraps after 23 back to 12, so the fixed date never has to change: 13
  // hours of virtual time read as 13.
  t.hour = static_cast<int>(12 + (s / 3600) % 12);
  t.minute = static_cast<int>((s / 60) % 60);
  t.second = static_cast<int>(s % 60);
  t.millisecond = static_cast<int>(now_ % 1000);
  t.weekday = 4;
  return t;
}

// The same formats as the SDL device takes.
bool HeadlessPlatform::OpenAudio(const AudioFormat& format, AudioCallback callback, void* user) {
  if (refuseAudio_ || !callback || !IsSupportedAudioFormat(format)) return false;
  // Comes after the checks, so a refused open leaves the current device playing. It also clears
  // any lock depth the old device still held.
  CloseAudio();
  audioFormat_ = format;
  audioCallback_ = callback;
  audioUser_ = user;
  audioFrameRemainder_ = 0;
  ++audioOpens_;
  return true;
}

void HeadlessPlatform::CloseAudio() {
  // A null callback is what marks the device as closed: Sleep, the lock calls and PullAudio all
  // test it.
  audioCallback_ = nullptr;
  audioUser_ = nullptr;
  audioLockDepth_ = 0;
}

void HeadlessPlatform::LockAudio() {
  if (!audioCallback_) return;
  ++audioLocks_;
  // Locks nest, and PullAudio refuses until each has been undone.
  ++audioLockDepth_;
}

void HeadlessPlatform::UnlockAudio() {
  if (audioCallback_ && audioLockDepth_ > 0) --audioLockDepth_;
}

bool HeadlessPlatform::PullAudio(std::uint8_t* bytes, int length) {
  if (!audioCallback_ || audioLockDepth_ > 0 || !bytes || length <= 0) return false;
  // Runs on the caller's own thread, so the bytes are ready when this returns.
  audioCallback_(audioUser_, bytes, length);
  return true;
}

void HeadlessPlatform::PushKeyDown(int virtualKey, std::uint8_t typed) {
  input_.push_back(Message{0, WM_KEYDOWN, static_cast<WParam>(virtualKey), 0, typed});
}

void HeadlessPlatform::PushKeyUp(int virtualKey) {
  input_.push_back(Message{0, WM_KEYUP, static_cast<WParam>(virtualKey), 0, 0});
}

void HeadlessPlatform::PushKey(int virtualKey, bool shift, bool control) {
  // Modifiers go down first and come up last, in reverse order, so they are held through both
  // messages of the key.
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
    // An 'A' becomes four messages: Shift down, the key down with its typed byte, the key up,
    // Shift up.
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
  // Joins the scripted input, so it keeps its place among pushed keys. A window of 0 becomes the
  // main window on delivery.
  input_.push_back(Message{window, message, wParam, lParam, 0});
}

// A message that CollectInput has already moved to the queue no longer counts.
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

std::uint32_t HeadlessPlatform::Pixel(int x, int y) const { return FramebufferPixel(MainWindow(), x, y); }

std::string HeadlessPlatform::ScreenText(int x, int y, int count, int cellWidth) const {
  std::string out(count > 0 ? count : 0, ' ');
  const HeadlessWindow* w = FindHeadlessWindow(MainWindow());
  if (!w) return out;
  for (int i = 0; i < count; ++i) {
    // Positions must match exactly, so x, y and cellWidth have to be those the text was drawn
    // with: text drawn at x 10 in cells of 8 is found at 10, 18 and 26. A position without a
    // character stays blank, which keeps the result count characters long.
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
