// Real pixels: the game runs in a window under a virtual X server (Xvfb, Mesa's software
// OpenGL), writes a screenshot, and the picture is checked where the camera projects things.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "app/register_types.h"
#include "engine/data/scene_manager.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/widgets.h"
#include "support/game_binary.h"
#include "support/window_shot.h"
#include "support/world_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// From the configured source folder: a compiler cache may hand the compiler relative paths, and
// __FILE__ then depends on where the test runs.
const fs::path kFixture = fs::path(YF_TEST_FIXTURES_DIR).parent_path() / "engine" / "render" / "fixtures" / "lit_box.json";

using yftest::GameBinary;

struct Picture : yftest::Picture {
  // The pixel at screen point (x, y) with y counted upwards, as the camera projects.
  Vec3 At(float x, float yUp) const {
    const int px = std::clamp(int(x), 0, w - 1), py = std::clamp(h - 1 - int(yUp), 0, h - 1);
    const unsigned char* p = &rgb[size_t(py * w + px) * 3];
    return Vec3(p[0], p[1], p[2]) / 255.0f;
  }
};

bool Near(Vec3 a, Vec3 b, float tol = 0.03f) { return glm::all(glm::lessThan(glm::abs(a - b), Vec3(tol))); }

// The picture of the fixture on one kind of OpenGL context, with the context's own words.
struct Shot {
  int exitCode = -1;
  Picture picture;
  std::string glVersion;  // from the run's state dump
  bool gles = false;
};

Shot TakeShot(bool gles) {
  Shot shot;
  const std::string tag = std::string(gles ? "gles_" : "gl_") + std::to_string(::getpid());
  const fs::path png = fs::temp_directory_path() / ("yf_screenshot_" + tag + ".png");
  const fs::path dump = fs::temp_directory_path() / ("yf_screenshot_" + tag + ".json");
  // Tests run in parallel: each process starts its search for a free display elsewhere. A
  // sanitizer build's leak report about the system GL library would fail the run, so it is off.
  const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " +
                          std::to_string(100 + ::getpid() % 400 + (gles ? 400 : 0)) +
                          " -s '-screen 0 1280x720x24' '" + GameBinary().string() + "' --scene '" +
                          kFixture.string() + "' --size 1280x720 --frames 3 " + (gles ? "--gles " : "") +
                          "--dump '" + dump.string() + "' --screenshot '" + png.string() + "' > /dev/null 2>&1";
  shot.exitCode = std::system(cmd.c_str());
  shot.picture.Load(png);
  std::ifstream in(dump);
  const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
  if (state.is_object() && state.contains("window")) {
    shot.glVersion = state["window"].value("glVersion", "");
    shot.gles = state["window"].value("gles", false);
  }
  fs::remove(png);
  fs::remove(dump);
  return shot;
}

// The same checks on a desktop OpenGL 3.3 core context and on OpenGL ES 3.0 (--gles), as a
// phone draws: Mesa offers both under Xvfb.
class Screenshot : public yftest::WorldFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    if (!yftest::HaveCommand("xvfb-run") || !fs::exists(GameBinary())) {
      GTEST_SKIP() << "no xvfb-run or no game binary beside the tests";
    }
    const Shot shot = TakeShot(GetParam());
    ASSERT_EQ(shot.exitCode, 0) << "the windowed game did not run under Xvfb";
    picture_ = shot.picture;
    ASSERT_EQ(picture_.w, 1280);
    ASSERT_EQ(picture_.h, 720);
    // The context is the one asked for.
    EXPECT_EQ(shot.gles, GetParam()) << shot.glVersion;
    EXPECT_EQ(shot.glVersion.find("OpenGL ES") != std::string::npos, GetParam()) << shot.glVersion;
    // The same scene headless tells where things project.
    yf::RegisterAllTypes();
    world.AddService(std::make_unique<Screen>(1280, 720));
    auto& scenes = world.AddService(std::make_unique<SceneManager>(world, YF_ASSETS_DIR));
    ASSERT_TRUE(scenes.LoadSceneFileNow(kFixture.string()));
    camera = Camera::Main(world);
    ASSERT_NE(camera, nullptr);
    background = Vec3(camera->backgroundColor);
  }

  Vec3 Project(Vec3 p) { return camera->WorldToScreenPoint(p); }
  void CheckLitMesh();
  void CheckLines();
  void CheckText();

  Picture picture_;
  Camera* camera = nullptr;
  Vec3 background{0};
};

// One test per context, so parallel test runs start one virtual X server for each picture.
TEST_P(Screenshot, ShowsTheLitMeshTheShownLineAndTheTextAndNotTheHiddenLine) {
  {
    SCOPED_TRACE("a lit mesh is where the camera projects it");
    CheckLitMesh();
  }
  {
    SCOPED_TRACE("a hidden line is not drawn, a shown one is");
    CheckLines();
  }
  {
    SCOPED_TRACE("a widget's text renders");
    CheckText();
  }
}

