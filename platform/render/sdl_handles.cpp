/*
 * Makes RGBA copies the caller owns, leaving the source surface untouched.
 */
#include "platform/render/sdl_handles.h"

namespace lumidell::platform::sdl {

SurfacePtr ToRgba(SDL_Surface* surface) {
  return SurfacePtr(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
}

}  // namespace lumidell::platform::sdl
