// Real pixels: the game runs in a window under a virtual X server (Xvfb, Mesa's software
// OpenGL), writes a screenshot, and the picture is checked where the camera projects things.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/register_types.h"
#include "engine/data/scene_manager.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/widgets.h"
#include "support/world_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// From the configured source folder: a compiler cache may hand the compiler relative paths, and
// __FILE__ then depends on where the test runs.
const fs::path kFixture = fs::path(YF_TEST_FIXTURES_DIR).parent_path() / "engine" / "render" / "fixtures" / "lit_box.json";

fs::path GameBinary() { return fs::canonical("/proc/self/exe").parent_path().parent_path() / "src" / "yulefire"; }

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  // The pixel at screen point (x, y) with y counted upwards, as the camera projects.
  Vec3 At(float x, float yUp) const {
    const int px = std::clamp(int(x), 0, w - 1), py = std::clamp(h - 1 - int(yUp), 0, h - 1);
    const unsigned char* p = &rgb[size_t(py * w + px) * 3];
    return Vec3(p[0], p[1], p[2]) / 255.0f;
  }
};

bool Near(Vec3 a, Vec3 b, float tol = 0.03f) { return glm::all(glm::lessThan(glm::abs(a - b), Vec3(tol))); }

class Screenshot : public yftest::WorldFixture {
 protected:
  static void SetUpTestSuite() {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) return;
    const fs::path game = GameBinary();
    if (!fs::exists(game)) return;
    shot_ = new fs::path(fs::temp_directory_path() / ("yf_screenshot_" + std::to_string(::getpid()) + ".png"));
    // Tests run in parallel: each process starts its search for a free display elsewhere. A
    // sanitizer build's leak report about the system GL library would fail the run, so it is off.
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " + std::to_string(100 + ::getpid() % 400) +
                            " -s '-screen 0 1280x720x24' '" + game.string() + "' --scene '" +
                            kFixture.string() + "' --size 1280x720 --frames 3 --screenshot '" +
                            shot_->string() + "' > /dev/null 2>&1";
    exitCode_ = std::system(cmd.c_str());
    int n = 0;
    unsigned char* data = stbi_load(shot_->c_str(), &picture_.w, &picture_.h, &n, 3);
    if (data) {
      picture_.rgb.assign(data, data + size_t(picture_.w * picture_.h * 3));
      stbi_image_free(data);
    }
  }
  static void TearDownTestSuite() {
    if (shot_) fs::remove(*shot_);
    delete shot_;
    shot_ = nullptr;
  }

  void SetUp() override {
    if (!shot_) GTEST_SKIP() << "no xvfb-run or no game binary beside the tests";
    ASSERT_EQ(exitCode_, 0) << "the windowed game did not run under Xvfb";
    ASSERT_EQ(picture_.w, 1280);
    ASSERT_EQ(picture_.h, 720);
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

  static inline fs::path* shot_ = nullptr;
  static inline int exitCode_ = -1;
  static inline Picture picture_;
  Camera* camera = nullptr;
  Vec3 background{0};
};

// One test, so parallel test runs start one virtual X server for the picture, not three.
TEST_F(Screenshot, ShowsTheLitMeshTheShownLineAndTheTextAndNotTheHiddenLine) {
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

void Screenshot::CheckLitMesh() {
  GameObject* box = world.scene().FindByPath("RedBox");
  ASSERT_TRUE(box);
  const Transform& t = box->transform();
  // The centres of two faces the camera sees: the front (-z) and the right (+x) one.
  const Vec3 front = Project(t.TransformPoint({0, 0, -0.5f}));
  const Vec3 side = Project(t.TransformPoint({0.5f, 0, 0}));
  ASSERT_GT(front.z, 0);
  const Vec3 f = picture_.At(front.x, front.y), s = picture_.At(side.x, side.y);
  for (Vec3 c : {f, s}) {
    EXPECT_GT(c.x, 0.25f) << c.x << " " << c.y << " " << c.z;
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

TEST(WindowedStart, WithoutADisplayItFailsCleanlyAndSuggestsHeadless) {
  if (!fs::exists(GameBinary())) GTEST_SKIP() << "no game binary beside the tests";
  const fs::path err = fs::temp_directory_path() / ("yf_nodisplay_" + std::to_string(::getpid()) + ".txt");
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 '" +
                          GameBinary().string() + "' --frames 1 > /dev/null 2> '" + err.string() + "'";
  const int status = std::system(cmd.c_str());
  std::ifstream in(err);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(err);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 6);
  EXPECT_NE(text.find("cannot open a window"), std::string::npos) << text;
  EXPECT_NE(text.find("--headless"), std::string::npos) << text;
}

}  // namespace
