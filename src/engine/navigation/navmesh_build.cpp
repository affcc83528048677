// Recast: from triangles to a single-tile Detour navigation mesh.
#include <Recast.h>
#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/navigation/navigation_world.h"

namespace engine {

namespace {

// Detour's own limit, DT_VERTS_PER_POLYGON, is 6, and dtCreateNavMeshData refuses a higher nvp.
constexpr int kMaxVertsPerPoly = 6;
// Set on walkable polygons in BuildTileData and asked for by filter_ in Build; without a shared
// bit, queries would find no polygon.
constexpr unsigned short kWalkFlag = 1;

// Owns the Recast intermediates of one build.
struct RecastBuild {
  rcContext ctx{false};
  rcHeightfield* solid = rcAllocHeightfield();
  rcCompactHeightfield* chf = rcAllocCompactHeightfield();
  rcContourSet* contours = rcAllocContourSet();
  rcPolyMesh* polys = rcAllocPolyMesh();
  rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
  ~RecastBuild() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polys);
    rcFreePolyMeshDetail(detail);
  }
};

// Recast's build of the Detour data for one tile covering all the triangles, into `out`.
bool BuildTileData(const std::vector<float>& verts, const std::vector<int>& tris, const NavMeshBuildSettings& s,
                   std::vector<unsigned char>& out) {
  const int nv = int(verts.size() / 3), nt = int(tris.size() / 3);
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  // Recast counts these in cells. Height and radius round up and climb rounds down, so the agent
  // is not taken for smaller or more able than asked: with cellHeight 0.2, a height of 1.9 gives
  // 10 cells and a climb of 0.5 gives 2.
  cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = int(std::floor(s.maxClimb / cfg.ch));
  cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = int(12 / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Counted in cells: isolated regions under 64 are dropped, and those under 400 are merged into a
  // neighbour where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = kMaxVertsPerPoly;
  cfg.detailSampleDist = 6 * cfg.cs;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Checked before the grid is allocated. A level 1000 units wide needs 4000 cells at cellSize
  // 0.25 and passes, but 5000 at 0.2 and is refused.
  if (cfg.width > 4096 || cfg.height > 4096) {
    Log::Warning("NavMeshSettings: the level needs a grid of " + std::to_string(cfg.width) + " x " +
                 std::to_string(cfg.height) + " cells; raise cellSize. No navigation mesh built");
    return false;
  }
  RecastBuild b;
  // Zero is RC_NULL_AREA. rcMarkWalkableTriangles changes only triangles within the slope limit,
  // so steeper ones are still rasterized, but as unwalkable.
  std::vector<unsigned char> areas(size_t(nt), 0);
  if (!rcCreateHeightfield(&b.ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return false;
  rcMarkWalkableTriangles(&b.ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&b.ctx, verts.data(), nv, tris.data(), areas.data(), nt, *b.solid, cfg.walkableClimb)) return false;
  // This filter can make spans walkable, while the next two only take that away, so it runs first.
  rcFilterLowHangingWalkableObstacles(&b.ctx, cfg.walkableClimb, *b.solid);
  rcFilterLedgeSpans(&b.ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
  rcFilterWalkableLowHeightSpans(&b.ctx, cfg.walkableHeight, *b.solid);
  if (!rcBuildCompactHeightfield(&b.ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.chf)) return false;
  // Keeps walkable cells an agent's radius away from walls and ledges, so path queries can treat
  // the agent as a point.
  if (!rcErodeWalkableArea(&b.ctx, cfg.walkableRadius, *b.chf)) return false;
  if (!rcBuildDistanceField(&b.ctx, *b.chf)) return false;
  if (!rcBuildRegions(&b.ctx, *b.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;
  if (!rcBuildContours(&b.ctx, *b.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.contours)) return false;
  if (!rcBuildPolyMesh(&b.ctx, *b.contours, cfg.maxVertsPerPoly, *b.polys)) return false;
  if (!rcBuildPolyMeshDetail(&b.ctx, *b.polys, *b.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *b.detail)) return false;
  if (b.polys->npolys == 0) return false;
  for (int i = 0; i < b.polys->npolys; ++i) b.polys->flags[i] = b.polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams p{};
  p.verts = b.polys->verts;
  p.vertCount = b.polys->nverts;
  p.polys = b.polys->polys;
  p.polyAreas = b.polys->areas;
  p.polyFlags = b.polys->flags;
  p.polyCount = b.polys->npolys;
  p.nvp = b.polys->nvp;
  p.detailMeshes = b.detail->meshes;
  p.detailVerts = b.detail->verts;
  p.detailVertsCount = b.detail->nverts;
  p.detailTris = b.detail->tris;
  p.detailTriCount = b.detail->ntris;
  // World units, unlike the cell counts in cfg. The polygon vertices stay in cells, and Detour
  // needs bmin, cs and ch to place them.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.maxClimb;
  rcVcopy(p.bmin, b.polys->bmin);
  rcVcopy(p.bmax, b.polys->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&p, &data, &dataSize)) return false;
  out.assign(data, data + dataSize);
  dtFree(data);
  return true;
}

}  // namespace

bool NavigationWorld::Build(const std::vector<float>& verts, const std::vector<int>& tris,
                            const NavMeshBuildSettings& s) {
  Clear();
  attempted_ = true;
  if (tris.size() < 3) return false;
  // Written as negations so that NaN, which fails these comparisons, is refused too; a radius of 0
  // is allowed.
  if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || !(s.agentRadius >= 0)) {
    Log::Warning("NavMeshSettings: cell sizes and agent height must be above 0; no navigation mesh built");
    return false;
  }
  // Restarting a level gives Recast the same triangles again: the mesh it built last time is
  // used as it stands, which spares most of a reload's time and its largest passing allocations.
  const bool same = lastBuild_ && lastBuild_->settings == s && lastBuild_->verts == verts && lastBuild_->tris == tris;
  if (!same) {
    // Released first, so old and new data are not held together. A failed build then leaves
    // nothing cached, and the same input is tried afresh next time.
    lastBuild_.reset();
    auto next = std::make_unique<BuiltMesh>();
    ++recastBuilds_;
    if (!BuildTileData(verts, tris, s, next->data)) return false;
    next->verts = verts;
    next->tris = tris;
    next->settings = s;
    lastBuild_ = std::move(next);
  }
  // Detour keeps and frees its own copy.
  const int size = int(lastBuild_->data.size());
  // DT_TILE_FREE_DATA makes Detour release this buffer with dtFree, so it has to come from
  // dtAlloc; lastBuild_ keeps its own bytes for the next Build.
  auto* data = static_cast<unsigned char*>(dtAlloc(size_t(size), DT_ALLOC_PERM));
  if (!data) return false;
  std::memcpy(data, lastBuild_->data.data(), size_t(size));
  mesh_ = dtAllocNavMesh();
  if (dtStatusFailed(mesh_->init(data, size, DT_TILE_FREE_DATA))) {
    // Detour takes over the buffer only when init succeeds, so here it is still ours to free.
    dtFree(data);
    FreeMesh();
    return false;
  }
  query_ = dtAllocNavMeshQuery();
  if (dtStatusFailed(query_->init(mesh_, 4096))) {
    FreeMesh();
    return false;
  }
  filter_.setIncludeFlags(kWalkFlag);
  filter_.setExcludeFlags(0);
  EnsureCapacity();
  // Mesh and query alone are not enough: without a crowd the build is reported as failed.
  return crowd_ != nullptr;
}

}  // namespace engine
