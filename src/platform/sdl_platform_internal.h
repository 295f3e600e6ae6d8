// What the SDL platform's tests reach inside it: the key translation.
#pragma once

#include <SDL.h>

namespace plat {

// The virtual key of an SDL key: letters and digits by the layout's key code, the rest by position
// as on a US keyboard; 0 for a key the engine has no code for.
int VirtualKeyFromSdl(SDL_Keycode sym, SDL_Scancode scancode);

}  // namespace plat
