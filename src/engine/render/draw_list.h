#pragma once
// What one frame draws, gathered from the scene through a camera: mesh instances grouped into
// batches of one mesh and one material pattern (each batch is one instanced draw), lines and
// particles. Back-end independent, so the null renderer counts what the GL renderer would draw.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/particle_effect.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer;

struct MeshInstance {
  Mat4 model;
  Color color;
  Color emission;
  float textureScale;
  Color rim;
  float held = 0;  // 1: drawn in the view of what the player holds (engine/render/view_model.h)
};

struct MeshBatch {
  uint64_t key = 0;                      // MeshRenderer::batchKey of its renderers
  std::string mesh;                      // a procedural mesh name
  const MeshRenderer* custom = nullptr;  // a level mesh of its own
  std::string texture;
  std::vector<MeshInstance> instances;
  // Held instances come first: drawn before the scene, they hide what lies behind them from
  // the depth test, so the gun's part of the screen is shaded once.
  size_t held = 0;
};

struct LineDraw {
  std::vector<Vec3> points;
  float width;
  Color color;
};

struct ParticleDraw {
  Vec3 position;
  float size;
  Color color;
  Vec3 velocity;  // a glowing particle's streak follows it
};

// A soft dark disc on the ground under a small standing object (low quality's shadow, and the
// contact darkening at its foot on high).
struct BlobDraw {
  Vec3 position;  // the foot of the object: its root's origin
  float radius;
};

struct DrawList {
  Mat4 view{1};
  Vec3 cameraPosition{0};
  // What is held in front of the eye is seen through its own projection (the first view
  // model's of the frame) from the same eye.
  Mat4 heldProjection{1};
  std::vector<MeshBatch> batches;  // kept from frame to frame; those of no renderer stay empty
  std::unordered_map<uint64_t, size_t> batchIndex;  // batch key -> index in `batches`
  std::vector<LineDraw> lines;
  std::vector<ParticleDraw> particles;  // blended over the scene: smoke, snow, paper, ice
  std::vector<ParticleDraw> glowing;    // added to it: fire, sparks, firework stars
  std::vector<BlobDraw> blobs;
  std::vector<EffectLight> lights;  // bursts' flashes and flames' glow, in scene order
  void Clear();
};

// Gathers the shown renderers, lines and particles of the running scene. Batches keep their
// storage and their place from frame to frame; a renderer finds its batch by its key.
void BuildDrawList(World& world, const Camera& camera, DrawList& list);
// Draw calls: one per batch, one for all lines, one for the blended and one for the glowing
// particles (the blobs and the shadow
// map, which depend on the quality, are counted by the back end that draws them).
void CountDrawList(const DrawList& list, RenderStats& stats);

}  // namespace engine
