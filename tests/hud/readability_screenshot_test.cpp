// What a fight needs to read, in a real window under a virtual X server: the crosshair's light
// bars over their dark outline on white snow, in the colour and at the size stored in the
// settings; and damaged health bars at 7, 15 and 25 units, long enough to read, on a dark frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/window_shot.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using yftest::Rgb;

const json* FindObject(const json& objects, const std::string& path) {
  const size_t slash = path.find('/');
  const std::string head = path.substr(0, slash);
  for (const json& o : objects) {
    if (o.value("name", "") != head) continue;
    if (slash == std::string::npos) return &o;
    return o.contains("children") ? FindObject(o["children"], path.substr(slash + 1)) : nullptr;
  }
  return nullptr;
}

// The arena's own crosshair over a field of snow.
std::string CrosshairYard() {
  const json arena = json::parse(std::ifstream(fs::path(YF_ASSETS_DIR) / "scenes" / "SnowArena.json"));
  const json* crosshair = FindObject(arena["objects"], "HUD/Crosshair");
  std::string text = crosshair ? crosshair->dump() : "{}";
  for (size_t at; (at = text.find("HUD/Crosshair/")) != std::string::npos;) text.erase(at, 4);
  return R"({"name": "CrosshairYard", "objects": [
    {"name": "Eye", "position": [0, 2, 0], "rotation": [60, 0, 0],
     "components": [{"type": "Camera", "isMain": true, "fieldOfView": 60, "backgroundColor": [0.72, 0.8, 0.9, 1]}]},
    {"name": "Snow", "components": [{"type": "MeshRenderer", "mesh": "plane",
                                      "color": [0.86, 0.9, 0.95, 1], "scale": [5, 1, 5]}]},
    )" + text +
         "]}";
}

class ReadabilityScreenshot : public yftest::ScreenshotSuite<ReadabilityScreenshot> {
 public:
  static constexpr const char* kFolder = "readability_shots";
  static void TakeShots() {
    std::ofstream(Folder() / "crosshair_yard.json") << CrosshairYard();
    const std::string yard = "--scene '" + (Folder() / "crosshair_yard.json").string() + "' --frames 3";
    Shoot("crosshair", yard);
    std::ofstream(DataDir("chosen") / "preferences.json")
        << R"({"format": "yulefire-preferences", "version": 1,
               "values": {"CrosshairColor": {"int": 2}, "CrosshairSize": {"float": 2.0}}})";
    Shoot("chosen", yard);
    const fs::path fixtures = YF_TEST_FIXTURES_DIR;
    Shoot("bars", "--scene '" + (fixtures / "bar_yard.json").string() + "' --input '" +
                      (fixtures / "bar_yard.input.json").string() + "' --frames 42");
  }

 protected:
  static bool Dark(Rgb c) { return c.r + c.g + c.b < 1.2f; }
  // Light and neutral: the bars, not the bluish snow.
  static bool White(Rgb c) {
    return c.r > 0.93f && c.g > 0.93f && c.b > 0.93f && std::abs(c.r - c.b) < 0.04f;
  }
  static bool Yellow(Rgb c) { return c.r > 0.9f && c.g > 0.8f && c.b < 0.45f; }
  static bool Green(Rgb c) { return c.g > 0.8f && c.r < 0.35f && c.b < 0.35f; }
  static bool Red(Rgb c) { return c.r > 0.8f && c.g < 0.35f && c.b < 0.35f; }

  // The width of the span of columns around the centre holding `test` pixels.
  static int SpanAroundCentre(const yftest::Picture& p, bool (*test)(Rgb)) {
    int lo = 640, hi = 640;
    for (int y = 300; y < 420; ++y) {
      for (int x = 560; x < 720; ++x) {
        if (test(p.At(x, y))) lo = std::min(lo, x), hi = std::max(hi, x);
      }
    }
    return hi - lo + 1;
  }

  struct Bar {
    int top, bottom, left, right;  // rows and columns of its green and red pixels
  };
  // Runs of bar-coloured pixels at least 40 long, grouped into bars of neighbouring rows.
  static std::vector<Bar> Bars(const yftest::Picture& p) {
    std::vector<Bar> bars;
    for (int y = 0; y < p.h; ++y) {
      int run = 0;
      for (int x = 0; x <= p.w; ++x) {
        const bool in = x < p.w && (Green(p.At(x, y)) || Red(p.At(x, y)));
        if (in) {
          ++run;
          continue;
        }
        if (run >= 40) {
          const int left = x - run, right = x - 1;
          auto near = std::find_if(bars.begin(), bars.end(), [&](const Bar& b) {
            return b.bottom >= y - 1 && std::abs(b.left - left) < 4;
          });
          if (near != bars.end())
            near->bottom = y;
          else
            bars.push_back({y, y, left, right});
        }
        run = 0;
      }
    }
    return bars;
  }
};

TEST_F(ReadabilityScreenshot, TheCrosshairIsLightOverADarkOutline) {
  const yftest::Picture& p = Shot("crosshair");
  EXPECT_GT(p.Count(610, 330, 670, 390, White), 40) << "the bars";
  EXPECT_GT(p.Count(610, 330, 670, 390, Dark), 60) << "the outline around them, on white snow";
}

TEST_F(ReadabilityScreenshot, TheStoredColourAndSizeAreDrawn) {
  const yftest::Picture& chosen = Shot("chosen");
  EXPECT_GT(chosen.Count(560, 300, 720, 420, Yellow), 80) << "yellow bars";
  EXPECT_EQ(chosen.Count(560, 300, 720, 420, White), 0) << "none left white";
  const int before = SpanAroundCentre(Shot("crosshair"), Dark), after = SpanAroundCentre(chosen, Dark);
  EXPECT_NEAR(after, before * 2, 6) << "twice the size";
}

TEST_F(ReadabilityScreenshot, DamagedBarsReadAtFightingDistance) {
  const std::vector<Bar> bars = Bars(Shot("bars"));
  ASSERT_EQ(bars.size(), 3u) << "a gift at 7 units and brutes at 15 and 25";
  for (const Bar& b : bars) {
    SCOPED_TRACE(b.left);
    const yftest::Picture& p = Shot("bars");
    EXPECT_GE(b.right - b.left + 1, 78) << "long enough to read";
    EXPECT_GE(b.bottom - b.top + 1, 9);
    const int mid = (b.left + b.right) / 2;
    EXPECT_TRUE(Red(p.At(b.left + 2, (b.top + b.bottom) / 2))) << "damaged: red from the left";
    EXPECT_TRUE(Green(p.At(b.right - 2, (b.top + b.bottom) / 2)));
    EXPECT_TRUE(Dark(p.At(mid, b.top - 1))) << "framed above";
    EXPECT_TRUE(Dark(p.At(mid, b.bottom + 1))) << "and below";
  }
}

}  // namespace
