#pragma once
// Objects moved only in physics steps (the player, by its character controller) are drawn
// between where their last step took them from and to, by how far the frame has gone into the
// next step. Drawn where the steps leave them they would move in jumps: at 144 frames a second
// a step of 1/50 s moves the view in one frame and leaves it standing in the next two, and at
// 30 frames a second every other frame moves twice as far. The drawn place is at most one step
// behind and never ahead, so a stop stays a stop.
#include "engine/core/math.h"

namespace engine {

class GameObject;

// How far `object` is drawn from where it is: the offset of the nearest object on it or above
// that a physics step moved. 0 when that move was not in the last step, or when the object was
// placed elsewhere since (a teleport is drawn at once).
Vec3 StepSmoothingOffset(const GameObject& object);

}  // namespace engine
