// The exact ray and sphere tests of spheres, boxes and capsules agree with Bullet's general
// tests, which the queries used before, on rays from every side, rotated and offset.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <memory>
#include <random>

#include "engine/physics/primitive_tests.h"

namespace {

using engine::SegmentEnters;

struct Closest : btCollisionWorld::ClosestRayResultCallback {
  Closest(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
};

// Bullet's own answer for a segment against a shape placed at xf.
bool BulletHit(btCollisionShape& shape, const btTransform& xf, const btVector3& a, const btVector3& b,
               btScalar& t, btVector3& normal) {
  btCollisionObject o;
  o.setCollisionShape(&shape);
  o.setWorldTransform(xf);
  btTransform from, to;
  from.setIdentity();
  from.setOrigin(a);
  to.setIdentity();
  to.setOrigin(b);
  Closest cb(a, b);
  btCollisionWorld::rayTestSingle(from, to, &o, &shape, xf, cb);
  if (!cb.hasHit() || cb.m_closestHitFraction <= 0) return false;
  t = cb.m_closestHitFraction;
  normal = cb.m_hitNormalWorld;
  return true;
}

// How far a local point lies outside the shape (negative inside).
btScalar SignedDistance(const btCollisionShape& shape, const btVector3& p) {
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: return p.length() - static_cast<const btSphereShape&>(shape).getRadius();
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 e = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      const btVector3 q(btFabs(p.x()) - e.x(), btFabs(p.y()) - e.y(), btFabs(p.z()) - e.z());
      const btVector3 out(std::max(q.x(), btScalar(0)), std::max(q.y(), btScalar(0)), std::max(q.z(), btScalar(0)));
      return out.length() + std::min(std::max(q.x(), std::max(q.y(), q.z())), btScalar(0));
    }
    default: {
      const auto& cap = static_cast<const btCapsuleShape&>(shape);
      btVector3 c(0, 0, 0);
      c[cap.getUpAxis()] = btClamped(p[cap.getUpAxis()], -cap.getHalfHeight(), cap.getHalfHeight());
      return (p - c).length() - cap.getRadius();
    }
  }
}

TEST(PrimitiveTests, RaysMeetSpheresBoxesAndCapsulesOnTheirSurfaceWhereBulletsGeneralTestDoes) {
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  shapes.push_back(std::make_unique<btSphereShape>(0.7f));
  shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 1.5f, 2)));
  shapes.push_back(std::make_unique<btCapsuleShape>(0.4f, 1.2f));
  shapes.push_back(std::make_unique<btCapsuleShapeX>(0.3f, 2.0f));
  shapes.push_back(std::make_unique<btCapsuleShapeZ>(0.5f, 0.5f));
  std::mt19937 rng(5);
  auto range = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  int hits = 0, misses = 0;
  for (auto& shape : shapes) {
    for (int i = 0; i < 400; ++i) {
      const btTransform xf(btQuaternion(btVector3(range(-1, 1), range(-1, 1), range(-1, 1)).normalized(), range(0, 6)),
                           btVector3(range(-3, 3), range(-3, 3), range(-3, 3)));
      // From a point around the shape past a point near it: most rays hit, some miss.
      const btVector3 a = xf.getOrigin() + btVector3(range(-6, 6), range(-6, 6), range(-6, 6));
      const btVector3 b = a + (xf.getOrigin() + btVector3(range(-1.5f, 1.5f), range(-1.5f, 1.5f), range(-1.5f, 1.5f)) - a) * 2;
      const btVector3 la = xf.invXform(a), lb = xf.invXform(b);
      if (SignedDistance(*shape, la) <= 0) continue;  // starts inside: no hit for either
      const float length = (b - a).length();
      btScalar tb = 0, te = 0;
      btVector3 nb(0, 0, 0), ne(0, 0, 0);
      const bool bullet = BulletHit(*shape, xf, a, b, tb, nb);
      const int exact = SegmentEnters(*shape, la, lb, te, ne);
      ASSERT_GE(exact, 0);
      if (exact) {
        // On the surface, and outside just before.
        EXPECT_NEAR(SignedDistance(*shape, la + (lb - la) * te), 0, 1e-4f) << shape->getName() << " ray " << i;
        EXPECT_GT(SignedDistance(*shape, la + (lb - la) * (te - 1e-3f / length)), 0) << shape->getName() << " ray " << i;
        EXPECT_NEAR(ne.length(), 1, 1e-4f);
      }
      // Bullet stops its iteration near the surface and takes a ray that passes within a few
      // hundredths of it (more at a box's edges) as a hit; the exact test does not.
      if (bullet && !exact) {
        btScalar closest = 1e9f;
        for (int k = 0; k <= 2000; ++k) closest = std::min(closest, SignedDistance(*shape, la + (lb - la) * (k / 2000.0f)));
        EXPECT_LT(closest, 0.05f) << shape->getName() << " ray " << i;
        continue;
      }
      if (exact && !bullet) continue;  // a true hit, as checked above
      if (!bullet) {
        ++misses;
        continue;
      }
      ++hits;
      const btScalar incidence = btFabs((xf.getBasis() * ne).dot((b - a) / length));
      EXPECT_LT(btFabs(te - tb) * length * incidence, 0.011f) << shape->getName() << " ray " << i;
      if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {  // a box's normal jumps at its edges
        EXPECT_GT((xf.getBasis() * ne).dot(nb), 0.98f) << shape->getName() << " ray " << i;
      }
    }
  }
  EXPECT_GT(hits, 500);
  EXPECT_GT(misses, 200);
}

