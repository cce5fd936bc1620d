// SDL events built the way the window system receives them, for tests that script the
// player's input.
#pragma once

#include <SDL.h>

#include <cstdio>

#include "engine/types.h"

namespace sdlev {

inline SDL_Event Motion(i32 x, i32 y) {
  SDL_Event ev{};
  ev.type = SDL_MOUSEMOTION;
  ev.motion.x = x;
  ev.motion.y = y;
  return ev;
}

inline SDL_Event Button(bool down, i32 x, i32 y, u8 button = SDL_BUTTON_LEFT) {
  SDL_Event ev{};
  ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  ev.button.button = button;
  ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  ev.button.x = x;
  ev.button.y = y;
  return ev;
}

inline SDL_Event Key(SDL_Keycode sym, SDL_Scancode scancode, u16 mod = KMOD_NONE) {
  SDL_Event ev{};
  ev.type = SDL_KEYDOWN;
  ev.key.state = SDL_PRESSED;
  ev.key.keysym.sym = sym;
  ev.key.keysym.scancode = scancode;
  ev.key.keysym.mod = mod;
  return ev;
}

// Typed text, as the text input delivers it.
inline SDL_Event Text(const char* utf8) {
  SDL_Event ev{};
  ev.type = SDL_TEXTINPUT;
  std::snprintf(ev.text.text, sizeof ev.text.text, "%s", utf8);
  return ev;
}

inline SDL_Event Typed(char c) {
  const char text[2] = {c, '\0'};
  return Text(text);
}

}  // namespace sdlev
