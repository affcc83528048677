// The menus by controller, in a real window under a virtual X server: SDL's virtual joystick (a
// controller SDL knows) moves the focus with its d-pad, presses the focused widget with A and
// backs out of a panel with B, through the main menu, the settings, the Controls panel and the
// Keyboard panel. The focused widget is drawn with a frame of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/app_options.h"
#include "app/register_types.h"
#include "app/services.h"
#include "engine/data/scene_manager.h"
#include "engine/render/window.h"
#include "engine/storage/scratch_dir.h"
#include "input/virtual_pad.h"
#include "support/game_window_fixture.h"
#include "support/xvfb.h"

namespace {

using yftest::VirtualPad;

class ControllerMenuInWindow : public yftest::GameWindowFixture {
 protected:
  void SetUp() override {
    GameWindowFixture::SetUp();
    if (!yftest::UnderXvfb() || HasFatalFailure()) return;
    pad = std::make_unique<VirtualPad>("Snow Pad", VirtualPad::Kind::Known);
  }
  void TearDown() override { pad.reset(); }

  void Press(int button) {
    pad->SetButton(button, true);
    Step(3);
    pad->SetButton(button, false);
    Step(3);
  }
  void Down(int times) {
    for (int i = 0; i < times; ++i) Press(VirtualPad::kDpadDown);
  }
  bool Shown(const std::string& path) {
    const engine::GameObject* o = scene().FindByPath(path);
    return o && o->activeInHierarchy();
  }

  std::unique_ptr<VirtualPad> pad;
};

TEST_F(ControllerMenuInWindow, TheDpadMovesAPressesAndBBacksThroughThePanels) {
  if (!yftest::UnderXvfb()) return yftest::RunUnderXvfb("ControllerMenuInWindow.*", 760);
  ASSERT_TRUE(world.Service<engine::SceneManager>()->LoadSceneNow("MainMenu"));
  Step(5);
  // The main panel's buttons: Play (focused first), Settings, Controller, Quit.
  Down(1);
  Press(VirtualPad::kSouth);
  ASSERT_TRUE(Shown("Menu/SettingsPanel")) << "A pressed Settings";
  Press(VirtualPad::kEast);
  EXPECT_TRUE(Shown("Menu/MainPanel")) << "B backed out";
  EXPECT_FALSE(Shown("Menu/SettingsPanel"));

  // Into the settings again (up to the top first: the focus starts afresh), down to the bottom
  // row and right to "Controls...".
  for (int i = 0; i < 4; ++i) Press(VirtualPad::kDpadUp);
  Down(1);
  Press(VirtualPad::kSouth);
  ASSERT_TRUE(Shown("Menu/SettingsPanel"));
  Down(14);
  Press(VirtualPad::kDpadRight);
  Press(VirtualPad::kSouth);
  ASSERT_TRUE(Shown("Menu/ControlsPanel")) << "A pressed Controls...";
  Down(2);  // the field of view's steppers, the rumble toggle, then the Keyboard button
  Press(VirtualPad::kSouth);
  ASSERT_TRUE(Shown("Menu/KeyboardPanel")) << "A pressed Keyboard";
  Press(VirtualPad::kEast);
  EXPECT_TRUE(Shown("Menu/ControlsPanel"));
  Press(VirtualPad::kEast);
  EXPECT_TRUE(Shown("Menu/SettingsPanel"));
  Press(VirtualPad::kEast);
  EXPECT_TRUE(Shown("Menu/MainPanel"));
}

}  // namespace
