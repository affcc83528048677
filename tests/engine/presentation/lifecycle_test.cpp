// The application's life cycle from SDL's own events, through the real SDL input service: the
// phone's background and foreground events and the desktop window's focus pause a running game
// (its "Pause" virtual button), mute the sound and save the preferences; low memory and the end
// of the app save them; the last device used sets the input mode.
#include <gtest/gtest.h>
#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/core/engine.h"
#include "engine/input/app_lifecycle.h"
#include "engine/input/sdl_input.h"
#include "engine/presentation/lifecycle_reactions.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/preferences.h"
#include "engine/storage/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

class AppLifecycleEvents : public ::testing::Test {
 protected:
  AppLifecycleEvents() {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    if (old) oldDriver_ = old;
    hadDriver_ = old != nullptr;
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    Log::SetEcho(false);
    world.SetScene(std::make_unique<Scene>("Lifecycle"));
    auto& data = world.AddService(std::make_unique<DataDirectory>(dir_.string()));
    prefs = &world.AddService(std::make_unique<Preferences>(&data));
    lifecycle = &world.AddService(std::make_unique<AppLifecycle>());
    input = &world.AddService<Input>(CreateSdlInput());
    mixer = &world.AddService(std::make_unique<AudioMixer>());
    mixer->UseDummyDriver();
    InstallLifecycleReactions(world);
  }
  ~AppLifecycleEvents() override {
    hadDriver_ ? ::setenv("SDL_VIDEODRIVER", oldDriver_.c_str(), 1) : ::unsetenv("SDL_VIDEODRIVER");
  }

  static void PushApp(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  }
  static void PushWindow(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  }
  void Step() { world.Step(1.0f / 60); }
  std::string StoredText() const {
    std::ifstream in(dir_ / Preferences::kFileName);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  World world;
  Preferences* prefs = nullptr;
  AppLifecycle* lifecycle = nullptr;
  Input* input = nullptr;
  AudioMixer* mixer = nullptr;

 private:
  yftest::ScratchDir scratch_;
  const fs::path dir_{scratch_.path()};
  std::string oldDriver_;
  bool hadDriver_ = false;
};

// How the platform says the app left the screen, and how it says it is back.
struct AwayCase {
  const char* name;
  bool phone;  // SDL's app events, else the desktop window's focus
};

class LifecycleAway : public AppLifecycleEvents, public ::testing::WithParamInterface<AwayCase> {
 protected:
  void GoAway() { GetParam().phone ? PushApp(SDL_APP_WILLENTERBACKGROUND) : PushWindow(SDL_WINDOWEVENT_FOCUS_LOST); }
  void ComeBack() { GetParam().phone ? PushApp(SDL_APP_DIDENTERFOREGROUND) : PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED); }
};

TEST_P(LifecycleAway, ARunningGamePausesGoesQuietAndSavesAndComesBackPausedWithSound) {
  input->play().SetPlaying(true);  // as the player component does while it is enabled
  Step();
  prefs->SetInt("unsavedKey", 7);  // set, not yet saved
  GoAway();
  Step();
  EXPECT_TRUE(lifecycle->inBackground());
  EXPECT_TRUE(input->virtualInput().GetButtonDown("Pause")) << "pressed as the pause button would be";
  EXPECT_TRUE(mixer->backgroundMuted());
  EXPECT_EQ(mixer->outputGain(), 0.0f);
  EXPECT_NE(StoredText().find("unsavedKey"), std::string::npos) << StoredText();
  // The game paused itself (as its pause button does); coming back does not resume it.
  world.SetTimeScale(0);
  ComeBack();
  Step();
  EXPECT_FALSE(lifecycle->inBackground());
  EXPECT_FALSE(input->virtualInput().GetButtonDown("Pause"));
  EXPECT_FALSE(mixer->backgroundMuted());
  EXPECT_EQ(mixer->outputGain(), 1.0f);
  EXPECT_EQ(world.timeScale(), 0.0f);
}

