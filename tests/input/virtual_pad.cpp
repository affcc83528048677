/*
 * Attaches a virtual joystick to SDL, feeds it button and axis values from a test, and records the
 * rumbles SDL sends back. The constructor attaches the device and then opens it; the setters write
 * through the open handle, and SDL calls NoteRumble with the counter passed as userdata. A null
 * handle marks a pad that failed to attach or was detached, and the setters and Detach then do
 * nothing.
 */
#include "input/virtual_pad.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace yftest {

namespace {

int SDLCALL NoteRumble(void* userdata, Uint16 low, Uint16 high) {
  auto* rumbles = static_cast<VirtualPad::Rumbles*>(userdata);
  if (low == 0 && high == 0) return 0;  // a rumble's end
  ++rumbles->count;
  rumbles->low = low;
  rumbles->high = high;
  return 0;
}

}  // namespace

VirtualPad::VirtualPad(const std::string& name, Kind kind) {
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = kind == Kind::Known ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
  desc.userdata = rumbles_.get();
  desc.Rumble = NoteRumble;
  desc.naxes = kAxes;
  desc.nbuttons = kButtons;
  desc.name = name.c_str();  // SDL copies the name
  const int deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
  if (deviceIndex < 0) {
    ADD_FAILURE() << "SDL_JoystickAttachVirtualEx: " << SDL_GetError();
    return;
  }
  joystick_ = SDL_JoystickOpen(deviceIndex);
  if (!joystick_) {
    ADD_FAILURE() << "SDL_JoystickOpen: " << SDL_GetError();
    // Without a handle Detach returns early, so the device just attached has to be removed here.
    SDL_JoystickDetachVirtual(deviceIndex);
    return;
  }
  instanceId_ = SDL_JoystickInstanceID(joystick_);
}

VirtualPad::~VirtualPad() { Detach(); }

void VirtualPad::Detach() {
  if (!joystick_) return;
  SDL_JoystickClose(joystick_);
  // Cleared so that the destructor does nothing after an explicit Detach.
  joystick_ = nullptr;
  // Device indices shift as joysticks come and go; find this one's by its instance id.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == instanceId_) {
      SDL_JoystickDetachVirtual(i);
      break;
    }
  }
  instanceId_ = -1;
}

void VirtualPad::SetButton(int button, bool down) {
  if (joystick_) SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
}

void VirtualPad::SetAxis(int axis, float value) {
  if (!joystick_) return;
  const float clamped = std::fmax(-1.0f, std::fmin(1.0f, value));
  // The clamp keeps the product within 16 bits: 2 is sent as 32767, -1 as -32767.
  SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(std::lround(clamped * 32767.0f)));
}

void UseDummySdlVideo() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

}  // namespace yftest
