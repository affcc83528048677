// The floating bar: where its two rectangles land on screen, and when nothing is drawn.
#include "combat/status_bar.h"

#include <memory>
#include <optional>

#include "combat_fixture.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/gui.h"

namespace {

using engine::Rect;

// Owns a bar over its own object and draws it in every GUI pass.
class BarHolder : public engine::Component {
 public:
  // Optional, so a test can build the bar after adding the component and later reset it to stop
  // the drawing while the holder stays attached.
  std::optional<yf::StatusBar> bar;
  void OnGui() {
    if (bar) bar->Display();
  }
};

class StatusBarTest : public yftest::CombatFixture {
 protected:
  StatusBarTest() {
    engine::Reflect<BarHolder>("BarHolder");
    // The expected rectangles are worked out for a screen of 800 by 600.
    world.AddService(std::make_unique<engine::Screen>(800, 600));
    gui = &world.AddService(std::make_unique<engine::GuiPass>());
    camera = Create("Camera");
    camera->AddComponent<engine::Camera>();
    // Straight ahead of the camera: the object projects to the centre of the screen (400, 300).
    target = Create("Target");
    target->transform().SetPosition({0, 0, 10});
  }

  // Status is a percentage: 100 draws no red and 0 draws the whole bar red. The first colour is
  // the full-width background and the second the part that grows over it.
  BarHolder* Holder(float yPos, float status) {
    auto* h = target->AddComponent<BarHolder>();
    h->bar.emplace(*target, yPos, engine::Color{0, 1, 0, 1}, engine::Color{1, 0, 0, 1});
    h->bar->UpdateStatus(status);
    return h;
  }
  void ExpectRect(const engine::GuiDrawCommand& c, Rect r, engine::Color color) {
    EXPECT_FLOAT_EQ(c.rect.x, r.x);
    EXPECT_FLOAT_EQ(c.rect.y, r.y);
    EXPECT_FLOAT_EQ(c.rect.width, r.width);
    EXPECT_FLOAT_EQ(c.rect.height, r.height);
    // Checks that the command's four pixels share one colour.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c.pixels[i], color);
  }

  engine::GuiPass* gui = nullptr;
  engine::GameObject* camera = nullptr;
  engine::GameObject* target = nullptr;
};

const engine::Color kGreen{0, 1, 0, 1};
const engine::Color kRed{1, 0, 0, 1};

// The bar is 40 by 4 and centred on the projected point, so its left edge is 400 - 20 = 380 and
// its top 300 - 100 / 2 = 250. Red covers the missing share: at status 25 that is 75% of 40, or
// 30.
TEST_F(StatusBarTest, RedPartGrowsFromTheLeftAsStatusFalls) {
  struct Case {
    float status;
    float redWidth;
  } cases[] = {{100, 0}, {25, 30}, {0, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    BarHolder* h = Holder(100, c.status);
    Step();
    ASSERT_EQ(gui->commands().size(), 2u);
    ExpectRect(gui->commands()[0], {380, 250, 40, 4}, kGreen);
    ExpectRect(gui->commands()[1], {380, 250, c.redWidth, 4}, kRed);
    // The holders pile up on the shared target. Without the reset an earlier bar would draw again
    // and there would be more than two commands.
    h->bar.reset();
  }
}

TEST_F(StatusBarTest, OffsetSetsTheHeightAboveTheObject) {
  struct Case {
    float yPos;
    float top;  // half the offset above the projected point at y 300 from the top
  } cases[] = {{100, 250}, {60, 270}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yPos);
    BarHolder* h = Holder(c.yPos, 100);
    Step();
    ASSERT_EQ(gui->commands().size(), 2u);
    EXPECT_FLOAT_EQ(gui->commands()[0].rect.y, c.top);
    h->bar.reset();
  }
}

TEST_F(StatusBarTest, ScreenYCountsFromTheBottom) {
  // Still in front of the camera, but off the horizontal centre line, so a bar that forgot to flip
  // y would land below the middle instead of above it.
  target->transform().SetPosition({0, 2, 10});  // above the centre: higher on screen
  Holder(100, 100);
  Step();
  ASSERT_EQ(gui->commands().size(), 2u);
  const float sy = camera->GetComponent<engine::Camera>()->WorldToScreenPoint({0, 2, 10}).y;
  EXPECT_GT(sy, 300);
  // The camera measures y from the bottom and the GUI from the top, hence 600 - sy; half of the
  // offset 100 then lifts the bar by 50.
  EXPECT_FLOAT_EQ(gui->commands()[0].rect.y, (600 - sy) - 50);
}

TEST_F(StatusBarTest, NothingIsDrawnForAnObjectBehindTheCamera) {
  // A point behind the camera can still project to screen coordinates, so the bar has to check the
  // depth.
  target->transform().SetPosition({0, 0, -10});
  Holder(100, 50);
  Step();
  EXPECT_TRUE(gui->commands().empty());
}

TEST_F(StatusBarTest, NothingIsDrawnOnceTheObjectIsGone) {
  // The bar belongs to a different object than the one it follows, so OnGui keeps running after
  // the target is destroyed and the bar itself must notice the loss.
  auto* watcher = Create("Watcher")->AddComponent<BarHolder>();
  watcher->bar.emplace(*target, 100, kGreen, kRed);
  world.Destroy(target);
  Step(2);  // drawn in its last frame, gone from the next
  EXPECT_TRUE(gui->commands().empty());
}

TEST_F(StatusBarTest, NothingIsDrawnWithoutAMainCamera) {
  Holder(100, 50);
  // Only the camera goes; the target and its bar remain, so the bar must cope with having nothing
  // to project through.
  world.Destroy(camera);
  Step();
  EXPECT_TRUE(gui->commands().empty());
}

TEST_F(StatusBarTest, DestroyableDrawsItsBarOnlyWhileShown) {
  auto* d = target->AddComponent<yf::Destroyable>();
  d->displayHealthBar = true;
  Step();
  // Turning on displayHealthBar does not draw anything until ShowHealth is called.
  EXPECT_TRUE(gui->commands().empty());
  d->TakeDamage(7.5f, nullptr, nullptr, false, false);
  d->ShowHealth();
  Step();
  ASSERT_EQ(gui->commands().size(), 2u);
  ExpectRect(gui->commands()[0], {380, 250, 40, 4}, kGreen);
  // A loss of 7.5 from the default health of 10 leaves 25%, which gives the same red width of 30
  // as status 25 above.
  ExpectRect(gui->commands()[1], {380, 250, 30, 4}, kRed);
  // Long enough for the display started by ShowHealth to end by itself.
  StepSeconds(0.6);
  EXPECT_TRUE(gui->commands().empty());
}

}  // namespace
