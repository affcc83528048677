// The crosshair takes the colour and size stored in the settings when the level starts, each kept
// inside its range; its outline keeps its dark colour.
#include "hud/crosshair.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>

#include "app/register_types.h"
#include "engine/input/screen.h"
#include "engine/storage/preferences.h"
#include "engine/ui/widgets.h"
#include "settings/crosshair_style.h"
#include "support/world_fixture.h"

namespace {

// The outline image gets this colour in Build() and is left out of crosshair->bars, so comparing
// it for exact equality later shows that a style reaches the listed bars and nothing else.
const engine::Color kOutline{0.04f, 0.06f, 0.1f, 0.8f};

// Tests store their preferences first and call Build() afterwards: the crosshair picks up the
// stored style when its first Step() starts it, so a value stored later would not be seen there.
class CrosshairTest : public yftest::WorldFixture {
 protected:
  CrosshairTest() {
    yf::RegisterAllTypes();
    world.AddService(std::make_unique<engine::Screen>(1280, 720));
    prefs = &world.AddService(std::make_unique<engine::Preferences>(nullptr));
  }
  // The HUD's shape in little: a 32-pixel box, one bar 10 long placed by anchors, its outline.
  void Build() {
    // The anchors in AnchoredImage are fractions of this 32-pixel box: 0.0625 × 32 = 2 and 0.375 ×
    // 32 = 12 make the bar 10 wide, and 0.46875 to 0.53125 make it 2 high. BarWidth() is measured
    // against that 10.
    engine::GameObject* box = Create("Crosshair");
    auto* rect = box->AddComponent<engine::RectTransform>();
    rect->offsetMin = {-16, -16, 0};
    rect->offsetMax = {16, 16, 0};
    outline = AnchoredImage("OutlineLeft", box, 1);
    outline->color = kOutline;
    bar = AnchoredImage("Left", box, 0);
    bar->color = {1, 1, 1, 0.95f};
    crosshair = box->AddComponent<yf::Crosshair>();
    crosshair->bars.emplace_back(bar);
    Step();
  }
  // `grow` pushes the four edges outwards by that many pixels, so an outline with 1 is 12 × 4
  // behind a bar of 10 × 2.
  engine::Image* AnchoredImage(const char* name, engine::GameObject* parent, float grow) {
    engine::GameObject* o = Create(name, parent);
    auto* r = o->AddComponent<engine::RectTransform>();
    r->anchorMin = {0.0625f, 0.46875f, 0};
    r->anchorMax = {0.375f, 0.53125f, 0};
    r->offsetMin = {-grow, -grow, 0};
    r->offsetMax = {grow, grow, 0};
    return o->AddComponent<engine::Image>();
  }
  float BarWidth() const {
    return bar->gameObject().GetComponent<engine::RectTransform>()->ScreenRect().width;
  }

  engine::Preferences* prefs = nullptr;
  yf::Crosshair* crosshair = nullptr;
  engine::Image* bar = nullptr;
  engine::Image* outline = nullptr;
};

TEST_F(CrosshairTest, TheStoredColourAndSizeReachTheCrosshairKeptInRange) {
  // An empty optional leaves its key out of the store, which is not the same as storing the
  // default. The shown values give the limits: index 9 ends at 5 and -3 at 0, size 0.1 at 0.5 and
  // 40 at 2.5. A text under the size key costs only the size, as colour 3 still comes through.
  struct Case {
    const char* what;
    std::optional<int> color;
    std::optional<float> size;
    const char* sizeAsText;  // a hand-edited store: a text where a number belongs
    int shownColor;
    float shownSize;
  } cases[] = {
      {"nothing stored", {}, {}, nullptr, 0, 1.0f},
      {"yellow, one and a half", 2, 1.5f, nullptr, 2, 1.5f},
      {"past the palette, too small", 9, 0.1f, nullptr, 5, 0.5f},
      {"below the palette, too large", -3, 40.0f, nullptr, 0, 2.5f},
      {"a size of the wrong type", 3, {}, "big", 3, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The preferences belong to the world and outlive the scene, so without this the keys of the
    // previous case would leak into the next one.
    prefs->DeleteAll();
    if (c.color) prefs->SetInt("CrosshairColor", *c.color);
    if (c.size) prefs->SetFloat("CrosshairSize", *c.size);
    if (c.sizeAsText) prefs->SetString("CrosshairSize", c.sizeAsText);
    // A fresh scene makes a new crosshair start and read the store again. Build() then points bar,
    // outline and crosshair at the new objects, so none of them may be used between these two
    // lines.
    world.SetScene(std::make_unique<engine::Scene>("Test"));
    Build();
    EXPECT_EQ(crosshair->shownColor(), c.shownColor);
    EXPECT_FLOAT_EQ(crosshair->shownSize(), c.shownSize);
    const engine::Color expected = yf::kCrosshairPalette[size_t(c.shownColor)].color;
    EXPECT_FLOAT_EQ(bar->color.x, expected.x);
    EXPECT_FLOAT_EQ(bar->color.y, expected.y);
    EXPECT_FLOAT_EQ(bar->color.z, expected.z);
    EXPECT_FLOAT_EQ(bar->color.w, 0.95f) << "the bar keeps its own transparency";
    EXPECT_EQ(outline->color, kOutline) << "the outline stays dark";
    EXPECT_NEAR(BarWidth(), 10 * c.shownSize, 1e-3) << "the bar grows with the whole shape";
  }
}

TEST_F(CrosshairTest, AStyleGivenInCodeIsKeptInRangeToo) {
  Build();
  // NaN compares false with both limits, so a clamp built on comparisons alone could let it
  // through; it has to be caught separately and becomes 1.0.
  crosshair->ApplyStyle(100, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(crosshair->shownColor(), int(yf::kCrosshairPalette.size()) - 1);
  EXPECT_FLOAT_EQ(crosshair->shownSize(), 1.0f) << "a size that is not a number reads as the default";
}

}  // namespace
