#include "engine/input/sdl_input.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <string>
#include <map>
#include <optional>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/app_lifecycle.h"
#include "engine/input/captured_presses.h"
#include "engine/input/desktop_adapter.h"
#include "engine/input/input_devices.h"
#include "engine/input/screen.h"
#include "engine/input/sdl_events.h"

namespace engine {

namespace {

class SdlInput;

// What a world's SDL input session knows beyond its devices; each world has its own.
struct SdlSession {
  bool quitRequested = false;
  bool mouseCaptured = false;
  CapturedPresses capturedPresses;
  SdlInput* input = nullptr;  // the world's SDL input service, once it has read the devices
};

// Where SDL's mapping puts the standard layout among the controller's raw buttons and axes.
ControllerLayout LayoutOf(SDL_GameController* controller) {
  const auto button = [&](SDL_GameControllerButton b) {
    const SDL_GameControllerButtonBind bind = SDL_GameControllerGetBindForButton(controller, b);
    return bind.bindType == SDL_CONTROLLER_BINDTYPE_BUTTON && bind.value.button < kJoystickButtonCount ? bind.value.button : -1;
  };
  const auto axis = [&](SDL_GameControllerAxis a) {
    const SDL_GameControllerButtonBind bind = SDL_GameControllerGetBindForAxis(controller, a);
    return bind.bindType == SDL_CONTROLLER_BINDTYPE_AXIS && bind.value.axis < kJoystickAxisCount ? bind.value.axis : -1;
  };
  const auto trigger = [&](SDL_GameControllerAxis a, int axisKey) {
    const SDL_GameControllerButtonBind bind = SDL_GameControllerGetBindForAxis(controller, a);
    if (bind.bindType == SDL_CONTROLLER_BINDTYPE_BUTTON && bind.value.button < kJoystickButtonCount)
      return kJoystickButton0 + bind.value.button;
    return bind.bindType == SDL_CONTROLLER_BINDTYPE_AXIS ? axisKey : -1;
  };
  ControllerLayout l;
  l.south = button(SDL_CONTROLLER_BUTTON_A);
  l.east = button(SDL_CONTROLLER_BUTTON_B);
  l.west = button(SDL_CONTROLLER_BUTTON_X);
  l.north = button(SDL_CONTROLLER_BUTTON_Y);
  l.back = button(SDL_CONTROLLER_BUTTON_BACK);
  l.start = button(SDL_CONTROLLER_BUTTON_START);
  l.leftShoulder = button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  l.rightShoulder = button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  l.dpadUp = button(SDL_CONTROLLER_BUTTON_DPAD_UP);
  l.dpadDown = button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  l.dpadLeft = button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  l.dpadRight = button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  l.leftStickX = axis(SDL_CONTROLLER_AXIS_LEFTX);
  l.leftStickY = axis(SDL_CONTROLLER_AXIS_LEFTY);
  l.rightStickX = axis(SDL_CONTROLLER_AXIS_RIGHTX);
  l.rightStickY = axis(SDL_CONTROLLER_AXIS_RIGHTY);
  l.leftTriggerKey = trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, kLeftTriggerKey);
  l.rightTriggerKey = trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kRightTriggerKey);
  return l;
}

// Sint16 reaches one step further below zero than above, so each side has its own divisor: -32768
// gives exactly -1, 32767 exactly 1, and 0 stays 0.
float AxisValue(Sint16 raw) { return raw < 0 ? static_cast<float>(raw) / 32768.0f : static_cast<float>(raw) / 32767.0f; }

