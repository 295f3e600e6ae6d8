// The SDL platform on the offscreen driver: window, blit, timer, fonts, events, close; and the key translation.
#include "platform/sdl_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/sdl_platform_internal.h"

namespace {

// Runs the SDL platform without a real screen or sound card. The fixture selects the drivers,
// makes the platform and opens a window with a 100 by 100 client area; PumpUntil then takes,
// translates and dispatches messages into RecordingProc, which logs them in g_seen. Because that
// procedure posts quit on WM_DESTROY, closing the window also ends the pump. Tests feed in raw SDL
// events or call the platform directly and check messages, pixels and key state. The last two
// tests need no window: they check the key translation and the driver refusal against tables.
plat::Platform* g_platform = nullptr;
// Holds what reached the window procedure, including messages sent straight to it that GetMessage
// never returns, so erasing and destruction are looked up here.
std::vector<std::uint32_t> g_seen;

// Passing messages on matters: the default procedure erases the background and turns WM_CLOSE into
// a destroy.
plat::LParam RecordingProc(plat::WindowHandle window, std::uint32_t message, plat::WParam wParam,
                           plat::LParam lParam) {
  g_seen.push_back(message);
  if (message == plat::WM_DESTROY) g_platform->PostQuitMessage(0);
  return g_platform->DefWindowProc(window, message, wParam, lParam);
}

class SdlPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads these variables when it starts its video and audio, so they must be set before the
    // platform is made. The final 1 overrides a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform_ = plat::MakeSdlPlatform();
    g_platform = platform_.get();
    // Emptied before CreateWindow, so messages sent during creation are kept.
    g_seen.clear();
    ASSERT_TRUE(platform_->RegisterClass(nullptr, "SdlTest", RecordingProc, true));
    window_ = platform_->CreateWindow(nullptr, "SdlTest", "Test window", false, 116, 139);
    ASSERT_NE(window_, 0u);
  }
  // The platform goes first and g_platform is cleared after it, so the pointer still holds if the
  // window procedure runs during the teardown.
  void TearDown() override {
    platform_.reset();
    g_platform = nullptr;
  }

  plat::Platform& P() { return *platform_; }
  std::uint32_t Pixel(int x, int y) { return plat::SdlFramebufferPixel(P(), window_, x, y); }

  // Dispatches messages until one matches; false when quit comes first or nothing matched in a bounded number.
  bool PumpUntil(std::uint32_t message, plat::Message* got = nullptr) {
    // The limit turns an endless run of messages, such as paints that keep coming back, into a
    // failed test instead of a hang.
    for (int i = 0; i < 10000; ++i) {
      plat::Message m;
      if (!P().GetMessage(&m)) return false;
      P().TranslateMessage(m);
      P().DispatchMessage(m);
      // Compared only after dispatch, so when this returns true the window procedure has already
      // handled the message and its effects can be checked at once.
      if (m.message == message) {
        if (got) *got = m;
        return true;
      }
    }
    return false;
  }

  // The platform's handle is not an SDL window, so this looks for one by title among the low
  // window ids. The title has to stay the same as the one passed to CreateWindow in SetUp.
  SDL_Window* SdlWindow() {
    for (Uint32 id = 1; id < 64; ++id) {
      SDL_Window* w = SDL_GetWindowFromID(id);
      if (w && std::strcmp(SDL_GetWindowTitle(w), "Test window") == 0) return w;
    }
    return nullptr;
  }

  std::unique_ptr<plat::Platform> platform_;
  plat::WindowHandle window_ = 0;
};

// SDL calls the mixer from its own audio thread, which is why the counter is atomic.
void SilentMixer(void* user, std::uint8_t* stream, int length) {
  std::memset(stream, 0x80, static_cast<std::size_t>(length));
  static_cast<std::atomic<int>*>(user)->fetch_add(1);
}

