// The floating bar: where its backing, bar and contrast part land on screen, how big it is drawn
// at each distance, and when nothing is drawn.
#include "combat/status_bar.h"

#include <memory>
#include <optional>

#include "combat_fixture.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/gui.h"
#include "engine/ui/ui_system.h"

namespace {

using engine::Rect;

const engine::Color kGreen{0, 1, 0, 1};
const engine::Color kRed{1, 0, 0, 1};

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

  BarHolder* Holder(float yPos, float status) {
    auto* h = target->AddComponent<BarHolder>();
    h->bar.emplace(*target, yPos, engine::Color{0, 1, 0, 1}, engine::Color{1, 0, 0, 1});
    h->bar->UpdateStatus(status);
    return h;
  }
  // The three rectangles of one bar: the dark backing, the bar, its contrast part.
  struct Drawn {
    Rect backing, bar, contrast;
  };
  Drawn Bar() {
    EXPECT_EQ(gui->commands().size(), 3u);
    if (gui->commands().size() != 3) return {};
    const auto& c = gui->commands();
    EXPECT_EQ(c[1].color(), kGreen);
    EXPECT_EQ(c[2].color(), kRed);
    EXPECT_LT(c[0].color().x + c[0].color().y + c[0].color().z, 0.5f) << "the backing is dark";
    EXPECT_GT(c[0].color().w, 0.5f);
    return {c[0].rect, c[1].rect, c[2].rect};
  }
  float Scale() const { return engine::UiScale(world); }

  engine::GuiPass* gui = nullptr;
  engine::GameObject* camera = nullptr;
  engine::GameObject* target = nullptr;
};

TEST_F(StatusBarTest, RedPartGrowsFromTheLeftAsStatusFalls) {
  struct Case {
    float status;
    float redShare;
  } cases[] = {{100, 0}, {25, 0.75f}, {0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    BarHolder* h = Holder(100, c.status);
    Step();
    const Drawn d = Bar();
    EXPECT_FLOAT_EQ(d.bar.x + d.bar.width / 2, 400) << "centred over the object";
    EXPECT_FLOAT_EQ(d.contrast.x, d.bar.x) << "red starts at the left end";
    EXPECT_FLOAT_EQ(d.contrast.y, d.bar.y);
    EXPECT_FLOAT_EQ(d.contrast.height, d.bar.height);
    EXPECT_NEAR(d.contrast.width, c.redShare * d.bar.width, 1e-3);
    h->bar.reset();
  }
}

TEST_F(StatusBarTest, TheBackingFramesTheBar) {
  Holder(100, 40);
  Step();
  const Drawn d = Bar();
  const float frame = yf::StatusBar::kFrame * Scale();
  EXPECT_FLOAT_EQ(d.backing.x, d.bar.x - frame);
  EXPECT_FLOAT_EQ(d.backing.y, d.bar.y - frame);
  EXPECT_FLOAT_EQ(d.backing.width, d.bar.width + 2 * frame);
  EXPECT_FLOAT_EQ(d.backing.height, d.bar.height + 2 * frame);
}

TEST_F(StatusBarTest, ReadableAtEveryDistanceAndLargerClose) {
  const float smallest = yf::StatusBar::kLength * Scale();
  const float thinnest = yf::StatusBar::kThickness * Scale();
  struct Case {
    float depth;
    float width;  // 0: between the smallest and the largest, narrower than the case before
  } cases[] = {
      {1, smallest * yf::StatusBar::kMostGrowth}, {10, 0}, {15, smallest}, {25, smallest}, {200, smallest}};
  float before = smallest * yf::StatusBar::kMostGrowth + 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    target->transform().SetPosition({0, 0, c.depth});
    BarHolder* h = Holder(100, 50);
    Step();
    const Drawn d = Bar();
    if (c.width > 0) {
      EXPECT_NEAR(d.bar.width, c.width, 1e-3);
    } else {
      EXPECT_GT(d.bar.width, smallest);
      EXPECT_LT(d.bar.width, before);
    }
    EXPECT_NEAR(d.bar.height / d.bar.width, thinnest / smallest, 1e-4) << "it keeps its shape";
    before = d.bar.width;
    h->bar.reset();
  }
}

TEST_F(StatusBarTest, OffsetSetsTheHeightAboveTheObject) {
  struct Case {
    float yPos;
  } cases[] = {{100}, {60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yPos);
    BarHolder* h = Holder(c.yPos, 100);
    Step();
    // Half the offset (in reference pixels) above the projected point at y 300 from the top.
    EXPECT_FLOAT_EQ(Bar().bar.y, 300 - c.yPos * 0.5f * Scale());
    h->bar.reset();
  }
}

TEST_F(StatusBarTest, ScreenYCountsFromTheBottom) {
  target->transform().SetPosition({0, 2, 10});  // above the centre: higher on screen
  Holder(100, 100);
  Step();
  const float sy = camera->GetComponent<engine::Camera>()->WorldToScreenPoint({0, 2, 10}).y;
  EXPECT_GT(sy, 300);
  EXPECT_FLOAT_EQ(Bar().bar.y, (600 - sy) - 50 * Scale());
}

TEST_F(StatusBarTest, ACloseObjectsBarStaysAboveTheBottomStrip) {
  target->transform().SetPosition({0, -2, 3});  // a foot at the bottom edge, right in front
  Holder(100, 60);
  Step();
  const Drawn d = Bar();
  EXPECT_FLOAT_EQ(d.bar.y + d.bar.height, 600 - yf::StatusBar::kBottomStrip * Scale())
      << "lifted clear of the player's own health bar";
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
  EXPECT_TRUE(gui->commands().empty());
  d->TakeDamage(7.5f, nullptr, nullptr, false, false);
  d->ShowHealth();
  Step();
  const Drawn drawn = Bar();
  EXPECT_NEAR(drawn.contrast.width, 0.75f * drawn.bar.width, 1e-3) << "7.5 of 10 lost";
  StepSeconds(0.6);
  EXPECT_TRUE(gui->commands().empty());
}

}  // namespace
