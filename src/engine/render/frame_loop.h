#pragma once
// The windowed game's frame loop: calls `frame(dt)` once a displayed frame with the measured
// delta (a long stall, dragging the window or a breakpoint, counts as one slow frame of 0.1 s)
// until it returns false. On the desktop it is a loop here and the call returns when it ends.
// In a web browser the page's animation frames drive it: the browser must get control back
// between frames, so the call returns at once and the frames run after main() has returned;
// whatever `frame` uses must then outlive the call.
#include <functional>

namespace engine {

void RunFrameLoop(std::function<bool(float dt)> frame);

}  // namespace engine
