#include "engine/render/draw_list.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/core/step_smoothing.h"
#include "engine/render/animator.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_data.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"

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
  for (auto& b : batches) b.instances.clear();
  lines.clear();
  particles.clear();
}

void BuildDrawList(World& world, const Camera& camera, DrawList& list) {
  list.lines.clear();
  list.particles.clear();
  // The view and everything drawn glide between physics steps as their movers are drawn.
  const Vec3 viewOffset = StepSmoothingOffset(camera.gameObject());
  list.view = camera.ViewMatrix() * glm::translate(Mat4(1), -viewOffset);
  const Vec2 screen = ScreenSize(world);
  const Frustum frustum(camera.ProjectionMatrix(screen.x / screen.y) * list.view);
  list.cameraPosition = camera.transform().position() + viewOffset;
  for (auto& b : list.batches) b.instances.clear();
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
        if (!frustum.Sees(Vec3(model[3]), BoundRadius(r, model))) continue;  // out of view
        BatchFor(list, r).instances.push_back({model, r.color, r.emission, r.textureScale});
      } else if (t == &TypeOf<LineRenderer>()) {
        const auto& l = static_cast<const LineRenderer&>(*c);
        if (!l.isVisible || l.positions.size() < 2 || l.width <= 0) continue;
        list.lines.push_back({l.positions, l.width, l.color + Color(Vec3(l.emission), 0)});
      } else if (t == &TypeOf<ParticleEffect>()) {
        for (const Particle& p : static_cast<const ParticleEffect&>(*c).particles()) {
          const float life = p.lifetime > 0 ? p.age / p.lifetime : 1;
          Color col = p.color;
          col.w *= 1 - life;  // fade out over the particle's life
          list.particles.push_back({p.position, p.size * (1 + life * 0.5f), col});
        }
      }
    }
  }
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
  stats.particles = int(list.particles.size());
  if (stats.particles > 0) {
    ++stats.drawCalls;
    stats.triangles += long(stats.particles) * 2;
  }
}

}  // namespace engine
