// The light effects give what is near them: a burst's flash for a moment, flames' flickering
// glow while they burn; and the campfire's smoke and embers.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/null_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/render_types.h"
#include "support/world_fixture.h"

namespace {

using namespace engine;

class EffectLightTest : public yftest::WorldFixture {
 protected:
  EffectLightTest() {
    RegisterRenderTypes();
    world.AddService<Renderer>(CreateNullRenderer());
    camera = Create("Camera")->AddComponent<Camera>();
  }
  ParticleEffect* Effect(const char* kind, Vec3 at = Vec3(0, 20, 10)) {
    auto* e = Create(kind)->AddComponent<ParticleEffect>();
    e->kind = kind;
    e->transform().SetPosition(at);
    return e;
  }
  std::vector<EffectLight> Lights() {
    BuildDrawList(world, *camera, list);
    return list.lights;
  }
  static float Strength(const EffectLight& l) { return l.color.x + l.color.y + l.color.z; }
  Camera* camera;
  DrawList list;
};

TEST_F(EffectLightTest, ABurstFlashesInItsColourAndFadesWithinHalfASecond) {
  auto* burst = Effect("burst");
  burst->color = Color(0.2f, 1, 0.3f, 1);
  Step();
  std::vector<EffectLight> lights = Lights();
  ASSERT_EQ(lights.size(), 1u);
  EXPECT_EQ(lights[0].position, Vec3(0, 20, 10));
  EXPECT_GT(lights[0].radius, 20.0f) << "reaches the snow under a shell burst up high";
  EXPECT_GT(lights[0].color.y, lights[0].color.x) << "a green burst lights green";
  const float first = Strength(lights[0]);
  Step(10);
  lights = Lights();
  ASSERT_EQ(lights.size(), 1u);
  EXPECT_LT(Strength(lights[0]), first * 0.6f) << "fading fast";
  Step(20);  // half a second after the burst: the stars still fly, the flash is over
  EXPECT_FALSE(burst->particles().empty());
  EXPECT_TRUE(Lights().empty());
  burst->Play();  // a shell burst again flashes again
  Step();
  EXPECT_EQ(Lights().size(), 1u);
}

TEST_F(EffectLightTest, SmallerFlamesGiveLessLight) {
  Effect("fire", {0, 0.4f, 0});
  Effect("fire", {9, 0.4f, 0})->size = 0.2f;
  Step();
  const std::vector<EffectLight> lights = Lights();
  ASSERT_EQ(lights.size(), 2u);
  EXPECT_LT(Strength(lights[1]), Strength(lights[0]) * 0.5f);
}

TEST_F(EffectLightTest, FlamesFlickerWhileTheyBurnAndGoDarkWhenStopped) {
  auto* fire = Effect("fire", {3, 0.4f, 4});
  std::vector<float> strengths;
  for (int i = 0; i < 60; ++i) {
    Step();
    const std::vector<EffectLight> lights = Lights();
    ASSERT_EQ(lights.size(), 1u) << "frame " << i;
    EXPECT_GT(lights[0].position.y, 0.4f) << "in the flames, over where they start";
    strengths.push_back(Strength(lights[0]));
  }
  const auto [low, high] = std::minmax_element(strengths.begin(), strengths.end());
  EXPECT_GT(*low, 0.5f) << "a steady fire never goes out";
  EXPECT_GT(*high - *low, *high * 0.15f) << "but its light wavers";
  fire->Stop();
  Step();
  EXPECT_TRUE(Lights().empty());
}

TEST_F(EffectLightTest, SnowPuffsSparksTinyFlamesAndUnplayedEffectsGiveNoLight) {
  Effect("snowPuff");
  Effect("fire")->size = 0.06f;  // a pickup's rising glints
  Effect("sparks");
  Effect("smoke");
  auto* idle = Effect("burst");
  idle->playOnStart = false;
  Step(2);
  EXPECT_TRUE(Lights().empty());
}

TEST_F(EffectLightTest, SmokeRisesAndSpreadsAndEmbersGlowAsTheyRise) {
  auto* smoke = Effect("smoke", {0, 1, 0});
  smoke->lifetime = 4;
  auto* embers = Effect("embers", {0, 0.3f, 0});
  embers->lifetime = 2;
  EXPECT_FALSE(smoke->glows());
  EXPECT_TRUE(embers->glows());
  Step(150);
  ASSERT_FALSE(smoke->particles().empty());
  ASSERT_FALSE(embers->particles().empty());
  // Born anywhere within a little of the fire; half a second on, every one is over it.
  for (const Particle& p : smoke->particles()) {
    if (p.age > 0.5f) {
      EXPECT_GT(p.position.y, 1.0f);
    }
  }
  for (const Particle& p : embers->particles()) {
    if (p.age > 0.5f) {
      EXPECT_GT(p.position.y, 0.3f);
    }
  }
  // Puffs are born at most 0.45 × 1.3 across; the older ones are drawn far wider. Embers
  // dwindle instead.
  BuildDrawList(world, *camera, list);
  float widest = 0;
  for (const ParticleDraw& d : list.particles) widest = std::max(widest, d.size);
  EXPECT_GT(widest, 0.45f * 1.3f * 1.8f) << "spread as it rises";
  for (const ParticleDraw& d : list.glowing) EXPECT_LE(d.size, 0.05f * 1.3f + 1e-4f);
}

}  // namespace