TEST_F(SdlPlatformTest, WindowBlitTimerFontsAndClose) {
  int w = 0, h = 0;
  ASSERT_TRUE(P().GetClientSize(window_, &w, &h));
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 100);

  // The first paint erases to the class's white; the timer ticks through GetMessage.
  ASSERT_TRUE(P().SetTimer(window_, 7, 2));
  plat::Message tick;
  // The window's first paint is dispatched on the way to this tick, which is what puts
  // WM_ERASEBKGND into g_seen for the check below.
  ASSERT_TRUE(PumpUntil(plat::WM_TIMER, &tick));
  EXPECT_EQ(tick.wParam, 7u);
  EXPECT_EQ(tick.window, window_);
  EXPECT_NE(std::find(g_seen.begin(), g_seen.end(), plat::WM_ERASEBKGND), g_seen.end());
  EXPECT_EQ(Pixel(50, 50), 0x00FFFFFFu);
  EXPECT_TRUE(P().KillTimer(window_, 7));
  EXPECT_FALSE(P().KillTimer(window_, 7));

  // Bottom-up 2 x 2 at scale 3: the first row of the data is the bottom one.
  const std::uint32_t bits[4] = {0x00110000, 0x00220000, 0x00000033, 0xFF000044};
  ASSERT_TRUE(P().StretchBits(window_, bits, 2, 2, 10, 20, 6, 6));
  // At scale 3 the left source column covers x 10 to 12 and the right one 13 to 15. Rows 20 to 22
  // show the second data row and 23 to 25 the first; the white pixels checked afterwards lie just
  // outside that square.
  EXPECT_EQ(Pixel(10, 20), 0x00000033u);
  EXPECT_EQ(Pixel(15, 20), 0x00000044u);  // the fourth byte never reaches the framebuffer
  EXPECT_EQ(Pixel(12, 25), 0x00110000u);
  EXPECT_EQ(Pixel(13, 25), 0x00220000u);
  EXPECT_EQ(Pixel(16, 20), 0x00FFFFFFu);
  EXPECT_EQ(Pixel(10, 26), 0x00FFFFFFu);
  EXPECT_EQ(Pixel(9, 20), 0x00FFFFFFu);
  // Clipped at the edges of the client area.
  ASSERT_TRUE(P().StretchBits(window_, bits, 2, 2, -3, 97, 6, 6));
  // Starting at x -3, the left source column falls wholly off screen, so x 0 shows the right one.
  // Rows 97 to 99 hold only the upper half of the image, so 0x44 appears at both ends.
  EXPECT_EQ(Pixel(0, 97), 0x00000044u);
  EXPECT_EQ(Pixel(0, 99), 0x00000044u);
  EXPECT_FALSE(P().StretchBits(window_, nullptr, 2, 2, 0, 0, 6, 6));

  // Fonts: near the asked height; stock fonts are fixed pitch.
  plat::FontMetrics fixed, ansi, created;
  plat::FontHandle stock = P().StockFont(plat::kStockSystemFixedFont);
  ASSERT_NE(stock, 0u);
  ASSERT_TRUE(P().GetFontMetrics(stock, &fixed));
  EXPECT_EQ(fixed.height, 15);
  EXPECT_TRUE(fixed.fixedPitch);
  // Asking again for a stock font gives the same handle, not a new font.
  EXPECT_EQ(P().StockFont(plat::kStockSystemFixedFont), stock);
  ASSERT_TRUE(P().GetFontMetrics(P().StockFont(plat::kStockAnsiFixedFont), &ansi));
  EXPECT_GE(ansi.height, 12);
  EXPECT_LE(ansi.height, 13);
  plat::FontHandle bold = P().CreateFont("Courier New", 20, 700);
  ASSERT_NE(bold, 0u);
  ASSERT_TRUE(P().GetFontMetrics(bold, &created));
  EXPECT_NEAR(created.height, 20, 1);
  EXPECT_GT(created.blankWidth, 0);
  EXPECT_GE(created.maxCharWidth, created.blankWidth);
  P().DeleteFont(bold);
  EXPECT_FALSE(P().GetFontMetrics(bold, &created));
  // A face that cannot be found still yields a usable handle, not 0.
  plat::FontHandle unknown = P().CreateFont("No Such Face At All", 14, 0);
  EXPECT_NE(unknown, 0u);
  P().DeleteFont(unknown);

  // Text in opaque cells: background first, ink inside the cell, nothing past the last cell.
  const plat::Color red = plat::MakeColor(255, 0, 0), blue = plat::MakeColor(0, 0, 255);
  // The second byte, 0xE9, lies beyond ASCII, so the ink count below also shows that such a
  // character is drawn in its own cell.
  ASSERT_TRUE(P().TextOut(window_, stock, 0, 40, "A\xE9", 2, red, blue));
  EXPECT_EQ(Pixel(0, 40), 0x000000FFu);
  EXPECT_EQ(Pixel(2 * fixed.blankWidth - 1, 40 + fixed.height - 1), 0x000000FFu);
  EXPECT_EQ(Pixel(2 * fixed.blankWidth, 40), 0x00FFFFFFu);
  EXPECT_EQ(Pixel(0, 40 + fixed.height), 0x00FFFFFFu);
  for (int cell = 0; cell < 2; ++cell) {
    int ink = 0;
    for (int y = 40; y < 40 + fixed.height; ++y) {
      for (int x = cell * fixed.blankWidth; x < (cell + 1) * fixed.blankWidth; ++x) {
        // Ink is red on blue, so the red channel alone tells them apart; the threshold leaves out
        // faint edge pixels.
        if (((Pixel(x, y) >> 16) & 0xFF) > 0x80) ++ink;
      }
    }
    EXPECT_GT(ink, 3) << "cell " << cell;
  }

  // Sound opens on the dummy driver and runs the mixer.
  std::atomic<int> calls{0};
  plat::AudioFormat format;
  ASSERT_TRUE(P().OpenAudio(format, SilentMixer, &calls));
  P().LockAudio();
  P().UnlockAudio();
  // Closed while the counter still exists, since the mixer writes to it through the pointer given
  // to OpenAudio.
  P().CloseAudio();
  EXPECT_FALSE(P().OpenAudio(plat::AudioFormat{22050, 1, 12}, SilentMixer, &calls));

  // No display can show a box here: it goes to standard error.
  testing::internal::CaptureStderr();
  EXPECT_EQ(P().MessageBox("the text", "the caption"), plat::kIdOk);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "the caption: the text\n");

  // A close destroys the window through the default procedure, which sends WM_DESTROY.
  ASSERT_TRUE(P().PostMessage(window_, plat::WM_CLOSE, 0, 0));
  // Nothing here posts WM_NULL, so the pump cannot match and runs on until the quit that follows
  // the destroy makes GetMessage return false.
  EXPECT_FALSE(PumpUntil(plat::WM_NULL));
  EXPECT_NE(std::find(g_seen.begin(), g_seen.end(), plat::WM_DESTROY), g_seen.end());
  EXPECT_FALSE(P().GetClientSize(window_, &w, &h));
  EXPECT_FALSE(P().DestroyWindow(window_));
}