INSTANTIATE_TEST_SUITE_P(Context, Screenshot, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Gles3" : "DesktopCore"; });

void Screenshot::CheckLitMesh() {
  GameObject* box = world.scene().FindByPath("RedBox");
  ASSERT_TRUE(box);
  const Transform& t = box->transform();
  // The centres of two faces the camera sees: the front (-z) and the right (+x) one.
  const Vec3 front = Project(t.TransformPoint({0, 0, -0.5f}));
  const Vec3 side = Project(t.TransformPoint({0.5f, 0, 0}));
  ASSERT_GT(front.z, 0);
  const Vec3 f = picture_.At(front.x, front.y), s = picture_.At(side.x, side.y);
  // Red on both, the face turned from the low dusk sun by the sky's light alone.
  for (Vec3 c : {f, s}) {
    EXPECT_GT(c.x, 0.15f) << c.x << " " << c.y << " " << c.z;
    EXPECT_LT(c.y, c.x * 0.5f);
    EXPECT_FALSE(Near(c, background));
  }
  // The sun lights the two faces differently.
  EXPECT_GT(std::abs(f.x - s.x), 0.1f) << f.x << " vs " << s.x;
  // Beside the box, only the sky.
  EXPECT_TRUE(Near(picture_.At(front.x + 250, front.y), background));
}

void Screenshot::CheckLines() {
  auto mid = [&](const char* path) {
    auto* line = world.scene().FindByPath(path)->GetComponent<LineRenderer>();
    return Project((line->positions[0] + line->positions[1]) * 0.5f);
  };
  const Vec3 hidden = mid("HiddenBeam"), shown = mid("ShownBeam");
  EXPECT_TRUE(Near(picture_.At(hidden.x, hidden.y), background));
  const Vec3 yellow = picture_.At(shown.x, shown.y);
  EXPECT_GT(yellow.x, 0.8f);
  EXPECT_GT(yellow.y, 0.8f);
  EXPECT_LT(yellow.z, 0.4f);
}

void Screenshot::CheckText() {
  auto* label = world.scene().FindByPath("Label")->GetComponent<RectTransform>();
  const Rect r = label->ScreenRect();
  auto whiteIn = [&](float x0) {
    int n = 0;
    for (float y = r.y; y < r.y + r.height; y += 1) {
      for (float x = x0; x < x0 + r.width; x += 1) {
        const Vec3 c = picture_.At(x, y);
        n += c.x > 0.85f && c.y > 0.85f && c.z > 0.85f;
      }
    }
    return n;
  };
  EXPECT_GT(whiteIn(r.x), 500);      // "SNOW" in white
  EXPECT_EQ(whiteIn(r.x + 640), 0);  // the same strip further right holds no text
}

// What a new user sees on a machine without a display, by the video driver SDL ends up with:
// none at all (x11 asked for), or its offscreen and dummy drivers, which run but show nothing.
struct NoDisplayCase {
  const char* name;
  const char* env;  // SDL_VIDEODRIVER setting ("" leaves SDL to pick)
  const char* says;
};

class WindowedStart : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(WindowedStart, WithoutADisplayItRefusesCleanlyAndSuggestsHeadless) {
  if (!fs::exists(GameBinary())) GTEST_SKIP() << "no game binary beside the tests";
  const fs::path err = fs::temp_directory_path() / ("yf_nodisplay_" + std::to_string(::getpid()) + ".txt");
  const std::string driver = GetParam().env;
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                          (driver.empty() ? std::string() : "SDL_VIDEODRIVER=" + driver + " ") +
                          "ASAN_OPTIONS=detect_leaks=0 timeout 20 '" + GameBinary().string() +
                          "' > /dev/null 2> '" + err.string() + "'";
  const int status = std::system(cmd.c_str());
  std::ifstream in(err);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(err);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 6) << "not refused (124: it ran on without showing anything)\n" << text;
  EXPECT_NE(text.find(GetParam().says), std::string::npos) << text;
  EXPECT_NE(text.find("--headless"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, WindowedStart,
    ::testing::Values(NoDisplayCase{"X11WithoutAServer", "x11", "cannot open a window"},
                      NoDisplayCase{"SdlsOwnChoice", "", "shows nothing"},
                      NoDisplayCase{"Offscreen", "offscreen", "'offscreen' video driver"},
                      NoDisplayCase{"Dummy", "dummy", "'dummy' video driver"}),
    [](const ::testing::TestParamInfo<NoDisplayCase>& info) { return std::string(info.param.name); });

// A machine without a sound device: the window opens and the terminal hears one line of the
// game's own, none of the sound library's.
TEST(WindowedStart, WithoutASoundDeviceItSaysSoInOneLineOfItsOwn) {
  if (!yftest::HaveCommand("xvfb-run") || !fs::exists(GameBinary())) {
    GTEST_SKIP() << "no xvfb-run or no game binary beside the tests";
  }
  const fs::path dir = fs::temp_directory_path() / ("yf_nosound_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // ALSA's own search for a card, with nothing to find: the machine's first card is made absent.
  const std::string cmd = "SDL_AUDIODRIVER=alsa ALSA_CARD=99 ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " +
                          std::to_string(300 + ::getpid() % 400) + " -s '-screen 0 640x480x24' '" +
                          GameBinary().string() + "' --size 640x480 --data-dir '" + dir.string() +
                          "' --screenshot '" + (dir / "shot.png").string() + "' > /dev/null 2> '" +
                          (dir / "err.txt").string() + "'";
  const int status = std::system(cmd.c_str());
  std::ifstream in(dir / "err.txt");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove_all(dir);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << text;
  EXPECT_EQ(text.find("ALSA lib"), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_NE(text.find("no sound device"), std::string::npos) << text;
}

}  // namespace