class SdlInput : public Input {
 public:
  explicit SdlInput(DesktopKeyMap keyMap) : desktop_(std::move(keyMap)) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // The game-controller layer gives known controllers their standard layout and rumble.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
      Log::Warning(std::string("controllers are not available: ") + SDL_GetError());
    } else {
      initialised_ = true;
    }
    // A phone starts with its touch screen, a desktop with the keyboard and mouse.
    const std::string platform = SDL_GetPlatform();
    ReportInputMode(platform == "Android" || platform == "iOS" ? InputMode::Touch : InputMode::KeyboardMouse);
  }

  bool readsWindowEvents() const override { return true; }

  ~SdlInput() override {
    for (auto& [id, joystick] : joysticks_) Close(joystick);
    if (session_) {  // the world's state outlives its services
      if (session_->mouseCaptured) SDL_SetRelativeMouseMode(SDL_FALSE);
      session_->mouseCaptured = false;
      session_->input = nullptr;
    }
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
  }

  void SetDesktopKeyMap(DesktopKeyMap keyMap) override { desktop_.SetKeyMap(std::move(keyMap)); }

  bool Rumble(float low, float high, float seconds) override {
    const auto motor = [](float v) { return static_cast<Uint16>(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535.0f)); };
    const auto ms = static_cast<Uint32>(std::lround(std::clamp(seconds, 0.0f, 10.0f) * 1000.0f));
    bool taken = false;
    for (auto& [id, joystick] : joysticks_) {
      if (SDL_JoystickRumble(joystick.sdl, motor(low), motor(high), ms) == 0) taken = true;
    }
    return taken;
  }

  // Pumps SDL's queue. With `forGame` false (the world is not stepping) only listeners, the quit
  // flag, connections and releases are taken; presses and motion are dropped.
  void Pump(bool forGame) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      SdlEvents().Raise(e);
      Handle(e, forGame);
    }
  }

 protected:
  void ReadDevices(World& world) override {
    session_ = &world.Local<SdlSession>();
    session_->input = this;
    screen_ = world.Service<Screen>();
    if (screen_) {
      width_ = screen_->width();
      height_ = screen_->height();
    }
    if (relay().recording() && (width_ != recordedWidth_ || height_ != recordedHeight_)) {
      recordedWidth_ = width_;
      recordedHeight_ = height_;
      relay().Record({{"type", "screenSize"}, {"width", width_}, {"height", height_}});
    }
    Pump(true);
    if (session_->quitRequested) world.Quit();
    if (auto* lifecycle = world.Service<AppLifecycle>()) {
      for (LifecycleEvent e : lifecycleEvents_) lifecycle->Report(e);
    }
    lifecycleEvents_.clear();
    // A browser frees a locked pointer on Esc and keeps that key from the page: the lock lost
    // during play pauses the game, as Esc does on the desktop.
    if (session_->mouseCaptured && PointerLockLost()) {
      virtualInput().SetButton("Pause", true);
      virtualInput().SetButton("Pause", false);
    }
    desktop_.SetMouseLook(mouseLook());
    // A stand-in player owns the game's controls: the desktop does not play beside it.
    const bool playing =
        focused_ && !play().pointerFreeWanted() && !relay().fed() && DesktopAdapter::GameIsPlayed(world);
    SetCaptured(playing);
    desktop_.Apply(playing, width_, height_, devices(), virtualInput(), world.time().deltaTime);
  }

 private:
  struct Joystick {
    SDL_Joystick* sdl;
    int handle;
    SDL_GameController* controller = nullptr;  // a controller SDL knows, opened for its events
    std::optional<ControllerLayout> layout;
  };

  static void Close(Joystick& joystick) {
    if (joystick.controller) SDL_GameControllerClose(joystick.controller);
    SDL_JoystickClose(joystick.sdl);
  }

  // A known controller's standard button bound to a virtual button presses it.
  void PressBoundVirtualButton(const Joystick& joystick, int rawButton, bool down) {
    if (!joystick.layout) return;
    const ControllerLayout& l = *joystick.layout;
    const std::pair<ControllerButton, int> buttons[] = {
        {ControllerButton::South, l.south}, {ControllerButton::East, l.east}, {ControllerButton::West, l.west},
        {ControllerButton::North, l.north}, {ControllerButton::Start, l.start}, {ControllerButton::Back, l.back}};
    for (const auto& [button, raw] : buttons) {
      const std::string& name = ControllerButtonBinding(button);
      if (raw == rawButton && !name.empty()) virtualInput().SetButton(name, down);
    }
  }

  // Whether the pointer lock a captured mouse had is gone (only a browser takes it away).
  bool PointerLockLost() {
#ifdef __EMSCRIPTEN__
    EmscriptenPointerlockChangeEvent status{};
    if (emscripten_get_pointerlock_status(&status) != EMSCRIPTEN_RESULT_SUCCESS) return false;
    const bool lost = hadPointerLock_ && !status.isActive;
    hadPointerLock_ = status.isActive;
    return lost;
#else
    return false;
#endif
  }

  void SetCaptured(bool captured) {
    if (captured == session_->mouseCaptured) return;
    session_->mouseCaptured = captured;
    hadPointerLock_ = false;  // a browser grants the lock at the next click
    SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);  // may fail without a window
    // Freed, the pointer would come back where the capture began, likely over whatever dialog
    // stopped the game; it comes back where the player was looking instead, the crosshair.
    if (!captured) {
      if (SDL_Window* window = SDL_GetKeyboardFocus()) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_WarpMouseInWindow(window, w / 2, h / 2);
      }
    }
  }

  // Alt+Enter (either Enter) and F11 switch between a window and full screen at any time.
  static bool IsFullScreenShortcut(const SDL_Keysym& key) {
    if (key.scancode == SDL_SCANCODE_F11) return true;
    const bool enter = key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
    return enter && (key.mod & KMOD_ALT) != 0;
  }
  void ToggleFullScreen() {
    if (!screen_) return;
    screen_->SetFullScreenMode(screen_->fullScreen() ? FullScreenMode::Windowed : FullScreenMode::ExclusiveFullScreen);
    ReportFullScreenShortcut();
  }

  // The connection-order index of a controller, as scripts name controllers.
  int ControllerIndex(int handle) {
    for (int i = 0; i < static_cast<int>(devices().controllerCount()); ++i) {
      if (devices().HandleAt(i) == handle) return i;
    }
    return -1;
  }
  void RecordButton(int handle, int button, bool down) {
    if (relay().recording())
      relay().Record({{"type", down ? "buttonDown" : "buttonUp"}, {"key", kJoystickButton0 + button}, {"controller", ControllerIndex(handle)}});
  }
  void RecordAxis(int handle, int axis, float value) {
    if (relay().recording())
      relay().Record({{"type", "axis"}, {"name", AxisName(axis)}, {"value", value}, {"controller", ControllerIndex(handle)}});
  }
  void RecordTouch(const char* type, int id, Vec2 position) {
    if (!relay().recording()) return;
    if (std::string_view(type) == "touchUp") relay().Record({{"type", type}, {"id", id}});
    else relay().Record({{"type", type}, {"id", id}, {"position", {position.x, position.y}}});
  }
  void RecordKey(std::string_view key, bool down) {
    if (relay().recording() && !key.empty()) relay().Record({{"type", down ? "keyDown" : "keyUp"}, {"key", std::string(key)}});
  }

  Vec2 TouchPixels(float x, float y) const {
    if (screen_) return screen_->FromWindowFraction(x, y);  // a letterboxed area included
    // The fallback when there is no Screen service. SDL measures y downwards, so y 0.25 on a
    // height of 720 becomes 540.
    return Vec2(x * static_cast<float>(width_), (1.0f - y) * static_cast<float>(height_));
  }

  // Maps SDL's finger, identified together with its touch device, to a small id. With 0 and 1 in
  // use, lifting 0 gives the next finger 0 again. Without `create` an unknown finger yields -1,
  // which is how the moves and lifts of a finger whose press was dropped are ignored.
  int FingerId(SDL_TouchID touch, SDL_FingerID finger, bool create) {
    const auto key = std::make_pair(touch, finger);
    if (auto it = fingers_.find(key); it != fingers_.end()) return it->second;
    if (!create) return -1;
    int id = 0;  // the lowest id no finger is using
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; })) ++id;
    fingers_[key] = id;
    return id;
  }

  void Handle(const SDL_Event& e, bool forGame) {
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEWHEEL:
      case SDL_FINGERDOWN:
      case SDL_JOYBUTTONDOWN:
        play().NotePersonActivity();
        break;
      case SDL_MOUSEMOTION:
        // A real move, not SDL's copy of a touch or a jitter of the pointer.
        if (e.motion.which != SDL_TOUCH_MOUSEID && std::abs(e.motion.xrel) + std::abs(e.motion.yrel) > 2)
          play().NotePersonActivity();
        break;
      case SDL_JOYAXISMOTION:
        if (std::abs(AxisValue(e.jaxis.value)) > 0.5f) play().NotePersonActivity();
        break;
      default:
        break;
    }
    switch (e.type) {
      case SDL_QUIT:
        session_->quitRequested = true;
        break;
      // A phone's life cycle; they reach the game at its next input step.
      case SDL_APP_WILLENTERBACKGROUND:
        lifecycleEvents_.push_back(LifecycleEvent::EnteredBackground);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        lifecycleEvents_.push_back(LifecycleEvent::EnteredForeground);
        break;
      case SDL_APP_LOWMEMORY:
        lifecycleEvents_.push_back(LifecycleEvent::LowMemory);
        break;
      case SDL_APP_TERMINATING:
        lifecycleEvents_.push_back(LifecycleEvent::Terminating);
        break;
      case SDL_JOYDEVICEADDED:
        OpenJoystick(e.jdevice.which);
        break;
      case SDL_JOYDEVICEREMOVED:
        CloseJoystick(e.jdevice.which);
        break;
      case SDL_JOYBUTTONDOWN:
      case SDL_JOYBUTTONUP:
        // Buttons from the twentieth on have no key code (the slots after them are the triggers').
        if (e.jbutton.button >= kJoystickButtonCount) break;
        if (auto it = joysticks_.find(e.jbutton.which); it != joysticks_.end() && (forGame || !e.jbutton.state)) {
          devices().SetButton(it->second.handle, e.jbutton.button, e.jbutton.state == SDL_PRESSED);
          PressBoundVirtualButton(it->second, e.jbutton.button, e.jbutton.state == SDL_PRESSED);
          if (e.jbutton.state == SDL_PRESSED) ReportInputMode(InputMode::Controller);
          RecordButton(it->second.handle, e.jbutton.button, e.jbutton.state == SDL_PRESSED);
        }
        break;
      case SDL_JOYAXISMOTION:
        if (auto it = joysticks_.find(e.jaxis.which); it != joysticks_.end()) {
          devices().SetAxis(it->second.handle, e.jaxis.axis, AxisValue(e.jaxis.value));
          ReportAxisUse(AxisValue(e.jaxis.value));
          RecordAxis(it->second.handle, e.jaxis.axis, AxisValue(e.jaxis.value));
        }
        break;
      case SDL_CONTROLLERAXISMOTION:
        // A known controller's trigger axis, past half way, is a button too.
        if (auto it = joysticks_.find(e.caxis.which); it != joysticks_.end()) {
          const bool left = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
          if (left || e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
            const bool pulled = e.caxis.value > SDL_JOYSTICK_AXIS_MAX / 2;
            if (forGame || !pulled) devices().SetButton(it->second.handle, (left ? kLeftTriggerKey : kRightTriggerKey) - kJoystickButton0, pulled);
          }
        }
        break;
      case SDL_FINGERDOWN:
        ReportInputMode(InputMode::Touch);
        if (forGame) {
          const int id = FingerId(e.tfinger.touchId, e.tfinger.fingerId, true);
          devices().TouchDown(id, TouchPixels(e.tfinger.x, e.tfinger.y));
          RecordTouch("touchDown", id, TouchPixels(e.tfinger.x, e.tfinger.y));
        }
        break;
      case SDL_FINGERMOTION:
        if (int id = FingerId(e.tfinger.touchId, e.tfinger.fingerId, false); id >= 0 && forGame) {
          devices().TouchMove(id, TouchPixels(e.tfinger.x, e.tfinger.y));
          RecordTouch("touchMove", id, TouchPixels(e.tfinger.x, e.tfinger.y));
        }
        break;
      case SDL_FINGERUP:
        if (int id = FingerId(e.tfinger.touchId, e.tfinger.fingerId, false); id >= 0) {
          devices().TouchUp(id);
          RecordTouch("touchUp", id, {});
          fingers_.erase(std::make_pair(e.tfinger.touchId, e.tfinger.fingerId));
        }
        break;
      case SDL_KEYDOWN:
        ReportInputMode(InputMode::KeyboardMouse);
        if (!e.key.repeat && IsFullScreenShortcut(e.key.keysym)) {
          ToggleFullScreen();
          break;  // the shortcut is the window's, not the game's
        }
        if (forGame && !e.key.repeat && *SDL_GetScancodeName(e.key.keysym.scancode)) {  // a key with a name
          ReportKeyPressed(SDL_GetScancodeName(e.key.keysym.scancode));
          desktop_.KeyDown(SDL_GetScancodeName(e.key.keysym.scancode));
          RecordKey(SDL_GetScancodeName(e.key.keysym.scancode), true);
        }
        break;
      case SDL_KEYUP:
        desktop_.KeyUp(SDL_GetScancodeName(e.key.keysym.scancode));
        RecordKey(SDL_GetScancodeName(e.key.keysym.scancode), false);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;  // SDL's copy of a touch
        // The listeners (the GUI) have heard it: now it counts for the presses to hide.
        if (e.type == SDL_MOUSEBUTTONDOWN) session_->capturedPresses.Down(e.button.button, session_->mouseCaptured);
        else session_->capturedPresses.Up(e.button.button);
        if (e.type == SDL_MOUSEBUTTONDOWN) ReportInputMode(InputMode::KeyboardMouse);
        const char* name = e.button.button == SDL_BUTTON_LEFT    ? "MouseLeft"
                           : e.button.button == SDL_BUTTON_RIGHT ? "MouseRight"
                           : e.button.button == SDL_BUTTON_MIDDLE ? "MouseMiddle"
                                                                  : nullptr;
        if (!name) break;
        if (e.type == SDL_MOUSEBUTTONUP) {
          desktop_.KeyUp(name);
          RecordKey(name, false);
        } else if (forGame) {
          ReportKeyPressed(name);
          desktop_.KeyDown(name);
          RecordKey(name, true);
        }
        break;
      }
      case SDL_MOUSEWHEEL:
        if (forGame && e.wheel.which != SDL_TOUCH_MOUSEID && e.wheel.y != 0) {
          ReportKeyPressed("MouseWheel");
          desktop_.Wheel(e.wheel.y);
          if (relay().recording()) relay().Record({{"type", "wheel"}, {"ticks", e.wheel.y}});
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && (std::abs(e.motion.xrel) + std::abs(e.motion.yrel)) > 2)
          ReportInputMode(InputMode::KeyboardMouse);
        if (forGame && e.motion.which != SDL_TOUCH_MOUSEID && session_->mouseCaptured) {
          desktop_.MouseMotion(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
          if (relay().recording()) relay().Record({{"type", "mouseMotion"}, {"dx", e.motion.xrel}, {"dy", e.motion.yrel}});
        }
        break;
      case SDL_WINDOWEVENT:
        // On the desktop, leaving the window (or minimising it) is going to the background.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          focused_ = false;
          desktop_.ReleaseAll();
          devices().ReleaseAllTouches();
          fingers_.clear();
          lifecycleEvents_.push_back(LifecycleEvent::EnteredBackground);
          if (relay().recording()) relay().Record({{"type", "focus"}, {"value", false}});
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          focused_ = true;
          lifecycleEvents_.push_back(LifecycleEvent::EnteredForeground);
          if (relay().recording()) relay().Record({{"type", "focus"}, {"value", true}});
        }
        break;
      default:
        break;
    }
  }

  void OpenJoystick(int deviceIndex) {
    SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
    if (!joystick) {
      Log::Warning(std::string("cannot open controller: ") + SDL_GetError());
      return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    if (joysticks_.contains(id)) {  // already open (an add event for a device seen at start)
      SDL_JoystickClose(joystick);
      return;
    }
    const char* name = SDL_JoystickName(joystick);
    Joystick entry{joystick, 0, nullptr, std::nullopt};
    if (SDL_IsGameController(deviceIndex)) {
      entry.controller = SDL_GameControllerOpen(deviceIndex);
      if (entry.controller) entry.layout = LayoutOf(entry.controller);
    }
    entry.handle = devices().Connect(name ? name : "", entry.layout);
    const int handle = entry.handle;
    joysticks_[id] = entry;
    if (relay().recording()) relay().Record({{"type", "controllerConnected"}, {"name", name ? name : ""}});
    // A button held or a stick off-centre when the controller arrives counts from now on.
    const int buttons = std::min(SDL_JoystickNumButtons(joystick), kJoystickButtonCount);
    for (int b = 0; b < buttons; ++b) {
      if (SDL_JoystickGetButton(joystick, b)) {
        devices().SetButton(handle, b, true);
        RecordButton(handle, b, true);
      }
    }
    const int axes = std::min(SDL_JoystickNumAxes(joystick), kJoystickAxisCount);
    for (int a = 0; a < axes; ++a) {
      devices().SetAxis(handle, a, AxisValue(SDL_JoystickGetAxis(joystick, a)));
      if (SDL_JoystickGetAxis(joystick, a) != 0) RecordAxis(handle, a, AxisValue(SDL_JoystickGetAxis(joystick, a)));
    }
    ReorderAsSdl();
  }

  void CloseJoystick(SDL_JoystickID id) {
    auto it = joysticks_.find(id);
    if (it == joysticks_.end()) return;
    if (relay().recording()) {
      const char* name = SDL_JoystickName(it->second.sdl);
      relay().Record({{"type", "controllerRemoved"}, {"name", name ? name : ""}});
    }
    devices().Remove(it->second.handle);
    Close(it->second);
    joysticks_.erase(it);
    ReorderAsSdl();
  }

  // The names are listed in SDL's device order.
  void ReorderAsSdl() {
    // Connection order and SDL's order can differ after a device is added or removed, so the
    // handles are listed again by SDL's index. Devices that are not open here are skipped.
    std::vector<int> order;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
      if (auto it = joysticks_.find(SDL_JoystickGetDeviceInstanceID(i)); it != joysticks_.end())
        order.push_back(it->second.handle);
    }
    devices().Reorder(order);
  }

  DesktopAdapter desktop_;
  std::map<SDL_JoystickID, Joystick> joysticks_;
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
  std::vector<LifecycleEvent> lifecycleEvents_;
  Screen* screen_ = nullptr;  // of the world being read
  int width_ = 1280;
  int height_ = 720;
  int recordedWidth_ = -1;  // the screen size the recording last reported
  int recordedHeight_ = -1;
  SdlSession* session_ = nullptr;  // the world's, bound at the first reading of the devices
  bool focused_ = true;
  bool hadPointerLock_ = false;
  bool initialised_ = false;
};

}  // namespace

