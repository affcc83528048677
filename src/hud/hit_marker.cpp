/*
 * Lights one of two crosshair images when ShowHit is called and fades it on the game clock. For
 * the fade ShowHit stores just a start time; Update turns its age into the image's alpha through
 * Fade, so there is no timer to run or stop. Start has to read the peak alphas before its call to
 * Update overwrites them.
 */
#include "hud/hit_marker.h"

#include <algorithm>

#include "engine/audio/audio_source.h"

namespace yf {

void HitMarker::Register() {
  engine::Reflect<HitMarker>("HitMarker")
      .Field("hitImage", &HitMarker::hitImage)
      .Field("killImage", &HitMarker::killImage)
      .Field("hitSeconds", &HitMarker::hitSeconds)
      .Field("killSeconds", &HitMarker::killSeconds)
      .Field("restartGap", &HitMarker::restartGap)
      .Field("hitSound", &HitMarker::hitSound)
      .Field("killSound", &HitMarker::killSound)
      .Field("hitsShown", &HitMarker::hitsShown)
      .Field("killsShown", &HitMarker::killsShown)
      .Operation("ShowHit", &HitMarker::ShowHit);
}

void HitMarker::Start() {
  // The images' alpha in the level data is the marker's peak; they rest clear.
  if (engine::Image* i = hitImage.Get()) hitPeak = i->color.w;
  if (engine::Image* i = killImage.Get()) killPeak = i->color.w;
  Update();
}

// Falls in a straight line from 1 to 0: with `seconds` at 0.2, an age of 0.05 gives 0.75. A start
// of -1e9 is so long ago that it gives 0.
float HitMarker::Fade(double start, float seconds) const {
  if (seconds <= 0) return 0;
  const double age = time().gameTime - start;
  return age < 0 ? 0.0f : std::clamp(float(1.0 - age / seconds), 0.0f, 1.0f);
}

void HitMarker::Update() {
  if (engine::Image* i = hitImage.Get()) i->color.w = hitAlpha();
  if (engine::Image* i = killImage.Get()) i->color.w = killAlpha();
}

void HitMarker::ShowHit(bool kill) {
  const double now = time().gameTime;
  if (kill) {
    killStart = now;
    hitStart = -1e9;  // the kill's marker stands alone
    ++killsShown;
    Play(killSound);
  } else if (now - hitStart >= restartGap) {
    // Skipped hits leave hitStart alone, so the gap counts from the last hit shown: at 0.1, hits
    // every 0.04 s show at 0, 0.12 and 0.24.
    hitStart = now;
    ++hitsShown;
    Play(hitSound);
  }
  Update();
}

void HitMarker::Play(const std::string& clip) {
  if (clip.empty()) return;
  if (auto* audio = GetComponent<engine::AudioSource>()) audio->PlayOneShot(clip);
}

}  // namespace yf
