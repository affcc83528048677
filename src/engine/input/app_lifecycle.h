#pragma once
// The application's life cycle as the platform reports it: going to the background (a phone's
// app switcher, the desktop window losing focus or being minimised), coming back, running low on
// memory, being ended by the system. The SDL back end reports the platform's events here at the
// input step; headless runs report them from the input script. Subscribers react at once (the
// presentation layer pauses a game being played and mutes the sound; the preferences are saved
// where the app may not get another chance).
#include "engine/core/event.h"
#include "engine/core/service.h"

namespace engine {

enum class LifecycleEvent { EnteredBackground, EnteredForeground, LowMemory, Terminating };

class AppLifecycle : public EngineService {
 public:
  // Steps at no hook; the input back end reports the app's life cycle to it.
  FramePhase phase() const override { return FramePhase::Input; }
  Event<LifecycleEvent> OnEvent;

  // Reports an event. Going to the background while already there (focus lost, then the window
  // minimised) is heard once; so is coming back.
  void Report(LifecycleEvent event);

  bool inBackground() const { return inBackground_; }
  // How often each was heard in this run (the state dump shows them).
  int backgroundCount() const { return backgroundCount_; }
  int lowMemoryCount() const { return lowMemoryCount_; }

 private:
  bool inBackground_ = false;
  int backgroundCount_ = 0;
  int lowMemoryCount_ = 0;
};

}  // namespace engine
