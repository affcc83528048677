// The SDL back end through SDL's own virtual joysticks: the controller path under test is SDL's.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/sdl_events.h"
#include "engine/input/screen.h"
#include "engine/input/sdl_input.h"
#include "engine/core/scene.h"
#include "engine/core/game_object.h"

namespace {

using engine::Input;

// SDL's joystick subsystem for the test itself (attaching virtual devices), without a display.
// The video driver choice is put back afterwards: later tests in this process may open windows.
struct SdlForTests {
  SdlForTests() {
    // The value is copied because the setenv call that follows may invalidate the pointer from
    // getenv. hadDriver tells a variable that was unset from one that was empty, so the destructor
    // can restore either.
    if (const char* old = std::getenv("SDL_VIDEODRIVER")) oldDriver = old, hadDriver = true;
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The result is stored rather than asserted because a fatal assertion cannot be used in a
    // constructor; SetUp checks it before the test body runs.
    ok = SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_EVENTS) == 0;
  }
  ~SdlForTests() {
    // SDL counts how often each subsystem is started, so this gives back just the one start made
    // above, and none if that start failed.
    if (ok) SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_EVENTS);
    hadDriver ? ::setenv("SDL_VIDEODRIVER", oldDriver.c_str(), 1) : ::unsetenv("SDL_VIDEODRIVER");
  }
  bool ok;
  bool hadDriver = false;
  std::string oldDriver;
};

class SdlJoystickTest : public ::testing::Test {
 protected:
  SdlJoystickTest() {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    input = &world.AddService<Input>(engine::CreateSdlInput());
  }
  ~SdlJoystickTest() override {
    // Runs before the members are destroyed, so the handles are closed while the joystick
    // subsystem is still up.
    for (SDL_Joystick* j : opened) SDL_JoystickClose(j);
    while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(0);
  }
  void SetUp() override { ASSERT_TRUE(sdl.ok) << SDL_GetError(); }

  // Attaches a virtual controller and returns the test's own handle to it.
  SDL_Joystick* Attach(const char* name, int buttons = 20, int axes = 8) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = static_cast<Uint16>(axes);
    desc.nbuttons = static_cast<Uint16>(buttons);
    desc.name = name;
    // Gives a device index, or a negative number on failure. SDL_JoystickOpen wants that same kind
    // of index, not an instance id.
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* j = SDL_JoystickOpen(index);
    EXPECT_NE(j, nullptr) << SDL_GetError();
    opened.push_back(j);
    return j;
  }
  void Detach(SDL_Joystick* j) {
    // Device indexes move when a controller comes or goes, while the instance id stays the same.
    // The current index is therefore looked up by id instead of being remembered from Attach.
    const SDL_JoystickID id = SDL_JoystickInstanceID(j);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) {
        SDL_JoystickDetachVirtual(i);
        break;
      }
    }
    // Taken off the list so that the fixture's destructor does not close the same handle twice.
    std::erase(opened, j);
    SDL_JoystickClose(j);
  }
  void Step() { world.Step(1.0f / 60.0f); }

  // Declared before the world, so the dummy video driver is set before the SDL input is created,
  // and SDL is shut down here only after the world and its input are gone.
  SdlForTests sdl;
  engine::World world;
  Input* input = nullptr;
  std::vector<SDL_Joystick*> opened;
};

TEST_F(SdlJoystickTest, NamesComeInSdlsOrderAndFollowHotPlug) {
  Step();
  EXPECT_TRUE(input->GetJoystickNames().empty());
  SDL_Joystick* a = Attach("Wireless Gamepad (2)");
  Step();
  EXPECT_EQ(input->GetJoystickNames(), std::vector<std::string>{"Wireless Gamepad (2)"});
  SDL_Joystick* b = Attach("Pad B");
  Step();
  EXPECT_EQ(input->GetJoystickNames(), (std::vector<std::string>{"Wireless Gamepad (2)", "Pad B"}));
  Detach(a);
  Step();
  EXPECT_EQ(input->GetJoystickNames(), std::vector<std::string>{"Pad B"});
  Attach("X-1");
  Step();
  // "Pad B" moved up to the first place when the first controller left, and the newcomer goes
  // behind it.
  EXPECT_EQ(input->GetJoystickNames(), (std::vector<std::string>{"Pad B", "X-1"}));
  Detach(b);
  Step();
  EXPECT_EQ(input->GetJoystickNames(), std::vector<std::string>{"X-1"});
}