TEST(PrimitiveTests, ARayStartingInsideOrEndingShortIsNoHit) {
  btSphereShape sphere(1);
  btBoxShape box(btVector3(1, 1, 1));
  btCapsuleShape capsule(0.5f, 1);
  struct Case {
    btCollisionShape* shape;
    btVector3 a, b;
    int expected;
  } cases[] = {
      {&sphere, {0, 0, 0}, {5, 0, 0}, 0},     // starts inside
      {&sphere, {5, 0, 0}, {2, 0, 0}, 0},     // stops short
      {&sphere, {5, 0, 0}, {-5, 0, 0}, 1},
      {&box, {0.5f, 0, 0}, {5, 0, 0}, 0},
      {&box, {5, 0.99f, 0}, {-5, 0.99f, 0}, 1},
      {&box, {5, 1.1f, 0}, {-5, 1.1f, 0}, 0},
      {&capsule, {0, 0.9f, 0}, {0, 5, 0}, 0},  // inside the top end
      {&capsule, {0, 5, 0}, {0, -5, 0}, 1},    // down through both ends
      {&capsule, {5, 0, 0}, {-5, 0, 0}, 1},    // through the side
  };
  for (const Case& c : cases) {
    btScalar t;
    btVector3 n;
    EXPECT_EQ(SegmentEnters(*c.shape, c.a, c.b, t, n), c.expected) << c.shape->getName() << " from " << c.a.x();
  }
  btScalar t;
  btVector3 n;
  ASSERT_EQ(SegmentEnters(capsule, {0, 5, 0}, {0, -5, 0}, t, n), 1);
  EXPECT_NEAR(t * 10, 5 - 1.0f, 1e-5f);  // the top of the capsule: half its height plus its radius
  EXPECT_NEAR(n.y(), 1, 1e-5f);
}

}  // namespace

