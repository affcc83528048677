// The GUI pass records the textured rectangles drawn by OnGui callbacks, frame by frame.
#include <gtest/gtest.h>

#include "engine/render/gui.h"
#include "support/world_fixture.h"

namespace {

using engine::Color;
using engine::Gui;
using engine::GuiPass;
using engine::Texture2x2;

// Draws from both callbacks, so a test can tell which calls the pass records.
class GuiDrawer : public engine::Component {
 public:
  // Borrowed, and dereferenced by Update even when draws is 0: set it before the first Step and
  // keep the texture alive through the last one.
  Texture2x2* texture = nullptr;
  int draws = 1;
  void OnGui() {
    // Each rectangle starts 10 further right, so the second (i = 1) has x = 10.
    for (int i = 0; i < draws; ++i) Gui::DrawTexture(world(), {10.0f * float(i), 20, 40, 4}, *texture);
  }
  void Update() {  // outside the GUI pass: never shown
    Gui::DrawTexture(world(), {0, 0, 1, 1}, *texture);
  }
};

class GuiPassTest : public yftest::WorldFixture {
 protected:
  // The world owns the pass; the fixture keeps only a pointer for reading its commands.
  GuiPassTest() { pass = &world.AddService(std::make_unique<GuiPass>()); }
  GuiPass* pass;
};

TEST_F(GuiPassTest, RecordsTheRectanglesOfThisFramesPassOnly) {
  Texture2x2 tex;
  tex.Fill(Color(0, 1, 0, 1));
  tex.Apply();
  auto* drawer = Create("Bar")->AddComponent<GuiDrawer>();
  drawer->texture = &tex;
  drawer->draws = 2;
  Step();
  // Two, not three: the call from Update adds no command.
  ASSERT_EQ(pass->commands().size(), 2u);
  EXPECT_FLOAT_EQ(pass->commands()[1].rect.x, 10);
  EXPECT_FLOAT_EQ(pass->commands()[1].rect.width, 40);
  EXPECT_EQ(pass->commands()[0].color(), Color(0, 1, 0, 1));
  drawer->draws = 0;
  Step();
  EXPECT_TRUE(pass->commands().empty());  // the Update draw of this frame was dropped too
}

TEST_F(GuiPassTest, DrawsWhatWasAppliedNotWhatIsPending) {
  Texture2x2 tex;
  auto* drawer = Create("Bar")->AddComponent<GuiDrawer>();
  drawer->texture = &tex;
  Step();
  EXPECT_EQ(pass->commands()[0].color(), Color(1, 1, 1, 1));  // never applied: white
  tex.SetPixel(0, 0, Color(1, 0, 0, 1));
  tex.SetPixel(1, 1, Color(0, 0, 1, 1));
  tex.SetPixel(2, 0, Color(0, 0, 0, 1));  // outside the texture: ignored
  Step();
  // The pixels set above still wait for Apply, so the recorded colour stays white.
  EXPECT_EQ(pass->commands()[0].color(), Color(1, 1, 1, 1));
  EXPECT_EQ(tex.GetPixel(0, 0), Color(1, 0, 0, 1));
  tex.Apply();
  Step();
  EXPECT_EQ(pass->commands()[0].pixels[0], Color(1, 0, 0, 1));
  // Pixel (1, 1) is the last of the four, index 3; index 1 was never set and keeps its white.
  EXPECT_EQ(pass->commands()[0].pixels[3], Color(0, 0, 1, 1));
  EXPECT_EQ(pass->commands()[0].pixels[1], Color(1, 1, 1, 1));
}

TEST_F(GuiPassTest, InactiveObjectsDrawNothing) {
  Texture2x2 tex;
  tex.Apply();
  auto* drawer = Create("Bar")->AddComponent<GuiDrawer>();
  drawer->texture = &tex;
  // Switched off before the first Step, so no earlier frame has left commands behind.
  drawer->gameObject().SetActive(false);
  Step();
  EXPECT_TRUE(pass->commands().empty());
}

}  // namespace