TEST_F(SdlJoystickTest, ButtonsZeroToNineteenAreKeyCodes330To349WithOneFrameEdges) {
  // With 24 buttons, button 21 really exists on the device, so its missing key code comes from the
  // input's limit and not from SDL refusing the press.
  SDL_Joystick* pad = Attach("Pad", 24);
  Step();
  SDL_JoystickSetVirtualButton(pad, 0, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(pad, 19, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(pad, 21, SDL_PRESSED);  // beyond the twentieth: no key code
  Step();
  EXPECT_TRUE(input->GetKey(330));
  EXPECT_TRUE(input->GetKeyDown(330));
  EXPECT_TRUE(input->GetKey(349));
  EXPECT_TRUE(input->GetKeyDown(349));
  EXPECT_FALSE(input->GetKey(350));
  EXPECT_FALSE(input->GetKey(351));
  // With buttons 0 and 19 held, the codes between them must stay false, which shows that a press
  // does not spill over to its neighbours.
  for (int code = 331; code < 349; ++code) EXPECT_FALSE(input->GetKey(code)) << code;
  Step();
  EXPECT_TRUE(input->GetKey(330));
  EXPECT_FALSE(input->GetKeyDown(330));
  SDL_JoystickSetVirtualButton(pad, 0, SDL_RELEASED);
  Step();
  EXPECT_FALSE(input->GetKey(330));
  EXPECT_FALSE(input->GetKeyDown(330));
  EXPECT_TRUE(input->GetKey(349));
}

TEST_F(SdlJoystickTest, AxesZeroToSevenReadByNameFromMinusOneToOne) {
  SDL_Joystick* pad = Attach("Pad", 20, 10);
  Step();
  // The two sides have different divisors because the raw range is uneven: -16384 / 32768 is
  // exactly -0.5, while 16384 / 32767 is slightly over 0.5. Both ends thus reach exactly -1 and 1.
  const struct {
    int axis;
    Sint16 raw;
    const char* name;
    float value;
  } cases[] = {{0, -32768, "JoystickX", -1.0f}, {1, 32767, "JoystickY", 1.0f}, {2, 16384, "3rdAxis", 16384.0f / 32767},
               {3, -16384, "4thAxis", -0.5f},   {6, 1, "7thAxis", 1.0f / 32767},  {7, 32767, "8thAxis", 1.0f},
               {5, 0, "6thAxis", 0.0f}};
  for (const auto& c : cases) SDL_JoystickSetVirtualAxis(pad, c.axis, c.raw);
  SDL_JoystickSetVirtualAxis(pad, 8, 32767);  // a ninth axis has no name
  Step();
  for (const auto& c : cases) EXPECT_FLOAT_EQ(input->GetAxis(c.name), c.value) << c.name;
  EXPECT_EQ(input->GetAxis("9thAxis"), 0.0f);
  EXPECT_EQ(input->GetAxis("Horizontal"), 0.0f);
}

TEST_F(SdlJoystickTest, ARemovedControllerLetsGoOfItsButtonsAndAxes) {
  SDL_Joystick* pad = Attach("Pad");
  Step();
  SDL_JoystickSetVirtualButton(pad, 3, SDL_PRESSED);
  SDL_JoystickSetVirtualAxis(pad, 0, 32767);
  Step();
  // Makes sure that the button was held at all; without this, the false after the removal would
  // prove nothing.
  ASSERT_TRUE(input->GetKey(333));
  Detach(pad);
  Step();
  EXPECT_FALSE(input->GetKey(333));
  EXPECT_EQ(input->GetAxis("JoystickX"), 0.0f);
  EXPECT_TRUE(input->GetJoystickNames().empty());
}

TEST_F(SdlJoystickTest, AControllerThatArrivesWithAButtonHeldReadsItHeld) {
  SDL_Joystick* pad = Attach("Pad");
  SDL_JoystickSetVirtualButton(pad, 2, SDL_PRESSED);
  // Makes SDL take over the virtual button's state now, so the button is already down when the
  // world takes its first step with this controller.
  SDL_JoystickUpdate();
  Step();
  EXPECT_TRUE(input->GetKey(332));
}

TEST_F(SdlJoystickTest, ListenersHearEveryEventAndAWindowCloseQuits) {
  std::vector<Uint32> heard;
  engine::Lifetime listening;
  // The list is declared before the lifetime, so it outlives the subscription that writes to it.
  engine::SdlEvents().Subscribe(listening, [&](const SDL_Event& e) { heard.push_back(e.type); });
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  Step();
  listening.End();
  // Other events may be heard in the same step, so the list is searched for the quit instead of
  // being compared whole.
  EXPECT_NE(std::find(heard.begin(), heard.end(), static_cast<Uint32>(SDL_QUIT)), heard.end());
  EXPECT_TRUE(engine::SdlQuitRequested(world));
  EXPECT_TRUE(world.quitRequested());
}

TEST_F(SdlJoystickTest, KeysPressNamedOnScreenButtonsEvenOutsidePlay) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.state = SDL_PRESSED;
  key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  // SDL copies the event into its queue, so the same variable can be changed and pushed again
  // straight away.
  SDL_PushEvent(&key);
  key.key.keysym.scancode = SDL_SCANCODE_SPACE;  // "Jump" only while playing: no player here
  SDL_PushEvent(&key);
  Step();
  EXPECT_TRUE(input->virtualInput().GetButtonDown("Pause"));
  EXPECT_FALSE(input->virtualInput().GetButton("Jump"));
  key.type = SDL_KEYUP;
  key.key.state = SDL_RELEASED;
  key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  SDL_PushEvent(&key);
  Step();
  EXPECT_FALSE(input->virtualInput().GetButton("Pause"));
  EXPECT_FALSE(input->virtualInput().GetButtonDown("Pause"));
}

namespace {
// Takes the event by value because SDL_PushEvent needs a pointer to a modifiable one; this way the
// result of Key can be passed directly.
void Push(SDL_Event e) { SDL_PushEvent(&e); }
SDL_Event Key(Uint32 type, SDL_Scancode code) {
  SDL_Event e{};
  e.type = type;
  // The state must agree with the type, as it does in events from a real keyboard.
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = code;
  return e;
}
}  // namespace

TEST_F(SdlJoystickTest, WhilePlayingTheMouseLooksAndTheKeysMove) {
  world.AddService(std::make_unique<engine::Screen>(1200, 600));
  world.SetScene(std::make_unique<engine::Scene>("Level"));
  world.scene().CreateObject("Player")->tag = "Player";
  Step();
  EXPECT_FALSE(engine::SdlMouseCaptured(world));  // a tag decides nothing: the game says when it plays
  input->play().SetPlaying(true);
  // Capture is decided during a step, so the motion below is pushed only after this one; pushed
  // earlier, it would arrive with the mouse still free.
  Step();  // the mouse is captured from here on
  EXPECT_TRUE(engine::SdlMouseCaptured(world));
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.xrel = 12;
  motion.motion.yrel = 5;
  Push(motion);
  Push(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.state = SDL_PRESSED;
  Push(click);
  Step();
  Step();
  ASSERT_EQ(input->touchCount(), 2);
  const engine::Touch look = input->GetTouch(0);  // the look finger came first
  const engine::Touch stick = input->GetTouch(1);
  // On this 1200 by 600 screen the look finger lies right of 600, and the stick finger lies at or
  // left of 400 and above 300.
  EXPECT_GT(look.position.x, 1200 / 2);
  EXPECT_LE(stick.position.x, 1200 / 3);
  EXPECT_GT(stick.position.y, 600 / 2);  // pushed forward: up the screen
  EXPECT_TRUE(input->virtualInput().GetButton("Fire"));

  world.SetTimeScale(0);  // paused: the mouse is let go, and so is everything play held
  Step();
  EXPECT_FALSE(engine::SdlMouseCaptured(world));
  // The left button was never released, so it is the pause itself that lets go of "Fire".
  EXPECT_FALSE(input->virtualInput().GetButton("Fire"));
  Push(Key(SDL_KEYUP, SDL_SCANCODE_W));
  Step();
  // Counted one step after the pause because a lifted finger is still reported once as ended.
  EXPECT_EQ(input->touchCount(), 0);
}

TEST_F(SdlJoystickTest, AScreensFingersArePixelsWithYUpwards) {
  world.AddService(std::make_unique<engine::Screen>(1000, 500));
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.touchId = 3;
  finger.tfinger.fingerId = 77;
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.1f;  // near the top
  Push(finger);
  Step();
  ASSERT_EQ(input->touchCount(), 1);
  EXPECT_EQ(input->GetTouch(0).fingerId, 0);  // small ids, lowest free first
  EXPECT_FLOAT_EQ(input->GetTouch(0).position.x, 250);
  // SDL gives finger positions as fractions measured from the top, so y is turned over: (1 - 0.1)
  // * 500 = 450, while x is simply 0.25 * 1000 = 250.
  EXPECT_FLOAT_EQ(input->GetTouch(0).position.y, 450);
  finger.type = SDL_FINGERMOTION;
  finger.tfinger.x = 0.3f;
  Push(finger);
  Step();
  // (0.3 - 0.25) * 1000 = 50 pixels since the step before.
  EXPECT_FLOAT_EQ(input->GetTouch(0).deltaPosition.x, 50);
  finger.type = SDL_FINGERUP;
  Push(finger);
  Step();
  EXPECT_EQ(input->GetTouch(0).phase, engine::TouchPhase::Ended);
  Step();
  EXPECT_EQ(input->touchCount(), 0);
}

}  // namespace
