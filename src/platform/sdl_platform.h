// The platform for real runs: an SDL2 window, SDL2_ttf text through fontconfig, SDL audio.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace plat {

// Creates the SDL platform; SDL itself starts when the first window is created.
std::unique_ptr<Platform> MakeSdlPlatform();

}  // namespace plat
