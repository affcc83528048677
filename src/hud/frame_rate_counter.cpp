/*
 * Counts frames over a window of unscaled time and writes the average rate into the Text on the
 * same object. Counting goes on while the setting hides the text, so a rate is ready when it is
 * shown.
 */
#include "hud/frame_rate_counter.h"

#include <cmath>

#include "engine/ui/widgets.h"
#include "settings/game_settings.h"

namespace yf {

void FrameRateCounter::Register() { engine::Reflect<FrameRateCounter>("FrameRateCounter"); }

std::string FrameRateCounter::TextFor(int frames, float seconds) {
  // Written as a negation so NaN is rejected too. 30 frames in 0.5 s give "60 FPS".
  if (!(seconds > 0) || frames < 0) return "";
  return std::to_string(std::lround(double(frames) / double(seconds))) + " FPS";
}

void FrameRateCounter::Update() {
  auto* text = GetComponent<engine::Text>();
  if (!text) return;
  ++frames_;
  seconds_ += time().unscaledDeltaTime;
  // The first rate as soon as there is one, then a new one every window.
  if (rate_.empty() || seconds_ >= kWindowSeconds) {
    rate_ = TextFor(frames_, seconds_);
    if (seconds_ >= kWindowSeconds) {
      frames_ = 0;
      seconds_ = 0;
    }
  }
  const bool shown = Stored(world(), kShowFrameRateSetting) != 0;
  if (shown && text->text != rate_) text->SetText(rate_);
  if (!shown && !text->text.empty()) text->SetText("");
}

}  // namespace yf
