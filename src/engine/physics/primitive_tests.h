#pragma once
// Exact tests of rays and spheres against Bullet's primitive shapes (spheres, boxes, capsules),
// in place of Bullet's general iterative ones. Private to src/engine/physics (and the physics
// benchmark, whose direct side does the same work).
#include <btBulletCollisionCommon.h>

namespace engine {

// Where a segment from `a` to `b`, in the shape's own space, first enters it: the fraction
// along the segment and the local outward normal there. 1 hit, 0 none, -1 for shapes left to
// Bullet's general test (meshes, scaled and other shapes). A segment that starts inside is no
// hit, as with Bullet's test.
int SegmentEnters(const btCollisionShape& shape, const btVector3& a, const btVector3& b, btScalar& t,
                  btVector3& normal);
// A segment in world space, with what the tests of every shape along it share.
struct WorldSegment {
  btVector3 a, b, d;  // from, to, and b - a
  btScalar length;    // of d
  WorldSegment(const btVector3& from, const btVector3& to) : a(from), b(to), d(to - from), length(d.length()) {}
};
// SegmentEnters for `shape` placed at `xf`, the segment given in world space (the normal is
// still the shape's own). A segment that starts well inside a capsule, or whose line passes
// clear of the capsule's axis, is turned away before it is taken into the capsule's space,
// with the same answer.
int SegmentEnters(const btCollisionShape& shape, const btTransform& xf, const WorldSegment& s, btScalar& t,
                  btVector3& normal);
// Whether SegmentEnters decides for `shape` (a compound: for all its children).
bool ExactlyTested(const btCollisionShape& shape);
// Whether a sphere of centre `c` and radius `r` touches `shape` placed at `xf`: 1 or 0, or -1
// for shapes that need Bullet's general contact test.
int SphereTouches(const btCollisionShape& shape, const btTransform& xf, const btVector3& c, btScalar r);

}  // namespace engine
