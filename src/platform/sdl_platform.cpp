// Placeholder until the SDL platform is written.
#include "platform/sdl_platform.h"

#include "platform/headless_platform.h"

namespace plat {
std::unique_ptr<Platform> MakeSdlPlatform() { return std::make_unique<HeadlessPlatform>(); }
}  // namespace plat
