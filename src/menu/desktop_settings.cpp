/*
 * Keeps volume, mute, mouse speed and mouse inversion in the preferences and hands them to the
 * mixer and the input. Read is the single way in: it turns whatever is stored into values within
 * range, and both Apply and the widgets work from its result. An operation writes one key, saves,
 * reads all four values back and applies them together. Without preferences the operations do
 * nothing, while Read still yields defaults.
 */
#include "menu/desktop_settings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/input/input.h"
#include "engine/storage/preferences.h"
#include "engine/ui/widget_text.h"

namespace yf {
namespace {

// The initial values double as the defaults that Read returns when there are no preferences.
struct Stored {
  float volume = 1;
  bool muted = false;
  float mouseSensitivity = 1;
  bool invertY = false;
};

// What is stored, each value kept inside its range (a hand-edited file may hold anything).
Stored Read(const engine::Preferences* prefs) {
  Stored s;
  if (!prefs) return s;
  const float volume = prefs->GetFloat(kSoundVolume, 1);
  // Clamping alone would let NaN through. An infinite volume also becomes the default 1, not the
  // nearest limit.
  s.volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  // Just an exact 1 counts as muted; a stored 2 or -1 reads as not muted.
  s.muted = prefs->GetInt(kSoundMuted, 0) == 1;
  const float sense = prefs->GetFloat(kMouseSensitivity, 1);
  s.mouseSensitivity =
      std::isfinite(sense) ? std::clamp(sense, kLowestMouseSensitivity, kHighestMouseSensitivity) : 1.0f;
  s.invertY = prefs->GetInt(kMouseInvertY, 0) == 1;
  return s;
}

// The mixer and the input are looked up separately, so one being absent does not keep the other
// from getting its values.
void Apply(engine::World& world, const Stored& s) {
  if (auto* mixer = world.Service<engine::AudioMixer>()) {
    mixer->SetMasterVolume(s.volume);
    mixer->SetMuted(s.muted);
  }
  if (auto* input = world.Service<engine::Input>()) input->SetMouseLook({s.mouseSensitivity, s.invertY});
}

// Rounded, not cut off: 0.7999 shows as 80%, where a plain cast would give 79%.
std::string Percent(float v) { return std::to_string(int(std::lround(v * 100))) + "%"; }

}  // namespace

void ApplyStoredDesktopSettings(engine::World& world) { Apply(world, Read(world.Service<engine::Preferences>())); }

void DesktopSettings::Register() {
  engine::Reflect<DesktopSettings>("DesktopSettings")
      .Field("volumeText", &DesktopSettings::volumeText)
      .Field("muteToggle", &DesktopSettings::muteToggle)
      .Field("mouseSensitivityText", &DesktopSettings::mouseSensitivityText)
      .Field("invertToggle", &DesktopSettings::invertToggle)
      .Operation("VolumeClick", &DesktopSettings::VolumeClick)
      .Operation("MouseSensitivityClick", &DesktopSettings::MouseSensitivityClick)
      .Operation("MuteToggled", &DesktopSettings::MuteToggled)
      .Operation("InvertMouseToggled", &DesktopSettings::InvertMouseToggled);
}

void DesktopSettings::Start() { ShowStored(); }

void DesktopSettings::ShowStored() {
  const Stored s = Read(world().Service<engine::Preferences>());
  SetText(volumeText, Percent(s.volume));
  SetText(mouseSensitivityText, engine::TwoDecimals(s.mouseSensitivity));
  // Quietly: showing the stored state is not the player changing it.
  if (engine::Toggle* t = muteToggle.Get()) t->SetIsOnWithoutNotify(s.muted);
  if (engine::Toggle* t = invertToggle.Get()) t->SetIsOnWithoutNotify(s.invertY);
}

void DesktopSettings::VolumeClick(float step) {
  // A NaN step would survive the clamp below, be stored, and then read back as the default volume
  // of 1.
  if (!std::isfinite(step)) return;
  auto* prefs = world().Service<engine::Preferences>();
  if (!prefs) return;
  // Stored in whole percent, so repeated steps of 0.1 land on 0.3, not 0.30000001.
  const float v = std::clamp(std::round((Read(prefs).volume + step) * 100) / 100, 0.0f, 1.0f);
  // The step is added to the cleaned value from Read. From 0.95 a step of 0.1 gives 1.05, which is
  // stored as 1.
  prefs->SetFloat(kSoundVolume, v);
  prefs->Save();
  Apply(world(), Read(prefs));
  ShowStored();
}

void DesktopSettings::MouseSensitivityClick(float step) {
  if (!std::isfinite(step)) return;
  auto* prefs = world().Service<engine::Preferences>();
  if (!prefs) return;
  // Hundredths again, then the limits: from 0.30 a step of -0.1 gives 0.20, which is raised to
  // 0.25.
  const float s = std::clamp(std::round((Read(prefs).mouseSensitivity + step) * 100) / 100,
                             kLowestMouseSensitivity, kHighestMouseSensitivity);
  prefs->SetFloat(kMouseSensitivity, s);
  prefs->Save();
  // Reads back after storing, so what is applied is what the next start of the game will read.
  Apply(world(), Read(prefs));
  ShowStored();
}

// The toggle already shows its new state, so unlike the steppers this does not call ShowStored.
void DesktopSettings::MuteToggled(bool muted) {
  auto* prefs = world().Service<engine::Preferences>();
  if (!prefs) return;
  prefs->SetInt(kSoundMuted, muted ? 1 : 0);
  prefs->Save();
  Apply(world(), Read(prefs));
}

void DesktopSettings::InvertMouseToggled(bool inverted) {
  // With no preferences the inversion is not applied either, as Apply works from stored values
  // here.
  auto* prefs = world().Service<engine::Preferences>();
  if (!prefs) return;
  prefs->SetInt(kMouseInvertY, inverted ? 1 : 0);
  prefs->Save();
  Apply(world(), Read(prefs));
}

}  // namespace yf
