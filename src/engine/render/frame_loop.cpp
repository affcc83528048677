#include "engine/render/frame_loop.h"

#include <algorithm>
#include <chrono>
#include <memory>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {

class FrameTimer {
 public:
  float Next() {
    const auto now = Clock::now();
    const float dt = std::clamp(std::chrono::duration<float>(now - last_).count(), 0.0005f, 0.1f);
    last_ = now;
    return dt;
  }

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point last_ = Clock::now();
};

struct LoopState {
  std::function<bool(float)> frame;
  FrameTimer timer;
};

}  // namespace

#ifdef __EMSCRIPTEN__

void RunFrameLoop(std::function<bool(float dt)> frame) {
  // Owned by the page from now on; freed when the game ends its loop.
  auto* state = new LoopState{std::move(frame), {}};
  emscripten_set_main_loop_arg(
      [](void* arg) {
        auto* s = static_cast<LoopState*>(arg);
        if (s->frame(s->timer.Next())) return;
        emscripten_cancel_main_loop();
        delete s;
      },
      state, 0 /* the browser's animation frames */, 0 /* return to the caller */);
}

#else

void RunFrameLoop(std::function<bool(float dt)> frame) {
  LoopState state{std::move(frame), {}};
  while (state.frame(state.timer.Next())) {
  }
}

#endif

}  // namespace engine
