/*
 * Hands each finger call straight to the shared InputDevices and adds no activity note or
 * input-mode report of its own, unlike the touch presses of ScriptedInput.
 */
#include "engine/input/input_feed.h"

#include "engine/input/input_devices.h"

namespace engine {

void InputFeed::TouchDown(int finger, Vec2 position) { devices_.TouchDown(finger, position); }
void InputFeed::TouchMove(int finger, Vec2 position) { devices_.TouchMove(finger, position); }
void InputFeed::TouchUp(int finger) { devices_.TouchUp(finger); }
void InputFeed::TouchSwipe(int finger, Vec2 anchor, Vec2 delta) { devices_.TouchSwipe(finger, anchor, delta); }
bool InputFeed::TouchIsDown(int finger) const { return devices_.TouchIsDown(finger); }

}  // namespace engine
