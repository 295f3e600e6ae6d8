// What the SDL platform's tests reach inside it: the key translation and the choice of video driver.
#pragma once

#include <SDL.h>

namespace plat {

// The virtual key of an SDL key: letters and digits by the layout's key code, the rest by position
// as on a US keyboard; 0 for a key the engine has no code for.
int VirtualKeyFromSdl(SDL_Keycode sym, SDL_Scancode scancode);

// Whether the video driver shows nothing on any screen (null: no driver, which is not such a one).
bool IsInvisibleDriver(const char* driver);
// Whether the main window must be refused: SDL chose a driver that shows nothing although nobody asked for one
// (requested: SDL_VIDEODRIVER names a driver).
bool RefuseVideoDriver(const char* chosen, bool requested);

}  // namespace plat
