/*
 * Drains SDL's event queue and turns what it finds into platform input events, appended to the
 * caller's vector in queue order. Mouse positions are scaled from window units and finger
 * positions from fractions of the window, so both end up in output pixels. Quit, focus and
 * minimise events go to the hooks during the poll and add nothing to the vector. The finger map
 * outlives a single poll, which lets a touch keep one pointer id from press to release.
 */
#include "app/sdl_input_source.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace lumidell::app {

using platform::InputEvent;
using platform::InputEventType;
using platform::Key;
using platform::PointerButton;
using platform::PointerKind;
using platform::Vec2;

namespace {

// Output pixels per window unit of the window an event belongs to.
Vec2 PixelScale(Uint32 windowId) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr;
  int ww = 0, wh = 0, pw = 0, ph = 0;
  // A scale of 1 leaves window coordinates as they are when there is nothing to measure against.
  if (!window || !renderer) return {1.0, 1.0};
  SDL_GetWindowSize(window, &ww, &wh);
  // The size checks also keep the division below from dividing by zero.
  if (SDL_GetRendererOutputSize(renderer, &pw, &ph) != 0 || ww <= 0 || wh <= 0) return {1.0, 1.0};
  // A window 800 units wide with 1600 output pixels gives 2.0, so a click at x = 100 is reported
  // at 200.
  return {double(pw) / ww, double(ph) / wh};
}

// A finger's position is a fraction of its window.
Vec2 OutputSize(Uint32 windowId) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr;
  int pw = 0, ph = 0;
  // Without a usable renderer the window's own size stands in; without a window the size stays 0 x
  // 0 and the touch lands at the origin.
  if (renderer && SDL_GetRendererOutputSize(renderer, &pw, &ph) == 0) return {double(pw), double(ph)};
  if (window) SDL_GetWindowSize(window, &pw, &ph);
  return {double(pw), double(ph)};
}

PointerButton ButtonOf(Uint8 button) {
  if (button == SDL_BUTTON_RIGHT) return PointerButton::Right;
  if (button == SDL_BUTTON_MIDDLE) return PointerButton::Middle;
  // Extra buttons, such as the side buttons of a mouse, also count as Left.
  return PointerButton::Left;
}

Key KeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    // Android's back button arrives as this key and so acts as Escape.
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_TAB: return Key::Tab;
    case SDLK_SPACE: return Key::Space;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    default: return Key::Unknown;
  }
}

}  // namespace

// With fingers 1 and 2 down, lifting the first frees id 1, and the next new touch gets 1 while the
// other keeps 2.
int SdlInputSource::PointerIdOfFinger(long long finger) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end()) return it->second;
  // The lowest free id from 1, so ids stay small however many touches come and go.
  int id = 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& entry) { return entry.second == id; })) ++id;
  fingers_.emplace(finger, id);
  return id;
}

void SdlInputSource::Poll(std::vector<InputEvent>& events) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    InputEvent out;
    switch (e.type) {
      case SDL_QUIT:
        // Calling an empty std::function throws, so each hook is tested first.
        if (hooks_.quit) hooks_.quit();
        // Here continue moves on to the next SDL event, while a break out of the outer switch
        // reaches the push_back below.
        continue;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_FOCUS_LOST:
            if (hooks_.focus) hooks_.focus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_RESTORED:
            if (hooks_.pause) hooks_.pause(e.window.event == SDL_WINDOWEVENT_MINIMIZED);
            break;
          default: break;
        }
        continue;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) continue;  // the finger events report these
        const Vec2 s = PixelScale(e.button.windowID);
        out.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp;
        out.kind = PointerKind::Mouse;
        out.button = ButtonOf(e.button.button);
        out.position = {e.button.x * s.x, e.button.y * s.y};
        break;
      }
      case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
        const Vec2 s = PixelScale(e.motion.windowID);
        out.type = InputEventType::PointerMove;
        out.kind = PointerKind::Mouse;
        out.position = {e.motion.x * s.x, e.motion.y * s.y};
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        const Vec2 size = OutputSize(e.tfinger.windowID);
        out.type = e.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                   : e.type == SDL_FINGERUP ? InputEventType::PointerUp
                                            : InputEventType::PointerMove;
        out.kind = PointerKind::Touch;
        out.pointerId = PointerIdOfFinger(static_cast<long long>(e.tfinger.fingerId));
        out.position = {e.tfinger.x * size.x, e.tfinger.y * size.y};
        // Erased only after the id was looked up, so the release carries the same id as the press
        // and the id is then free again.
        if (e.type == SDL_FINGERUP) fingers_.erase(static_cast<long long>(e.tfinger.fingerId));
        break;
      }
      case SDL_KEYDOWN:
        out.type = InputEventType::KeyDown;
        out.key = KeyOf(e.key.keysym.sym);
        // Keys without a mapping are dropped here; typed characters come through SDL_TEXTINPUT
        // instead.
        if (out.key == Key::Unknown) continue;
        break;
      case SDL_TEXTINPUT:
        out.type = InputEventType::Text;
        out.text = e.text.text;
        break;
      default: continue;
    }
    events.push_back(std::move(out));
  }
}

}  // namespace lumidell::app
