#include "engine/physics/primitive_tests.h"

#include <algorithm>
#include <utility>

namespace engine {

int SegmentEnters(const btCollisionShape& shape, const btVector3& a, const btVector3& b, btScalar& t,
                  btVector3& normal) {
  if (shape.getLocalScaling() != btVector3(1, 1, 1)) return -1;
  const btVector3 d = b - a;
  // Entry of the sphere of radius r about c, if the segment starts outside it.
  auto sphere = [&](const btVector3& c, btScalar r, btScalar& at, btVector3& n) {
    const btVector3 p = a - c;
    const btScalar qa = d.length2(), qb = p.dot(d), qc = p.length2() - r * r;
    if (qc <= 0 || qa <= 0) return false;
    const btScalar disc = qb * qb - qa * qc;
    if (disc < 0) return false;
    at = (-qb - btSqrt(disc)) / qa;
    if (at < 0 || at > 1) return false;
    n = (p + d * at) / r;
    return true;
  };
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      return sphere(btVector3(0, 0, 0), static_cast<const btSphereShape&>(shape).getRadius(), t, normal);
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 e = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      if (btFabs(a.x()) <= e.x() && btFabs(a.y()) <= e.y() && btFabs(a.z()) <= e.z()) return 0;  // inside
      btScalar enter = 0, leave = 1;
      int axis = -1;
      for (int i = 0; i < 3; ++i) {
        if (btFabs(d[i]) < SIMD_EPSILON) {
          if (btFabs(a[i]) > e[i]) return 0;
          continue;
        }
        btScalar t0 = (-e[i] - a[i]) / d[i], t1 = (e[i] - a[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) enter = t0, axis = i;
        leave = std::min(leave, t1);
        if (enter > leave) return 0;
      }
      if (axis < 0) return 0;
      t = enter;
      normal = btVector3(0, 0, 0);
      normal[axis] = d[axis] > 0 ? -1 : 1;
      return 1;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& cap = static_cast<const btCapsuleShape&>(shape);
      const int up = cap.getUpAxis();
      const btScalar h = cap.getHalfHeight(), r = cap.getRadius();
      btVector3 end(0, 0, 0);
      end[up] = btClamped(a[up], -h, h);
      if ((a - end).length2() <= r * r) return 0;  // inside
      // The capsule is its side (a finite cylinder) and two end spheres: the segment enters
      // it where it first enters one of them.
      bool hit = false;
      btVector3 pa = a, pd = d;
      pa[up] = 0;
      pd[up] = 0;
      const btScalar qa = pd.length2(), qb = pa.dot(pd), qc = pa.length2() - r * r;
      if (qa > SIMD_EPSILON && qc > 0) {
        const btScalar disc = qb * qb - qa * qc;
        if (disc >= 0) {
          const btScalar at = (-qb - btSqrt(disc)) / qa;
          const btScalar along = a[up] + d[up] * at;
          if (at >= 0 && at <= 1 && along >= -h && along <= h) {
            t = at;
            normal = (pa + pd * at) / r;
            hit = true;
          }
        }
      }
      for (btScalar side : {-h, h}) {
        btVector3 c(0, 0, 0), n;
        c[up] = side;
        btScalar at;
        if (sphere(c, r, at, n) && (!hit || at < t)) t = at, normal = n, hit = true;
      }
      return hit;
    }
    default:
      return -1;
  }
}

namespace {

// Whether a segment surely finds no way into a capsule: it starts well inside it, or its line
// passes clear of the infinite cylinder about the capsule's axis, which holds the capsule.
// Worked out in world space, without the inverse placement. The margins stay well above the
// rounding of these sums and of the exact test (whose rounding grows with the square of the
// distance from the segment's start), so a segment turned away here is one the exact test
// finds no hit for.
bool SurelyNoHit(const btCapsuleShape& capsule, const btTransform& xf, const WorldSegment& s) {
  const btScalar r = capsule.getRadius(), h = capsule.getHalfHeight(), reach = h + r;
  const btVector3 axis = xf.getBasis().getColumn(capsule.getUpAxis());
  const btVector3 p = xf.getOrigin() - s.a;  // from the segment's start to the capsule's middle
  const btVector3 side = p - axis * btClamped(p.dot(axis), -h, h);
  if (side.length2() < r * r * btScalar(0.998) - btScalar(1e-5) * r * reach) return true;
  const btVector3 n = s.d.cross(axis);
  // p.n is how far the lines pass from each other, times |n|.
  const btScalar margin = btScalar(1.5e-5) * ((p.length2() + reach * reach) / r + r);
  return btFabs(p.dot(n)) > (r + margin) * btSqrt(n.length2()) + margin * s.length;
}

}  // namespace

int SegmentEnters(const btCollisionShape& shape, const btTransform& xf, const WorldSegment& s, btScalar& t,
                  btVector3& normal) {
  if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE && shape.getLocalScaling() == btVector3(1, 1, 1) &&
      SurelyNoHit(static_cast<const btCapsuleShape&>(shape), xf, s)) {
    return 0;
  }
  return SegmentEnters(shape, xf.invXform(s.a), xf.invXform(s.b), t, normal);
}

bool ExactlyTested(const btCollisionShape& shape) {
  if (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
      if (!ExactlyTested(*compound.getChildShape(i))) return false;
    }
    return true;
  }
  const int type = shape.getShapeType();
  return shape.getLocalScaling() == btVector3(1, 1, 1) &&
         (type == SPHERE_SHAPE_PROXYTYPE || type == BOX_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE);
}

int SphereTouches(const btCollisionShape& shape, const btTransform& xf, const btVector3& c, btScalar r) {
  if (shape.getLocalScaling() != btVector3(1, 1, 1)) return -1;
  const btVector3 local = xf.invXform(c);
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar reach = r + static_cast<const btSphereShape&>(shape).getRadius();
      return local.length2() <= reach * reach;
    }
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 he = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      const btVector3 nearest(btClamped(local.x(), -he.x(), he.x()), btClamped(local.y(), -he.y(), he.y()),
                              btClamped(local.z(), -he.z(), he.z()));
      return (local - nearest).length2() <= r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& cap = static_cast<const btCapsuleShape&>(shape);
      const int axis = cap.getUpAxis();
      btVector3 nearest(0, 0, 0);
      nearest[axis] = btClamped(local[axis], -cap.getHalfHeight(), cap.getHalfHeight());
      const btScalar reach = r + cap.getRadius();
      return (local - nearest).length2() <= reach * reach;
    }
    default:
      return -1;
  }
}

}  // namespace engine