TEST_P(LifecycleAway, AStoppedClockIsNotPausedAgainButStillGoesQuiet) {
  input->play().SetPlaying(true);
  world.SetTimeScale(0);  // paused, game over, or a dialog
  Step();
  GoAway();
  Step();
  EXPECT_FALSE(input->virtualInput().GetButtonDown("Pause"));
  EXPECT_TRUE(mixer->backgroundMuted());
}

TEST_P(LifecycleAway, AMenuWithItsClockRunningIsNotPaused) {
  Step();  // time runs, but nobody is playing
  GoAway();
  Step();
  EXPECT_FALSE(input->virtualInput().GetButtonDown("Pause"));
  EXPECT_TRUE(mixer->backgroundMuted());
}

TEST_P(LifecycleAway, ThePlayersOwnMuteOutlastsTheReturn) {
  mixer->SetMuted(true);
  GoAway();
  Step();
  ComeBack();
  Step();
  EXPECT_FALSE(mixer->backgroundMuted());
  EXPECT_EQ(mixer->outputGain(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Platforms, LifecycleAway,
                         ::testing::Values(AwayCase{"PhoneAppEvents", true}, AwayCase{"DesktopWindowFocus", false}),
                         [](const ::testing::TestParamInfo<AwayCase>& info) { return std::string(info.param.name); });

TEST_F(AppLifecycleEvents, AMinimisedWindowIsInTheBackgroundOnceAfterLosingFocus) {
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindow(SDL_WINDOWEVENT_MINIMIZED);
  Step();
  EXPECT_TRUE(lifecycle->inBackground());
  EXPECT_EQ(lifecycle->backgroundCount(), 1);
}

class LifecycleSaves : public AppLifecycleEvents, public ::testing::WithParamInterface<Uint32> {};

TEST_P(LifecycleSaves, TheEventSavesThePreferencesAndChangesNothingElse) {
  prefs->SetFloat("soundVolume", 0.25f);
  PushApp(GetParam());
  Step();
  EXPECT_NE(StoredText().find("soundVolume"), std::string::npos) << StoredText();
  EXPECT_FALSE(lifecycle->inBackground());
  EXPECT_FALSE(mixer->backgroundMuted());
  EXPECT_FALSE(input->virtualInput().GetButtonDown("Pause"));
}

INSTANTIATE_TEST_SUITE_P(PhoneEvents, LifecycleSaves, ::testing::Values(SDL_APP_LOWMEMORY, SDL_APP_TERMINATING),
                         [](const ::testing::TestParamInfo<Uint32>& info) {
                           return std::string(info.param == SDL_APP_LOWMEMORY ? "LowMemory" : "Terminating");
                         });

TEST_F(AppLifecycleEvents, TheLastDeviceUsedSetsTheInputMode) {
  Step();
  EXPECT_EQ(input->inputMode(), InputMode::KeyboardMouse) << "a desktop starts with the keyboard and mouse";
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.x = 0.8f;
  finger.tfinger.y = 0.5f;
  SDL_PushEvent(&finger);
  Step();
  EXPECT_EQ(input->inputMode(), InputMode::Touch);
  // SDL's mouse copy of a touch is not the mouse.
  SDL_Event copy{};
  copy.type = SDL_MOUSEMOTION;
  copy.motion.which = SDL_TOUCH_MOUSEID;
  copy.motion.xrel = 40;
  SDL_PushEvent(&copy);
  Step();
  EXPECT_EQ(input->inputMode(), InputMode::Touch);
  // A mouse nudged by a pixel or two is a table knock, not a player.
  SDL_Event nudge{};
  nudge.type = SDL_MOUSEMOTION;
  nudge.motion.xrel = 1;
  SDL_PushEvent(&nudge);
  Step();
  EXPECT_EQ(input->inputMode(), InputMode::Touch);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_W;
  SDL_PushEvent(&key);
  Step();
  EXPECT_EQ(input->inputMode(), InputMode::KeyboardMouse);
}

}  // namespace
