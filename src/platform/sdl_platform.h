// The platform for real runs: an SDL2 window, SDL2_ttf text through fontconfig, SDL audio.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/platform.h"

namespace plat {

// Creates the SDL platform; SDL itself starts when the first window is created.
std::unique_ptr<Platform> MakeSdlPlatform();

// A window's framebuffer pixel (0x00RRGGBB), top-down coordinates; 0 outside it, for another platform or an
// unknown window. For tests.
std::uint32_t SdlFramebufferPixel(Platform& platform, WindowHandle window, int x, int y);

}  // namespace plat
