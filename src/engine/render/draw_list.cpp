#include "engine/render/draw_list.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <optional>

#include "engine/core/step_smoothing.h"
#include "engine/render/animator.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_data.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/view_model.h"

namespace engine {
namespace {

// The drawn offset of procedural animation: from the nearest animator on the object or above.
Vec3 AnimationOffset(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (auto* a = o->GetComponent<Animator>()) {
      return a->isActiveAndEnabled() ? o->transform().rotation() * a->visualOffset() : Vec3(0);
    }
  }
  return Vec3(0);
}

// The six planes of the view volume (a, b, c, d with a·x + b·y + c·z + d >= 0 inside).
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& m) {
    const Mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    for (auto& p : planes) p /= glm::length(Vec3(p));
  }
  bool Sees(Vec3 centre, float radius) const {
    for (const auto& p : planes) {
      if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
  }
};

// A sphere around the mesh as drawn: its bound scaled by the largest axis of the model matrix.
float BoundRadius(const MeshRenderer& r, const Mat4& model) {
  float bound = 1.5f;  // the capsule and cylinder reach 1 from their centre; the plane 7.1
  if (r.mesh == "plane") bound = 7.1f;
  if (r.mesh == "custom") {
    bound = 0;
    for (const Vec3& v : r.vertices) bound = std::max(bound, glm::length(v));
  }
  const float s = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
  return bound * s;
}

// Half the size of the mesh's box about its origin, before the model matrix.
Vec3 HalfExtents(const MeshRenderer& r) {
  if (r.mesh == "capsule" || r.mesh == "cylinder") return {0.5f, 1.0f, 0.5f};
  if (r.mesh == "plane") return {5.0f, 0.0f, 5.0f};
  if (r.mesh != "custom") return Vec3(0.5f);
  Vec3 h(0);
  for (const Vec3& v : r.vertices) h = glm::max(h, glm::abs(v));
  return h;
}

// The drawn box of everything under one root object, to place its blob.
struct RootBounds {
  Vec3 lo{1e9f}, hi{-1e9f};
  void Add(const Mat4& model, Vec3 half) {
    const Vec3 c(model[3]);
    const Vec3 e = glm::abs(Vec3(model[0])) * half.x + glm::abs(Vec3(model[1])) * half.y + glm::abs(Vec3(model[2])) * half.z;
    lo = glm::min(lo, c - e);
    hi = glm::max(hi, c + e);
  }
};

const GameObject& RootOf(const GameObject& object) {
  const GameObject* o = &object;
  while (o->parent()) o = o->parent();
  return *o;
}

// Things that stand on the ground and are small enough for one round blob: units, pickups,
// props. Walls, the ground, decks and forts are too wide; shots and sparks too small.
constexpr float kSmallestBlob = 0.3f, kLargestBlob = 2.5f;
// Levels stand on y = 0 with decks and platforms up to about this high.
constexpr float kHighestFoot = 2.5f;
// Beyond this the fog has taken most of a blob, and hundreds of far trees' blobs would cost a
// software rasterizer more than the shadows they stand for.
constexpr float kFarthestBlob = 40.0f;

void AddBlobs(const std::unordered_map<const GameObject*, RootBounds>& roots, DrawList& list) {
  const Vec3 eye = list.cameraPosition;
  for (const auto& [root, b] : roots) {
    // The foot: the root's origin (units and props stand on it), or lower where the meshes reach
    // below it (a gift or a snowball centred on its origin).
    Vec3 foot = root->transform().position() + StepSmoothingOffset(*root);
    foot.y = std::min(foot.y, b.lo.y);
    const float radius = 0.5f * std::max(b.hi.x - b.lo.x, b.hi.z - b.lo.z);
    if (radius < kSmallestBlob || radius > kLargestBlob) continue;
    if (b.hi.y < foot.y + 0.3f) continue;  // flat on the ground: nothing stands to cast it
    if (foot.y > kHighestFoot) continue;   // flying (a drone): its blob would hang in the air
    if (glm::length(Vec3(foot.x - eye.x, 0, foot.z - eye.z)) > kFarthestBlob) continue;
    list.blobs.push_back({{(b.lo.x + b.hi.x) * 0.5f, foot.y, (b.lo.z + b.hi.z) * 0.5f}, radius * 0.9f});
  }
}

MeshBatch& BatchFor(DrawList& list, const MeshRenderer& r) {
  const uint64_t key = r.batchKey();
  auto [it, added] = list.batchIndex.try_emplace(key, list.batches.size());
  if (!added) {
    MeshBatch& b = list.batches[it->second];
    if (b.custom) b.custom = &r;
    return b;
  }
  MeshBatch& b = list.batches.emplace_back();
  const bool custom = r.mesh == "custom";
  b.key = key;
  b.mesh = custom ? std::string() : (IsProceduralMesh(r.mesh) ? r.mesh : "box");
  b.custom = custom ? &r : nullptr;
  b.texture = r.texture;
  return b;
}