std::unique_ptr<Input> CreateSdlInput(DesktopKeyMap keyMap) { return std::make_unique<SdlInput>(std::move(keyMap)); }

bool PushSdlTouch(World& world, SdlTouchEvent event, int finger, Vec2 position) {
  const Screen* screen = world.Service<Screen>();
  const Input* input = world.Service<Input>();
  if (!screen || !input || !input->readsWindowEvents()) return false;
  // Back to the window's 0..1 fractions, the inverse of Screen::FromWindowFraction.
  const Vec2 origin = screen->FromWindowFraction(0, 0);
  const Vec2 unit = screen->FromWindowFraction(1, 1) - origin;
  if (unit.x == 0 || unit.y == 0) return false;
  SDL_Event e{};
  e.type = event == SdlTouchEvent::Down ? SDL_FINGERDOWN : event == SdlTouchEvent::Move ? SDL_FINGERMOTION : SDL_FINGERUP;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = (position.x - origin.x) / unit.x;
  e.tfinger.y = (position.y - origin.y) / unit.y;
  e.tfinger.pressure = 1;
  return SDL_PushEvent(&e) == 1;
}

Event<const SDL_Event&>& SdlEvents() {
  static Event<const SDL_Event&> events;
  return events;
}

void PumpSdlEventsWithoutGame(World& world) {
  SdlSession& session = world.Local<SdlSession>();
  if (session.input) {
    session.input->Pump(false);
    return;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    SdlEvents().Raise(e);
    if (e.type == SDL_QUIT) session.quitRequested = true;
  }
}

