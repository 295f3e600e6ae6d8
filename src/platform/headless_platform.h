// The platform for tests: no screen, a virtual clock, scripted input and read-back of what was drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/queued_platform.h"

namespace plat {

class HeadlessPlatform : public QueuedPlatform {
 public:
  struct MessageBoxRecord {
    std::string caption;
    std::string text;
  };

  HeadlessPlatform();
  ~HeadlessPlatform() override;

  // --- Platform ---
  bool GetScreenSize(int* width, int* height) override;
  bool StretchBits(WindowHandle window, const std::uint32_t* bits, int width, int height, int dx, int dy, int dw,
                   int dh) override;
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

  // --- Scripted input (queued behind what is already waiting) ---
  // A key press and release; Shift and Control are pressed around it when asked.
  void PushKey(int virtualKey, bool shift = false, bool control = false);
  void PushKeyDown(int virtualKey, std::uint8_t typed = 0);
  void PushKeyUp(int virtualKey);
  // Each character typed as its key (letters by their upper-case key, Shift for capitals).
  void PushText(const std::string& text);
  void PushClose();
  void PushFocus(bool gained);
  // Any message to the main (first) window, or to another handle.
  void PushMessage(std::uint32_t message, WParam wParam = 0, LParam lParam = 0, WindowHandle window = 0);
  bool InputPending() const;

  // --- Set-up ---
  void SetClipboard(const std::string& text) { clipboard_ = text; hasClipboard_ = true; }
  void ClearClipboard() { clipboard_.clear(); hasClipboard_ = false; }
  void SetScreenSize(int width, int height) { screenWidth_ = width; screenHeight_ = height; }
  void FailNext(Failure kind) { failures_.insert(kind); }
  // How much virtual time may pass once scripted input has run out, before quit is posted.
  void SetStarvationLimitMs(std::uint64_t ms) { starvationLimitMs_ = ms; }
  // While set, OpenAudio fails, as on a machine without a sound device.
  void RefuseAudio(bool refuse) { refuseAudio_ = refuse; }

  // --- Sound device: nothing plays by itself; its output is pulled by hand, or by the clock's passing (Sleep,
  // and the wait for a timer) ---
  // Runs the device's callback for length bytes; false (and nothing written) when no device is open, or while
  // the audio lock is held (a real device would wait for it).
  bool PullAudio(std::uint8_t* bytes, int length);
  // The clock's passing pulls the bytes its time covers at the device's rate; while capturing they are kept for
  // SleptAudio (up to kMaxSleptAudioBytes).
  void CaptureSleptAudio(bool capture) { captureSleptAudio_ = capture; }
  const std::vector<std::uint8_t>& SleptAudio() const { return sleptAudio_; }
  void ClearSleptAudio() { sleptAudio_.clear(); }
  bool AudioOpen() const { return audioCallback_ != nullptr; }
  const AudioFormat& OpenedAudioFormat() const { return audioFormat_; }
  int AudioOpenCount() const { return audioOpens_; }
  int AudioLockCount() const { return audioLocks_; }
  int AudioLockDepth() const { return audioLockDepth_; }
  static constexpr std::size_t kMaxSleptAudioBytes = 16u << 20;

  // --- Read-back ---
  WindowHandle MainWindow() const;
  int ClientWidth() const;
  int ClientHeight() const;
  // The framebuffer pixel (B, G, R, 0 in memory, so 0x00RRGGBB as a number), top-down coordinates.
  std::uint32_t Pixel(int x, int y) const;
  // count characters drawn at pixel row y from pixel x on, one cell width apart; blanks where nothing was drawn.
  std::string ScreenText(int x, int y, int count, int cellWidth) const;
  const CaretState& Caret() const { return caret_; }
  const std::vector<MessageBoxRecord>& MessageBoxes() const { return messageBoxes_; }
  bool Starved() const { return starved_; }
  int TimerCount() const { return static_cast<int>(timers_.size()); }
  bool HasTimer(WindowHandle window, std::uintptr_t id) const;
  std::uint64_t Now() const { return now_; }
  // Number of StretchBits calls that drew something.
  int BlitCount() const { return blitCount_; }
  bool IsWindowInvalid() const;

  // Font sizes headless fonts report: the cell is height high and height / 2 wide (at least 1).
  static constexpr int kStockFixedHeight = 15;
  static constexpr int kStockAnsiHeight = 12;

 private:
  struct HeadlessWindow : Window {
    // Text drawn per pixel position (y, x) -> character.
    std::map<std::pair<int, int>, char> text;
  };
  struct Font {
    int height;
    int width;
  };

  bool TakeFailure(Failure kind) override;
  std::unique_ptr<Window> MakeWindow(const char* title, bool fullScreen, int width, int height) override;
  std::uint64_t CollectInput() override;
  bool WaitForTimer(Timer* next, std::uint64_t* now) override;
  void Drawn(Window& w, int x, int y, int width, int height, bool changed) override;
  const HeadlessWindow* FindHeadlessWindow(WindowHandle window) const;

  std::deque<Message> input_;   // scripted input, fed into the queue one at a time
  std::map<FontHandle, Font> fonts_;
  std::set<FontHandle> proportional_;
  FontHandle nextFont_ = 100;
  std::string clipboard_;
  bool hasClipboard_ = false;
  std::vector<MessageBoxRecord> messageBoxes_;
  std::set<Failure> failures_;
  int screenWidth_ = 1024, screenHeight_ = 768;
  std::uint64_t now_ = 0;
  std::uint64_t inputRanOutAt_ = 0;
  bool inputRanOut_ = false;
  std::uint64_t starvationLimitMs_ = 60000;
  bool starved_ = false;
  int blitCount_ = 0;
  bool refuseAudio_ = false;
  AudioFormat audioFormat_;
  AudioCallback audioCallback_ = nullptr;
  void* audioUser_ = nullptr;
  // Thousandths of a frame left over from the last Sleep, so many short sleeps pull as much as one long one.
  std::uint64_t audioFrameRemainder_ = 0;
  bool captureSleptAudio_ = false;
  std::vector<std::uint8_t> sleptAudio_;
  int audioOpens_ = 0;
  int audioLocks_ = 0;
  int audioLockDepth_ = 0;
};

}  // namespace plat