TEST_F(SdlPlatformTest, SdlEventsBecomeMessages) {
  SDL_Window* sdl = SdlWindow();
  ASSERT_NE(sdl, nullptr);
  Uint32 id = SDL_GetWindowID(sdl);
  // Builds a key event by hand: sym is what the key's label says, scancode is where the key sits,
  // and mod is the modifier state. The window id ties the event to the test window, and
  // SDL_PushEvent returns 1 only when the event was queued.
  auto key = [&](Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.windowID = id;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  };
  auto text = [&](const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.type = SDL_TEXTINPUT;
    e.text.windowID = id;
    // The event starts zeroed and the last byte is never copied over, so the text stays
    // terminated.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  };
  // The key at the US Q position labelled A (a French layout), typing an accented letter.
  key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_Q, KMOD_NONE);
  // These two UTF-8 bytes encode U+00E9, which must arrive as a single WM_CHAR of 0xE9.
  text("\xC3\xA9");
  key(SDL_KEYUP, SDLK_a, SDL_SCANCODE_Q, KMOD_NONE);
  // Control+C: the character comes from the key, the text SDL also reports is dropped.
  key(SDL_KEYDOWN, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL);
  key(SDL_KEYDOWN, SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL);
  text("c");
  key(SDL_KEYUP, SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL);
  key(SDL_KEYUP, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_NONE);
  // F10 on its own and X with Alt held both count as system keys, so WM_SYSKEYDOWN is expected for
  // them.
  key(SDL_KEYDOWN, SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE);
  key(SDL_KEYDOWN, SDLK_x, SDL_SCANCODE_X, KMOD_LALT);
  // No text event follows Return; its WM_CHAR of 13 has to come from translating the key.
  key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE);

  std::vector<std::pair<std::uint32_t, plat::WParam>> expected = {
      {plat::WM_KEYDOWN, 'A'},         {plat::WM_CHAR, 0xE9},           {plat::WM_KEYUP, 'A'},
      {plat::WM_KEYDOWN, 17},          {plat::WM_KEYDOWN, 'C'},         {plat::WM_CHAR, 3},
      {plat::WM_KEYUP, 'C'},           {plat::WM_KEYUP, 17},            {plat::WM_SYSKEYDOWN, 121},
      {plat::WM_SYSKEYDOWN, 'X'},      {plat::WM_KEYDOWN, 13},          {plat::WM_CHAR, 13},
  };
  std::vector<std::pair<std::uint32_t, plat::WParam>> got;
  bool controlSeenDown = false;
  while (got.size() < expected.size()) {
    plat::Message m;
    ASSERT_TRUE(P().GetMessage(&m));
    P().TranslateMessage(m);
    P().DispatchMessage(m);
    // WM_CHAR lies inside this range too, so keys and characters are collected in one sequence
    // while paints and other messages are passed over.
    if (m.message >= plat::WM_KEYDOWN && m.message <= plat::WM_SYSKEYUP) got.emplace_back(m.message, m.wParam);
    // Sampled while C is the current message, because Control's release has been taken by the time
    // the loop ends.
    if (m.message == plat::WM_KEYDOWN && m.wParam == 'C') controlSeenDown = P().IsKeyDown(plat::VK_CONTROL);
  }
  EXPECT_EQ(got, expected);
  EXPECT_TRUE(controlSeenDown);
  EXPECT_FALSE(P().IsKeyDown(plat::VK_CONTROL));
  // No release was pushed for Return, so it still reads as down.
  EXPECT_TRUE(P().IsKeyDown(plat::VK_RETURN));

  // A resize gives the framebuffer the new size, WM_SIZE, and an erasing repaint.
  SDL_SetWindowSize(sdl, 200, 150);
  plat::Message size;
  ASSERT_TRUE(PumpUntil(plat::WM_SIZE, &size));
  // The width sits in the low 16 bits and the height above them: 200 + 150 * 65536 = 9830600.
  EXPECT_EQ(size.lParam, 200 | (150 << 16));
  int w = 0, h = 0;
  ASSERT_TRUE(P().GetClientSize(window_, &w, &h));
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 150);
  ASSERT_TRUE(PumpUntil(plat::WM_PAINT));
  // This corner lies outside the old 100 by 100 area, so white here shows that the enlarged
  // framebuffer was erased as well.
  EXPECT_EQ(Pixel(199, 149), 0x00FFFFFFu);

  // The window's close box arrives as WM_CLOSE to its window.
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.type = SDL_WINDOWEVENT;
  close.window.windowID = id;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  ASSERT_EQ(SDL_PushEvent(&close), 1);
  plat::Message closing;
  ASSERT_TRUE(PumpUntil(plat::WM_CLOSE, &closing));
  EXPECT_EQ(closing.window, window_);
  // The pump returned only after dispatching WM_CLOSE, so the destroy it causes is already on
  // record.
  EXPECT_NE(std::find(g_seen.begin(), g_seen.end(), plat::WM_DESTROY), g_seen.end());
}

