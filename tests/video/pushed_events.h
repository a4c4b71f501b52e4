// Mouse events a test puts into the video library's queue, for the real
// event pump to take.
#pragma once

#include <SDL.h>

inline void PushButton(Uint8 type, Uint8 button, int x, int y)
{
	SDL_Event e = {};
	e.button.type = type;
	e.button.button = button;
	e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
	e.button.x = static_cast<Uint16>(x);
	e.button.y = static_cast<Uint16>(y);
	SDL_PushEvent(&e);
}

// state: the buttons held during the move (SDL_BUTTON(...) bits).
inline void PushMotion(int x, int y, Uint8 state = 0)
{
	SDL_Event e = {};
	e.motion.type = SDL_MOUSEMOTION;
	e.motion.state = state;
	e.motion.x = static_cast<Uint16>(x);
	e.motion.y = static_cast<Uint16>(y);
	SDL_PushEvent(&e);
}
