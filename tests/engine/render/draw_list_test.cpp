// The frame's draw list: repeated meshes share instanced draws, hidden things are left out,
// and the procedural animation moves what is drawn, never the object.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/render_types.h"
#include "engine/render/view_model.h"
#include "support/world_fixture.h"

namespace {

using namespace engine;

class DrawListTest : public yftest::WorldFixture {
 protected:
  DrawListTest() {
    RegisterRenderTypes();
    renderer = &world.AddService<Renderer>(CreateNullRenderer());
    Create("Camera")->AddComponent<Camera>();
  }
  MeshRenderer* AddMesh(const std::string& name, const std::string& mesh, const std::string& texture = "") {
    auto* r = Create(name)->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->texture = texture;
    return r;
  }
  Renderer* renderer;
};

TEST_F(DrawListTest, FiveHundredUnitsOfRepeatedMeshesStayWithinAHundredDrawCalls) {
  const char* parts[] = {"capsule", "sphere", "box", "box", "cylinder"};
  // Looking straight down on the whole 50 × 40 field, so every unit is in view.
  GameObject* cam = scene().roots()[0];
  cam->transform().SetPosition({24, 60, 19});
  cam->transform().SetEulerAngles({90, 0, 0});
  for (int i = 0; i < 500; ++i) {
    GameObject* unit = Create("Unit" + std::to_string(i));
    unit->transform().SetPosition({float(i % 25) * 2, 0, float(i / 25) * 2});
    for (const char* part : parts) {
      auto* r = Create(part, unit)->AddComponent<MeshRenderer>();
      r->mesh = part;
      r->color = Color(float(i % 7) / 7, 0.5f, 0.5f, 1);  // colours vary per instance
      r->texture = i % 2 ? "ice" : "";
    }
  }
  Step();
  const RenderStats& s = renderer->stats();
  EXPECT_EQ(s.instances, 2500);
  EXPECT_LE(s.drawCalls, 100);
  EXPECT_EQ(s.meshBatches, 8);  // four meshes × two material patterns
}

TEST_F(DrawListTest, HiddenAndInactiveThingsAreNotDrawn) {
  AddMesh("A", "box");
  AddMesh("B", "box")->SetVisible(false);
  AddMesh("C", "sphere")->gameObject().SetActive(false);
  auto* line = Create("Beam")->AddComponent<LineRenderer>();
  line->SetPositions({{0, 0, 0}, {0, 0, 10}});
  auto* hidden = Create("HiddenBeam")->AddComponent<LineRenderer>();
  hidden->SetPositions({{0, 0, 0}, {0, 0, 10}});
  hidden->SetVisible(false);
  auto* single = Create("OnePoint")->AddComponent<LineRenderer>();
  single->SetPosition(0, {1, 1, 1});
  Step();
  EXPECT_EQ(renderer->stats().instances, 1);
  EXPECT_EQ(renderer->stats().lines, 1);
  EXPECT_EQ(renderer->stats().triangles, 12 + 2);  // the box and one line segment
}

TEST_F(DrawListTest, MeshesOutOfViewAreNotDrawn) {
  struct Case {
    Vec3 at;
    bool drawn;
  } cases[] = {
      {{0, 0, 10}, true},      // ahead
      {{0, 0, -10}, false},    // behind the camera
      {{60, 0, 10}, false},    // far to the right
      {{6.2f, 0, 10}, true},   // the screen edge cuts it: still drawn
      {{0, 0, 1000}, false},   // beyond the far clip
  };
  for (const auto& c : cases) {
    auto* r = AddMesh("Box", "box");
    r->gameObject().transform().SetPosition(c.at);
    Step();
    EXPECT_EQ(renderer->stats().instances, c.drawn ? 1 : 0) << c.at.x << " " << c.at.z;
    world.Destroy(&r->gameObject());
    Step();
  }
  // A big plane whose centre is behind the camera still reaches into the view.
  auto* floor = AddMesh("Floor", "plane");
  floor->gameObject().transform().SetPosition({0, -1, -20});
  floor->gameObject().transform().SetLocalScale({5, 1, 5});
  Step();
  EXPECT_EQ(renderer->stats().instances, 1);
}

TEST_F(DrawListTest, SetPositionGrowsTheLineAndIgnoresNegativeIndices) {
  auto* line = Create("Beam")->AddComponent<LineRenderer>();
  line->SetPosition(2, {0, 0, 5});
  line->SetPosition(-1, {9, 9, 9});
  ASSERT_EQ(line->positions.size(), 3u);
  EXPECT_EQ(line->positions[2], Vec3(0, 0, 5));
}

TEST_F(DrawListTest, AnimatorBooleansDriveTheDrawnOffsetOnly) {
  GameObject* unit = Create("Unit");
  auto* animator = unit->AddComponent<Animator>();
  Create("Body", unit)->AddComponent<MeshRenderer>();
  animator->SetBool("PauseWalk", true);
  EXPECT_TRUE(animator->GetBool("PauseWalk"));
  EXPECT_FALSE(animator->GetBool("Attack"));  // never set: false
  Step(10);
  EXPECT_EQ(animator->visualOffset(), Vec3(0));
  animator->SetBool("Attack", true);
  Step(10);
  EXPECT_NEAR(animator->visualOffset().z, animator->lungeDistance, 1e-5f);
  animator->SetBool("Attack", false);
  animator->SetBool("PauseWalk", false);
  Step(10);
  EXPECT_NEAR(animator->visualOffset().z, 0, 1e-5f);
  EXPECT_GT(animator->visualOffset().y, 0);  // bobbing while walking
  EXPECT_EQ(unit->transform().position(), Vec3(0));
  // Paused: the bob stands still.
  const Vec3 before = animator->visualOffset();
  world.SetTimeScale(0);
  Step(5);
  EXPECT_EQ(animator->visualOffset(), before);
}

TEST_F(DrawListTest, AWalkSwaysSideToSideAndEasesInAndOutWhereItIsGivenAFade) {
  GameObject* gun = Create("Gun");
  auto* animator = gun->AddComponent<Animator>();
  animator->bobHeight = 0.01f;
  animator->bobFrequency = 2;
  animator->swayWidth = 0.02f;
  animator->bobFade = 4;  // a quarter second in and out
  animator->SetBool("PauseWalk", false);
  float left = 0, right = 0;
  for (int i = 0; i < 120; ++i) {  // two seconds: a whole sway, right and left
    Step();
    left = std::min(left, animator->visualOffset().x);
    right = std::max(right, animator->visualOffset().x);
  }
  EXPECT_NEAR(left, -0.02f, 0.002f);
  EXPECT_NEAR(right, 0.02f, 0.002f);
  animator->SetBool("PauseWalk", true);
  Step(4);  // a fifteenth of a second: still on its way back
  EXPECT_GT(glm::length(animator->visualOffset()), 0.0f);
  Step(12);  // past a quarter second: at rest
  EXPECT_EQ(animator->visualOffset(), Vec3(0));
  // Without a fade the walk stops at once, as a unit's does.
  animator->bobFade = 0;
  animator->SetBool("PauseWalk", false);
  Step(7);
  EXPECT_NE(animator->visualOffset(), Vec3(0));
  animator->SetBool("PauseWalk", true);
  Step();
  EXPECT_EQ(animator->visualOffset(), Vec3(0));
}

TEST_F(DrawListTest, HeldMeshesAreSeenThroughTheirOwnViewAndStandOnNothing) {
  // The eye 1.6 up looking along +z; a gun-sized box under it, held or not.
  GameObject* eye = scene().roots()[0];
  eye->transform().SetPosition({0, 1.6f, 0});
  auto* camera = eye->GetComponent<Camera>();
  // A small crate ahead, met before the gun: the gun's instances still lead their batch.
  auto* crate = AddMesh("Crate", "box");
  crate->gameObject().transform().SetPosition({0, 1.6f, 5});
  crate->scale = Vec3(0.1f);
  for (const bool held : {false, true}) {
    for (const float cameraView : {60.0f, 110.0f}) {
      camera->fieldOfView = cameraView;
      GameObject* gun = Create("Gun", eye);
      gun->transform().SetLocalPosition({0.3f, -0.3f, 0.6f});
      if (held) gun->AddComponent<ViewModel>()->fieldOfView = 50;
      auto* body = Create("Body", gun)->AddComponent<MeshRenderer>();
      body->scale = Vec3(0.8f);
      // Nearer than the camera's near clip, but not the held view's.
      auto* grip = Create("Grip", gun)->AddComponent<MeshRenderer>();
      grip->gameObject().transform().SetLocalPosition({-0.3f, 0.3f, -0.55f});
      grip->scale = Vec3(0.02f);
      DrawList list;
      BuildDrawList(world, *camera, list);
      int instances = 0, heldOnes = 0;
      const std::string what = std::string(held ? "held" : "not held") + " at " + std::to_string(int(cameraView));
      for (const MeshBatch& b : list.batches) {
        for (size_t i = 0; i < b.instances.size(); ++i) {
          ++instances;
          heldOnes += b.instances[i].held > 0.5f;
          EXPECT_EQ(b.instances[i].held > 0.5f, i < b.held) << what << ": held instances lead the batch";
        }
      }
      EXPECT_EQ(instances, held ? 3 : 2) << what;
      EXPECT_EQ(heldOnes, held ? 2 : 0) << what;
      EXPECT_EQ(list.blobs.size(), held ? 0u : 1u) << what;
      if (held) {
        const Mat4 own = PerspectiveMatrix(50, 1280.0f / 720.0f, 0.02f, 5);
        for (int c = 0; c < 4; ++c) {
          for (int r = 0; r < 4; ++r) EXPECT_NEAR(list.heldProjection[c][r], own[c][r], 1e-5f) << what;
        }
      }
      world.Destroy(gun);
      Step();
    }
  }
}

TEST_F(DrawListTest, ParticlesLiveTheirLifetimeOnTheScaledClock) {
  auto* effect = Create("Blast")->AddComponent<ParticleEffect>();
  effect->kind = "explosion";
  effect->burst = 20;
  effect->lifetime = 0.5f;
  Step();
  EXPECT_EQ(renderer->stats().particles, 20);
  world.SetTimeScale(0);
  StepSeconds(0);  // no-op: the game clock stands still
  Step(60);
  EXPECT_EQ(effect->particles().size(), 20u);
  world.SetTimeScale(1);
  Step(31);
  EXPECT_TRUE(effect->particles().empty());
  EXPECT_FALSE(effect->isPlaying());  // a burst is over when its particles are
  EXPECT_EQ(renderer->stats().particles, 0);
}

TEST_F(DrawListTest, AFireworkBurstIsAShellOfStarsThatBrakesAndAFountainSpraysUpwards) {
  auto* burst = Create("Burst")->AddComponent<ParticleEffect>();
  burst->kind = "burst";
  burst->burst = 200;
  burst->speed = 10;
  burst->lifetime = 2;
  burst->color = Color(0.2f, 1, 0.4f, 1);
  auto* fountain = Create("Fountain")->AddComponent<ParticleEffect>();
  fountain->kind = "fountain";
  fountain->transform().SetPosition({5, 0, 0});
  Step();
  ASSERT_EQ(burst->particles().size(), 200u);
  float slowest = 1e9f, fastest = 0;
  for (const Particle& p : burst->particles()) {
    slowest = std::min(slowest, glm::length(p.velocity));
    fastest = std::max(fastest, glm::length(p.velocity));
    EXPECT_EQ(p.color, Color(0.2f, 1, 0.4f, 1));
  }
  // Nearly one speed, so the stars keep together as a shell.
  EXPECT_GE(slowest, 8.0f);
  EXPECT_LE(fastest, 10.0f);
  Step(30);  // half a second later the air has braked them well below their start
  for (const Particle& p : burst->particles()) EXPECT_LT(glm::length(p.velocity), 7.0f);
  // A fountain emits continuously, every spark starting upwards.
  ASSERT_FALSE(fountain->particles().empty());
  EXPECT_TRUE(fountain->isPlaying());
  for (const Particle& p : fountain->particles()) {
    if (p.age < 0.05f) {
      EXPECT_GT(p.velocity.y, 0) << "a fresh spark rises";
    }
  }
}

TEST_F(DrawListTest, AGlowIsFaintDotsThatStayWhereTheyAreBorn) {
  auto* glow = Create("Halo")->AddComponent<ParticleEffect>();
  glow->kind = "glow";
  glow->lifetime = 1.2f;
  glow->transform().SetPosition({2, 1, 3});
  Step(60);
  ASSERT_FALSE(glow->particles().empty()) << "it glows on";
  EXPECT_TRUE(glow->isPlaying());
  for (const Particle& p : glow->particles()) {
    EXPECT_EQ(p.velocity, Vec3(0)) << "still: no speed, no gravity";
    EXPECT_LT(glm::distance(p.position, Vec3(2, 1, 3)), 0.05f);
    EXPECT_LT(p.color.w, 0.5f) << "faint";
  }
}

TEST_F(DrawListTest, ARendererWhoseMeshOrTextureChangesJoinsItsNewBatch) {
  auto* a = AddMesh("A", "box");
  AddMesh("B", "box");
  AddMesh("C", "no such mesh");  // drawn as a box
  Camera* camera = Camera::Main(world);
  DrawList list;
  auto batchSizes = [&] {
    BuildDrawList(world, *camera, list);
    std::vector<std::pair<std::string, size_t>> sizes;
    for (const auto& b : list.batches) {
      if (!b.instances.empty()) sizes.emplace_back(b.mesh + "/" + b.texture, b.instances.size());
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes;
  };
  using Sizes = std::vector<std::pair<std::string, size_t>>;
  for (auto& r : {AddMesh("D", "box"), AddMesh("E", "box")}) r->gameObject().transform().SetPosition({0, 0, 5});
  EXPECT_EQ(batchSizes(), (Sizes{{"box/", 5}}));
  a->texture = "ice";
  EXPECT_EQ(batchSizes(), (Sizes{{"box/", 4}, {"box/ice", 1}}));
  a->mesh = "sphere";
  a->texture = "";
  EXPECT_EQ(batchSizes(), (Sizes{{"box/", 4}, {"sphere/", 1}}));
  a->mesh = "box";
  EXPECT_EQ(batchSizes(), (Sizes{{"box/", 5}}));
}

TEST_F(DrawListTest, ManyRenamedRenderersLeaveNoPileOfEmptyBatches) {
  auto* r = AddMesh("A", "box");
  Camera* camera = Camera::Main(world);
  DrawList list;
  for (int i = 0; i < 500; ++i) {
    r->texture = "pattern" + std::to_string(i);
    BuildDrawList(world, *camera, list);
  }
  EXPECT_LE(list.batches.size(), 40u);
  ASSERT_EQ(list.batchIndex.count(r->batchKey()), 1u);
  EXPECT_EQ(list.batches[list.batchIndex[r->batchKey()]].instances.size(), 1u);
}

TEST_F(DrawListTest, StatisticsAreOfTheLastRenderedFrameAcrossASceneChange) {
  AddMesh("A", "box");
  Step();
  world.SetScene(std::make_unique<Scene>("Next"));  // counted before the objects go
  EXPECT_EQ(renderer->stats().instances, 1);
  Step();
  EXPECT_EQ(renderer->stats().instances, 0);  // no camera: nothing drawn
}

}  // namespace
