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
// Whether SegmentEnters decides for `shape` (a compound: for all its children).
bool ExactlyTested(const btCollisionShape& shape);
// Whether a sphere of centre `c` and radius `r` touches `shape` placed at `xf`: 1 or 0, or -1
// for shapes that need Bullet's general contact test.
int SphereTouches(const btCollisionShape& shape, const btTransform& xf, const btVector3& c, btScalar r);

}  // namespace engine