TEST(SdlKeyMapTest, LettersAndDigitsByLayoutTheRestByPosition) {
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode scancode;
    int virtualKey;
  };
  // A Latin letter or digit in sym decides the key, so SDLK_z at the Y position gives 'Z'. Any
  // other symbol falls back to the position: an ampersand on the 1 key gives '1', and a Cyrillic
  // letter on the A key gives 'A'. Right Shift and right Control report the plain Shift and
  // Control codes, and a key with no counterpart gives 0.
  const Case cases[] = {
      {SDLK_a, SDL_SCANCODE_A, 'A'},
      {SDLK_a, SDL_SCANCODE_Q, 'A'},                 // French layout
      {SDLK_z, SDL_SCANCODE_Y, 'Z'},                 // German layout
      {SDLK_m, SDL_SCANCODE_SEMICOLON, 'M'},         // French M beside L
      {SDLK_7, SDL_SCANCODE_7, '7'},
      {SDLK_AMPERSAND, SDL_SCANCODE_1, '1'},         // French digit row types symbols
      {0x0444, SDL_SCANCODE_A, 'A'},                 // Cyrillic letter
      {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, plat::VK_OEM_1},
      {0x00DF, SDL_SCANCODE_MINUS, plat::VK_OEM_MINUS},  // German sharp s
      {SDLK_EQUALS, SDL_SCANCODE_EQUALS, plat::VK_OEM_PLUS},
      {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, plat::VK_OEM_3},
      {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, plat::VK_OEM_4},
      {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, plat::VK_OEM_7},
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, plat::VK_BACK},
      {SDLK_TAB, SDL_SCANCODE_TAB, plat::VK_TAB},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, plat::VK_RETURN},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, plat::VK_RETURN},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, plat::VK_ESCAPE},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, plat::VK_SPACE},
      {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, plat::VK_SHIFT},
      {SDLK_RCTRL, SDL_SCANCODE_RCTRL, plat::VK_CONTROL},
      {SDLK_LALT, SDL_SCANCODE_LALT, plat::VK_MENU},
      {SDLK_F1, SDL_SCANCODE_F1, plat::VK_F1},
      {SDLK_F12, SDL_SCANCODE_F12, plat::VK_F12},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, plat::VK_LEFT},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, plat::VK_DOWN},
      {SDLK_HOME, SDL_SCANCODE_HOME, plat::VK_HOME},
      {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, plat::VK_NEXT},
      {SDLK_DELETE, SDL_SCANCODE_DELETE, plat::VK_DELETE},
      {SDLK_KP_7, SDL_SCANCODE_KP_7, plat::VK_NUMPAD0 + 7},
      {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, plat::VK_DIVIDE},
      {SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::VirtualKeyFromSdl(c.sym, c.scancode), c.virtualKey) << "scancode " << c.scancode;
  }
}

// Refusal needs both an exact "offscreen" or "dummy" and no request for it. A null name is
// accepted, and "offscreenx" shows that a matching prefix is not enough.
TEST(SdlVideoDriverTest, AWindowIsRefusedOnlyWhereSdlFellBackToNoDisplay) {
  struct Case {
    const char* chosen;
    bool requested;
    bool refused;
  } cases[] = {
      {"offscreen", false, true}, {"dummy", false, true},      {"offscreen", true, false},
      {"dummy", true, false},     {"x11", false, false},       {"wayland", false, false},
      {"x11", true, false},       {nullptr, false, false},     {"offscreenx", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.chosen ? c.chosen : "(none)") << (c.requested ? " asked" : ""));
    EXPECT_EQ(plat::RefuseVideoDriver(c.chosen, c.requested), c.refused);
  }
}

}  // namespace