// Batches that no renderer filled this frame are dropped once they outnumber the rest (their
// renderers were destroyed or changed their names), so the list does not grow without end.
void DropUnusedBatches(DrawList& list) {
  size_t used = 0;
  for (const auto& b : list.batches) used += !b.instances.empty();
  if (list.batches.size() <= 2 * used + 32) return;
  std::erase_if(list.batches, [](const MeshBatch& b) { return b.instances.empty(); });
  list.batchIndex.clear();
  for (size_t i = 0; i < list.batches.size(); ++i) list.batchIndex[list.batches[i].key] = i;
}

}  // namespace

void DrawList::Clear() {
  for (auto& b : batches) {
    b.instances.clear();
    b.held = 0;
  }
  blobs.clear();
  lights.clear();
  lines.clear();
  particles.clear();
  glowing.clear();
}

void BuildDrawList(World& world, const Camera& camera, DrawList& list) {
  list.lines.clear();
  list.particles.clear();
  list.glowing.clear();
  list.blobs.clear();
  list.lights.clear();
  std::unordered_map<const GameObject*, RootBounds> roots;
  // The view and everything drawn glide between physics steps as their movers are drawn.
  const Vec3 viewOffset = StepSmoothingOffset(camera.gameObject());
  list.view = camera.ViewMatrix() * glm::translate(Mat4(1), -viewOffset);
  const Vec2 screen = ScreenSize(world);
  const Frustum frustum(camera.ProjectionMatrix(screen.x / screen.y) * list.view);
  std::optional<Frustum> heldFrustum;  // of the first view model met: its projection is the frame's
  list.cameraPosition = camera.transform().position() + viewOffset;
  for (auto& b : list.batches) {
    b.instances.clear();
    b.held = 0;
  }
  for (const auto& object : world.scene().objects()) {
    if (object->isDestroying() || !object->activeInHierarchy()) continue;
    for (const auto& c : object->components()) {
      if (!c->isActiveAndEnabled()) continue;
      const ComponentType* t = &c->type();
      if (t == &TypeOf<MeshRenderer>()) {
        const auto& r = static_cast<const MeshRenderer&>(*c);
        if (!r.isVisible || r.color.w <= 0) continue;
        if (r.mesh == "custom" && r.indices.size() < 3) continue;
        const Transform& tr = object->transform();
        Mat4 model = glm::translate(Mat4(1), AnimationOffset(*object) + StepSmoothingOffset(*object)) * tr.localToWorld();
        model = glm::translate(model, r.offset) * glm::scale(Mat4(1), r.scale);
        // What is held is seen through its own projection, and stands on nothing.
        if (const ViewModel* held = HeldBy(*object)) {
          if (!heldFrustum) {
            list.heldProjection = held->ProjectionMatrix(screen.x / screen.y);
            heldFrustum.emplace(list.heldProjection * list.view);
          }
          if (!heldFrustum->Sees(Vec3(model[3]), BoundRadius(r, model))) continue;
          MeshBatch& b = BatchFor(list, r);
          b.instances.push_back({model, r.color, r.emission, r.textureScale, r.rimLight, 1});
          std::swap(b.instances[b.held++], b.instances.back());
          continue;
        }
        if (!frustum.Sees(Vec3(model[3]), BoundRadius(r, model))) continue;  // out of view
        BatchFor(list, r).instances.push_back({model, r.color, r.emission, r.textureScale, r.rimLight});
        roots[&RootOf(*object)].Add(model, HalfExtents(r));
      } else if (t == &TypeOf<LineRenderer>()) {
        const auto& l = static_cast<const LineRenderer&>(*c);
        if (!l.isVisible || l.positions.size() < 2 || l.width <= 0) continue;
        list.lines.push_back({l.positions, l.width, l.color + Color(Vec3(l.emission), 0)});
      } else if (t == &TypeOf<ParticleEffect>()) {
        const auto& effect = static_cast<const ParticleEffect&>(*c);
        auto& into = effect.glows() ? list.glowing : list.particles;
        const float growth = effect.growth();
        for (const Particle& p : effect.particles()) {
          const float life = p.lifetime > 0 ? p.age / p.lifetime : 1;
          Color col = p.color;
          col.w *= 1 - life;  // fade out over the particle's life
          into.push_back({p.position, p.size * (1 + life * growth), col, p.velocity});
        }
        EffectLight light;
        if (effect.Light(light)) list.lights.push_back(light);
      }
    }
  }
  AddBlobs(roots, list);
  DropUnusedBatches(list);
}

void CountDrawList(const DrawList& list, RenderStats& stats) {
  for (const auto& b : list.batches) {
    if (b.instances.empty()) continue;
    ++stats.drawCalls;
    ++stats.meshBatches;
    stats.instances += int(b.instances.size());
    const size_t tris = b.custom ? b.custom->indices.size() / 3 : ProceduralMesh(b.mesh).triangleCount();
    stats.triangles += long(tris * b.instances.size());
  }
  stats.lines = int(list.lines.size());
  if (stats.lines > 0) ++stats.drawCalls;  // all beams in one draw
  for (const auto& l : list.lines) stats.triangles += long(l.points.size() - 1) * 2;
  stats.particles = int(list.particles.size() + list.glowing.size());
  stats.drawCalls += int(!list.particles.empty()) + int(!list.glowing.empty());
  stats.triangles += long(stats.particles) * 2;
}

}  // namespace engine