bool SdlEventReachesWidgets(const World& world, const SDL_Event& e) {
  if ((e.type != SDL_MOUSEBUTTONDOWN && e.type != SDL_MOUSEBUTTONUP) || e.button.which == SDL_TOUCH_MOUSEID) return true;
  const SdlSession* session = world.FindLocal<SdlSession>();
  return !session || session->capturedPresses.ReachesWidgets(e.button.button, e.type == SDL_MOUSEBUTTONDOWN, session->mouseCaptured);
}

bool SdlMouseButtonHiddenFromWidgets(const World& world, int sdlButton) {
  const SdlSession* session = world.FindLocal<SdlSession>();
  return session && session->capturedPresses.Hidden(sdlButton);
}

bool SdlQuitRequested(const World& world) {
  const SdlSession* session = world.FindLocal<SdlSession>();
  return session && session->quitRequested;
}
bool SdlMouseCaptured(const World& world) {
  const SdlSession* session = world.FindLocal<SdlSession>();
  return session && session->mouseCaptured;
}

}  // namespace engine

namespace engine {

bool IsDesktopKeyName(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return false;  // "W\0X" is not "W"
  if (name == "MouseLeft" || name == "MouseRight" || name == "MouseMiddle") return true;
  // SDL's scancode names are a fixed table: no SDL subsystem needs to be running.
  return SDL_GetScancodeFromName(std::string(name).c_str()) != SDL_SCANCODE_UNKNOWN;
}

}  // namespace engine