// The world-space form turns some capsules away before the exact test: its answers must be the
// exact test's own, bit for bit, most of all where the two could part (rays grazing the side or
// an end, starting on the surface, along the axis, far from the origin).
TEST(PrimitiveTests, TheWorldSpaceTestAnswersAsTheExactTestInTheCapsulesSpace) {
  btCapsuleShape upright(0.4f, 0.8f);
  btCapsuleShapeX lying(0.3f, 2.0f);
  btCapsuleShapeZ thin(0.05f, 6.0f);
  btSphereShape sphere(0.7f);
  btBoxShape box(btVector3(0.5f, 1.5f, 2));
  btCapsuleShape scaled(0.4f, 0.8f);
  scaled.setLocalScaling(btVector3(2, 1, 2));
  btCollisionShape* shapes[] = {&upright, &lying, &thin, &sphere, &box, &scaled};
  std::mt19937 rng(23);
  auto range = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto unit = [&] { return btVector3(range(-1, 1), range(-1, 1), range(-1, 1)).normalized(); };
  int hits = 0;
  for (btCollisionShape* shape : shapes) {
    const bool capsule = shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
    const auto* cap = capsule ? static_cast<const btCapsuleShape*>(shape) : nullptr;
    const btScalar r = capsule ? cap->getRadius() : 1, h = capsule ? cap->getHalfHeight() : 1;
    for (float place : {0.0f, 40.0f, 900.0f}) {  // near the origin, across an arena, far out
      for (int i = 0; i < 3000; ++i) {
        const btTransform xf(btQuaternion(unit(), range(0, 6)), btVector3(range(-1, 1), range(-1, 1), range(-1, 1)) * place);
        const btVector3 axis = xf.getBasis().getColumn(capsule ? cap->getUpAxis() : 1);
        btVector3 a, b;
        const int kind = i % 4;
        if (kind == 0) {  // a line passing the axis at about the radius, in any direction
          const btVector3 dir = unit();
          btVector3 off = dir.cross(axis);
          if (off.length2() < 1e-6f) off = axis.cross(btVector3(1, 0, 0)).length2() > 1e-6f ? axis.cross(btVector3(1, 0, 0)) : axis.cross(btVector3(0, 1, 0));
          const btVector3 at = xf.getOrigin() + axis * range(-h - r, h + r) + off.normalized() * r * (1 + range(-1e-4f, 1e-4f));
          a = at - dir * range(0.5f, 30);
          b = at + dir * range(-0.2f, 30);
        } else if (kind == 1) {  // starting on or just off the surface
          const btVector3 out = unit();
          const btVector3 onAxis = xf.getOrigin() + axis * range(-h, h);
          btVector3 radial = out - axis * out.dot(axis);
          if (radial.length2() < 1e-6f) radial = axis.cross(btVector3(0, 0, 1));
          a = onAxis + radial.normalized() * r * (1 + range(-3e-3f, 3e-3f));
          b = a + unit() * range(0.1f, 20);
        } else if (kind == 2) {  // nearly along the axis, beside it or through the ends
          const btVector3 dir = (axis + unit() * range(0, 1e-3f)).normalized();
          btVector3 radial = unit().cross(axis);
          if (radial.length2() < 1e-6f) radial = axis.cross(btVector3(0, 1, 0));
          const btVector3 at = xf.getOrigin() + radial.normalized() * r * range(0.9f, 1.1f);
          a = at - dir * range(h + r, 20);
          b = at + dir * range(0, 20);
        } else {  // from anywhere near past the shape
          a = xf.getOrigin() + unit() * range(0, 25);
          b = a + (xf.getOrigin() + unit() * range(0, 2) - a) * range(0.5f, 3);
        }
        if ((b - a).length2() < 1e-8f) continue;
        btScalar tw = -1, te = -1;
        btVector3 nw(9, 9, 9), ne(9, 9, 9);
        const int world = engine::SegmentEnters(*shape, xf, engine::WorldSegment(a, b), tw, nw);
        const int exact = SegmentEnters(*shape, xf.invXform(a), xf.invXform(b), te, ne);
        ASSERT_EQ(world, exact) << shape->getName() << " case " << i << " placed " << place;
        if (exact == 1) {
          ++hits;
          EXPECT_EQ(tw, te);
          EXPECT_EQ(nw, ne);
        }
      }
    }
  }
  EXPECT_GT(hits, 1000);
}
