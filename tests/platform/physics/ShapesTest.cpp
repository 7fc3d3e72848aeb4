#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>

#include <glm/gtc/epsilon.hpp>

#include "common/EngineFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Geometry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace {

class ShapesTest : public testing_support::EngineFixture {
 protected:
  Scene& scene() {
    if (!engine->scenes().activeScene()) loadScene("Shapes", [](Scene&) {});
    return *engine->scenes().activeScene();
  }
  /// A box, a sphere or a capsule by turns (i), of a random size.
  static Collider& randomShape(GameObject& o, int i, std::mt19937& random, std::uniform_real_distribution<float>& size) {
    switch (i % 3) {
      case 0: {
        auto& box = o.addComponent<BoxCollider>();
        box.setSize({size(random), size(random), size(random)});
        return box;
      }
      case 1: {
        auto& sphere = o.addComponent<SphereCollider>();
        sphere.setRadius(size(random) * 0.5f);
        return sphere;
      }
      default: {
        auto& capsule = o.addComponent<CapsuleCollider>();
        capsule.setHeight(size(random) * 2.0f);
        return capsule;
      }
    }
  }
  GameObject& place(const char* name, glm::vec3 at, glm::vec3 euler = {}, glm::vec3 scale = {1, 1, 1}) {
    auto& o = scene().createObject(name);
    o.setPosition(at);
    o.setEulerAngles(euler);
    o.setLocalScale(scale);
    return o;
  }
};

TEST_F(ShapesTest, OverlapOfEveryPairOfShapesWithTheirTransforms) {
  auto box = [&](glm::vec3 at, glm::vec3 euler = {}, glm::vec3 scale = {1, 1, 1}) {
    auto& c = place("box", at, euler, scale).addComponent<BoxCollider>();
    return c.worldShape();
  };
  auto sphere = [&](glm::vec3 at, float r, glm::vec3 scale = {1, 1, 1}) {
    auto& c = place("sphere", at, {}, scale).addComponent<SphereCollider>();
    c.setRadius(r);
    return c.worldShape();
  };
  auto capsule = [&](glm::vec3 at, glm::vec3 euler, CapsuleCollider::Axis axis = CapsuleCollider::Axis::Y) {
    auto& c = place("capsule", at, euler).addComponent<CapsuleCollider>();
    c.setDirection(axis);  // radius 0.5, height 2
    return c.worldShape();
  };
  struct Case {
    const char* what;
    WorldShape a, b;
    bool overlap;
  } cases[] = {
      {"boxes side by side, touching", box({0, 0, 0}), box({1, 0, 0}), true},
      {"boxes just apart", box({0, 0, 0}), box({1.01f, 0, 0}), false},
      {"a turned box reaches with its corner", box({0, 0, 0}), box({1.2f, 0, 0}, {0, 45, 0}), true},
      {"a turned box clear of a corner", box({0, 0, 0}), box({1.25f, 1.25f, 0}, {0, 0, 45}), false},
      {"a box scaled long reaches", box({0, 0, 0}, {}, {4, 1, 1}), box({2.4f, 0, 0}), true},
      {"ridge across ridge, apart", box({0, 0, 0}, {45, 0, 0}), box({0, 1.42f, 0}, {0, 0, 45}), false},
      {"ridge across ridge, crossing", box({0, 0, 0}, {45, 0, 0}), box({0, 1.40f, 0}, {0, 0, 45}), true},
      {"sphere beside a box", box({0, 0, 0}), sphere({1.0f, 0, 0}, 0.49f), false},
      {"sphere on a box's face", box({0, 0, 0}), sphere({1.0f, 0, 0}, 0.51f), true},
      {"sphere off a box's corner", box({0, 0, 0}), sphere({0.9f, 0.9f, 0.9f}, 0.6f), false},
      {"sphere scaled to reach", sphere({0, 0, 0}, 0.5f, {1, 3, 1}), sphere({2.4f, 0, 0}, 1.0f), true},
      {"spheres apart", sphere({0, 0, 0}, 0.5f), sphere({1.1f, 0, 0}, 0.5f), false},
      {"upright capsule's end in a box above", box({0, 1.45f, 0}), capsule({0, 0, 0}, {}), true},
      {"upright capsule clear of a box above", box({0, 1.55f, 0.3f}), capsule({0, 0, 0}, {}), false},
      {"capsule lying along x beside a box", box({0, 0, 0}), capsule({0.3f, 0, 1.01f}, {0, 0, 90}), false},
      {"capsule lying along x, its side on a box", box({0, 0, 0}), capsule({0.3f, 0, 0.95f}, {0, 0, 90}), true},
      {"capsule along z reaching a sphere", capsule({0, 0, 0}, {}, CapsuleCollider::Axis::Z), sphere({0, 0, 1.45f}, 0.5f), true},
      {"capsule along z short of a sphere", capsule({0, 0, 0}, {}, CapsuleCollider::Axis::Z), sphere({0, 0, 1.55f}, 0.5f), false},
      {"crossed capsules", capsule({0, 0, 0}, {0, 0, 90}), capsule({0, 0.99f, 0}, {90, 0, 0}), true},
      {"crossed capsules apart", capsule({0, 0, 0}, {0, 0, 90}), capsule({0, 1.01f, 0}, {90, 0, 0}), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shapesOverlap(c.a, c.b), c.overlap) << c.what;
    EXPECT_EQ(shapesOverlap(c.b, c.a), c.overlap) << c.what << " (swapped)";
    if (c.overlap) {
      EXPECT_TRUE(boundsOf(c.a).intersects(boundsOf(c.b))) << c.what << ": bounds too small";
    }
  }
}

/// What overlaps each trigger, worked out pair by pair with no broad phase.
std::set<std::pair<std::string, std::string>> bruteForce(Scene& scene) {
  std::set<std::pair<std::string, std::string>> out;
  std::vector<std::pair<Collider*, WorldShape>> all;
  for (auto& o : scene.objects())
    for (auto* c : o->getComponents<Collider>()) all.push_back({c, c->worldShape()});
  for (auto& [t, ts] : all)
    for (auto& [c, cs] : all)
      if (t->isTrigger() && &t->gameObject() != &c->gameObject() && shapesOverlap(ts, cs))
        out.insert({t->gameObject().name(), c->gameObject().name()});
  return out;
}

class Seen : public Component {
 public:
  std::set<std::pair<std::string, std::string>>* seen = nullptr;
  void onTriggerEnter(Collider& other) override { seen->insert({gameObject().name(), other.gameObject().name()}); }
  void onTriggerStay(Collider& other) override { seen->insert({gameObject().name(), other.gameObject().name()}); }
};

TEST_F(ShapesTest, TheBroadPhaseFindsWhatTestingEveryPairFinds) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> spot(-60.0f, 60.0f), turn(0.0f, 360.0f), size(0.3f, 5.0f);
  std::set<std::pair<std::string, std::string>> seen;
  for (int i = 0; i < 300; ++i) {
    auto& o = place(("O" + std::to_string(i)).c_str(), {spot(random), spot(random) * 0.05f, spot(random)},
                    {turn(random), turn(random), 0}, {1, 1, 1});
    Collider* c = &randomShape(o, i, random, size);
    if (i % 7 == 0) {
      c->setTrigger(true);
      o.addComponent<Seen>().seen = &seen;
    }
  }
  // A zone over the whole block, as a fail zone is, and one thin wall across it.
  auto& zone = place("Zone", {0, 0, 0});
  auto& zoneBox = zone.addComponent<BoxCollider>();
  zoneBox.setSize({100, 4, 100});
  zoneBox.setTrigger(true);
  zone.addComponent<Seen>().seen = &seen;
  place("Wall", {0, 0, 0}, {0, 30, 0}).addComponent<BoxCollider>().setSize({200, 1, 0.2f});
  // Far away, so that the grid's cells must grow to cover everything.
  auto& far = place("Far", {3000, 0, -3000});
  far.addComponent<SphereCollider>().setTrigger(true);
  far.addComponent<Seen>().seen = &seen;
  place("FarBall", {3000.8f, 0, -3000}).addComponent<SphereCollider>();

  engine->frameSeconds(0.02);
  const auto expected = bruteForce(scene());
  EXPECT_GT(expected.size(), 80u);
  EXPECT_TRUE(expected.count({"Far", "FarBall"}));
  EXPECT_EQ(seen, expected);
}

// Step after step, most things stand still while some move, turn, grow, switch off and on or
// become triggers: what each trigger hears of is what testing every pair finds at that step,
// for those that stood still for many steps as for those that just moved.
TEST_F(ShapesTest, StepAfterStepTheOverlapsFollowWhatMovesAndWhatStandsStill) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> spot(-30.0f, 30.0f), turn(0.0f, 360.0f), size(0.3f, 6.0f), unit(0.0f, 1.0f);
  std::set<std::pair<std::string, std::string>> seen;
  std::vector<Collider*> colliders;
  for (int i = 0; i < 120; ++i) {
    auto& o = place(("O" + std::to_string(i)).c_str(), {spot(random), spot(random) * 0.05f, spot(random)},
                    {turn(random), turn(random), 0}, {1, 1, 1});
    Collider* c = &randomShape(o, i, random, size);
    c->setTrigger(i % 6 == 0);
    o.addComponent<Seen>().seen = &seen;
    colliders.push_back(c);
  }
  auto& zone = place("Zone", {0, 0, 0});  // round the whole block
  auto& zoneBox = zone.addComponent<BoxCollider>();
  zoneBox.setSize({50, 4, 50});
  zoneBox.setTrigger(true);
  zone.addComponent<Seen>().seen = &seen;

  std::string changes = "none yet";
  for (int step = 0; step < 60; ++step) {
    seen.clear();
    engine->frameSeconds(0.02);
    const auto expected = bruteForce(scene());
    ASSERT_EQ(seen, expected) << "step " << step << ", after:" << changes;
    changes.clear();
    // Then a few of them change before the next step; the rest stand still, some for long.
    for (int k = 0; k < 4; ++k) {
      Collider& c = *colliders[size_t(random() % (colliders.size() / 2))];  // the first half only
      GameObject& o = c.gameObject();
      const float pick = unit(random);
      if (pick < 0.3f) {
        changes += std::string(" ") + "a move";
        o.setPosition(o.position() + glm::vec3(spot(random), 0, spot(random)) * 0.2f);
      } else if (pick < 0.45f) {
        changes += std::string(" ") + "a turn";
        o.setEulerAngles({turn(random), turn(random), 0});
      } else if (pick < 0.6f) {
        changes += std::string(" ") + "a new size";
        if (auto* box = dynamic_cast<BoxCollider*>(&c)) box->setSize(box->size() * 1.5f);
        if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) sphere->setRadius(sphere->radius() * 1.5f);
        if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c)) capsule->setRadius(capsule->radius() * 1.5f);
      } else if (pick < 0.7f) {
        changes += std::string(" ") + "a new centre";
        c.setCenter(c.center() + glm::vec3(1.0f, 0.0f, -1.0f));
      } else if (pick < 0.85f) {
        changes += std::string(" ") + "off and on again";
        c.setEnabled(false);
        c.setEnabled(true);
      } else {
        changes += std::string(" ") + "a trigger no more, or one now";
        c.setTrigger(!c.isTrigger());
      }
    }
    if (step % 20 == 10) {
      changes += std::string(" ") + "the zone moved";
      zone.setPosition({spot(random) * 0.2f, 0, spot(random) * 0.2f});
    }
  }
}

// The same with what a level has: colliders on kinematic bodies (the cars), colliders hung
// under objects without a body that move, and bodies falling onto the ground. In most steps no
// collider comes, goes or changes its part, so the pass keeps its places and looks only at what
// moved; now and then one is switched off and on or becomes a trigger, and it places everything.
TEST_F(ShapesTest, StepAfterStepTheOverlapsFollowCarsHungCollidersAndFallingBodies) {
  std::mt19937 random(23);
  std::uniform_real_distribution<float> spot(-25.0f, 25.0f), turn(0.0f, 360.0f), size(0.3f, 5.0f), unit(0.0f, 1.0f);
  std::set<std::pair<std::string, std::string>> seen;
  std::vector<GameObject*> racks, cars;
  std::vector<Collider*> colliders;
  for (int i = 0; i < 4; ++i) racks.push_back(&place(("Rack" + std::to_string(i)).c_str(), {spot(random), 0, spot(random)}));
  for (int i = 0; i < 90; ++i) {
    auto& o = place(("O" + std::to_string(i)).c_str(), {spot(random), spot(random) * 0.05f, spot(random)},
                    {0, turn(random), 0}, {1, 1, 1});
    Collider* c = &randomShape(o, i, random, size);
    c->setTrigger(i % 9 == 0);
    o.addComponent<Seen>().seen = &seen;
    if (i % 3 == 1) {
      o.addComponent<RigidBody>().setKinematic(true);
      cars.push_back(&o);
    } else if (i % 3 == 2 && i % 2 == 0) {
      o.setParent(racks[size_t(i) % racks.size()], true);
    } else if (i % 15 == 0) {
      o.setPosition(o.position() + glm::vec3(0, 4, 0));  // falls onto the ground
      o.addComponent<RigidBody>();
    }
    colliders.push_back(c);
  }
  auto& zone = place("Zone", {0, 0, 0});
  auto& zoneBox = zone.addComponent<BoxCollider>();
  zoneBox.setSize({44, 6, 44});
  zoneBox.setTrigger(true);
  zone.addComponent<Seen>().seen = &seen;

  std::string changes = "none yet";
  for (int step = 0; step < 90; ++step) {
    seen.clear();
    engine->frameSeconds(0.02);
    ASSERT_EQ(seen, bruteForce(scene())) << "step " << step << ", after:" << changes;
    changes.clear();
    for (int k = 0; k < 3; ++k) {
      GameObject& car = *cars[size_t(random() % cars.size())];
      car.setPosition(car.position() + glm::vec3(spot(random), 0, spot(random)) * 0.1f);
    }
    changes += " cars moved";
    if (step % 4 == 1) {
      racks[size_t(step) % racks.size()]->translate({spot(random) * 0.1f, 0, spot(random) * 0.1f});
      changes += ", a rack moved";
    }
    if (step % 6 == 3) {
      racks[size_t(step) % racks.size()]->setEulerAngles({0, turn(random), 0});
      changes += ", a rack turned";
    }
    if (step % 7 == 5) {
      Collider& moved = *colliders[size_t(random() % colliders.size())];
      moved.setCenter(moved.center() + glm::vec3(1.5f, 0.0f, 0.0f));
      changes += ", a centre moved";
    }
    if (step % 20 == 10) {
      Collider& c = *colliders[size_t(random() % colliders.size())];
      c.setEnabled(false);
      c.setEnabled(true);
      changes += ", one off and on again";
    }
    if (step % 25 == 20) {
      Collider& c = *colliders[size_t(random() % colliders.size())];
      c.setTrigger(!c.isTrigger());
      changes += ", a trigger no more, or one now";
    }
    if (unit(random) < 0.1f) {
      zone.translate({1, 0, 0});
      changes += ", the zone moved";
    }
  }
}

}  // namespace

namespace {

// A placed shape is kept while nothing it was placed from changes; each change (a move of the
// object or its parent, a figure of the collider) places it anew, as a fresh collider would be.
TEST_F(ShapesTest, AKeptShapeFollowsEveryChangeOfWhatPlacesIt) {
  struct Change {
    const char* what;
    void (*apply)(GameObject& parent, GameObject& object, BoxCollider& box, SphereCollider& sphere,
                  CapsuleCollider& capsule);
  };
  const Change changes[] = {
      {"object moved", [](GameObject&, GameObject& o, BoxCollider&, SphereCollider&, CapsuleCollider&) {
         o.setLocalPosition({4, 0, 1});
       }},
      {"parent turned", [](GameObject& p, GameObject&, BoxCollider&, SphereCollider&, CapsuleCollider&) {
         p.setEulerAngles({0, 60, 0});
       }},
      {"parent scaled", [](GameObject& p, GameObject&, BoxCollider&, SphereCollider&, CapsuleCollider&) {
         p.setLocalScale({1, 3, 2});
       }},
      {"centres moved", [](GameObject&, GameObject&, BoxCollider& b, SphereCollider& s, CapsuleCollider& c) {
         b.setCenter({0, 2, 0});
         s.setCenter({0, 2, 0});
         c.setCenter({0, 2, 0});
       }},
      {"figures changed", [](GameObject&, GameObject&, BoxCollider& b, SphereCollider& s, CapsuleCollider& c) {
         b.setSize({3, 1, 1});
         s.setRadius(2.0f);
         c.setRadius(0.25f);
         c.setHeight(5.0f);
         c.setDirection(CapsuleCollider::Axis::Z);
       }},
  };
  auto same = [](const WorldShape& a, const WorldShape& b) {
    return a.kind == b.kind && glm::all(glm::epsilonEqual(a.center, b.center, 1e-5f)) &&
           glm::all(glm::epsilonEqual(a.halfExtents, b.halfExtents, 1e-5f)) &&
           glm::all(glm::epsilonEqual(a.a, b.a, 1e-5f)) && glm::all(glm::epsilonEqual(a.b, b.b, 1e-5f)) &&
           std::abs(a.radius - b.radius) < 1e-5f &&
           (a.kind != ColliderShape::Box || glm::all(glm::epsilonEqual(a.axes[0], b.axes[0], 1e-5f)));
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    auto& parent = place("parent", {1, 0, 2});
    auto& object = scene().createObject("object", &parent);
    object.setLocalPosition({0, 0, 1});  // off the parent's pivot, so turning it moves the shapes
    auto& box = object.addComponent<BoxCollider>();
    auto& sphere = object.addComponent<SphereCollider>();
    auto& capsule = object.addComponent<CapsuleCollider>();
    const WorldShape before[] = {box.worldShape(), sphere.worldShape(), capsule.worldShape()};

    change.apply(parent, object, box, sphere, capsule);

    // The same figures on an object placed from scratch where the changed one now is.
    auto& twin = place("twin", object.position(), object.eulerAngles(), object.lossyScale());
    auto& box2 = twin.addComponent<BoxCollider>();
    auto& sphere2 = twin.addComponent<SphereCollider>();
    auto& capsule2 = twin.addComponent<CapsuleCollider>();
    box2.setCenter(box.center()), box2.setSize(box.size());
    sphere2.setCenter(sphere.center()), sphere2.setRadius(sphere.radius());
    capsule2.setCenter(capsule.center()), capsule2.setRadius(capsule.radius()), capsule2.setHeight(capsule.height());
    capsule2.setDirection(capsule.direction());
    const Collider* now[] = {&box, &sphere, &capsule};
    const Collider* fresh[] = {&box2, &sphere2, &capsule2};
    for (int i = 0; i < 3; ++i) {
      EXPECT_FALSE(same(now[i]->worldShape(), before[i])) << "collider " << i << " kept its old place";
      EXPECT_TRUE(same(now[i]->worldShape(), fresh[i]->worldShape())) << "collider " << i;
      const Bounds b = now[i]->bounds(), f = fresh[i]->bounds();
      EXPECT_TRUE(glm::all(glm::epsilonEqual(b.min, f.min, 1e-4f)) && glm::all(glm::epsilonEqual(b.max, f.max, 1e-4f)));
    }
  }
}

// Each figure alone, written after the shape was kept, places it anew; written again with the
// value it had, it leaves the shape as it was.
TEST_F(ShapesTest, EachFigureAloneChangesTheKeptShape) {
  struct Figure {
    const char* what;
    Collider& (*make)(GameObject& o);
    void (*change)(Collider& c, bool again);
  };
  const Figure figures[] = {
      {"box edge", [](GameObject& o) -> Collider& { return o.addComponent<BoxCollider>(); },
       [](Collider& c, bool again) { auto& box = static_cast<BoxCollider&>(c);
         box.setSize({box.size().x, box.size().y, again ? 1.0f : 4.0f}); }},
      {"sphere radius", [](GameObject& o) -> Collider& { return o.addComponent<SphereCollider>(); },
       [](Collider& c, bool again) { static_cast<SphereCollider&>(c).setRadius(again ? 0.5f : 2.0f); }},
      {"capsule radius", [](GameObject& o) -> Collider& { return o.addComponent<CapsuleCollider>(); },
       [](Collider& c, bool again) { static_cast<CapsuleCollider&>(c).setRadius(again ? 0.5f : 0.25f); }},
      {"capsule height", [](GameObject& o) -> Collider& { return o.addComponent<CapsuleCollider>(); },
       [](Collider& c, bool again) { static_cast<CapsuleCollider&>(c).setHeight(again ? 2.0f : 6.0f); }},
      {"capsule axis", [](GameObject& o) -> Collider& { return o.addComponent<CapsuleCollider>(); },
       [](Collider& c, bool again) {
         static_cast<CapsuleCollider&>(c).setDirection(again ? CapsuleCollider::Axis::Y : CapsuleCollider::Axis::X);
       }},
      {"centre", [](GameObject& o) -> Collider& { return o.addComponent<BoxCollider>(); },
       [](Collider& c, bool again) { c.setCenter({c.center().x, again ? 0.0f : 3.0f, c.center().z}); }},
  };
  for (const Figure& f : figures) {
    SCOPED_TRACE(f.what);
    Collider& c = f.make(place(f.what, {2, 0, -1}, {0, 30, 0}));
    const Bounds before = c.bounds();
    f.change(c, true);  // the value it has
    EXPECT_TRUE(c.bounds().min == before.min && c.bounds().max == before.max);
    f.change(c, false);
    EXPECT_FALSE(c.bounds().min == before.min && c.bounds().max == before.max) << "kept its old shape";
    f.change(c, true);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(c.bounds().min, before.min, 1e-5f)) &&
                glm::all(glm::epsilonEqual(c.bounds().max, before.max, 1e-5f)));
  }
}

// A collider on a root object is placed without the object's matrix: the centre must come out
// as the matrix would put it, to the bit, for any turn, scale (mirrored too) and centre.
TEST_F(ShapesTest, ARootsShapeIsPlacedWhereItsMatrixPutsIt) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  for (int i = 0; i < 600; ++i) {
    GameObject& o = scene().createObject("root");
    o.setPosition(glm::vec3(unit(random), unit(random), unit(random)) * (i % 2 ? 3000.0f : 7.0f));
    o.setRotation(glm::normalize(glm::quat(unit(random), unit(random), unit(random), unit(random))));
    o.setLocalScale(glm::vec3(unit(random), unit(random), unit(random)) * 3.0f);
    std::uniform_real_distribution<float> size(0.1f, 2.0f);
    Collider& c = randomShape(o, i, random, size);
    c.setCenter(glm::vec3(unit(random), unit(random), unit(random)) * 2.0f);
    const WorldShape shape = c.worldShape();  // placed before the matrix was ever worked out
    const glm::vec3 byMatrix = glm::vec3(o.localToWorld() * glm::vec4(c.center(), 1.0f));
    const glm::vec3 middle = shape.kind == ColliderShape::Capsule ? shape.center : shape.a;
    ASSERT_EQ(std::memcmp(&shape.center, &byMatrix, sizeof byMatrix), 0) << "shape " << i;
    ASSERT_EQ(std::memcmp(&middle, &byMatrix, sizeof byMatrix), 0) << "shape " << i;
  }
}

}  // namespace

namespace {

struct Zone {
  const char* name;
  glm::vec3 center, halfExtents;
};

class ZoneHoldsBox : public ::testing::TestWithParam<Zone> {};

// A box on the world's axes that plainly holds another is taken to overlap it without the
// separating-axis test: that test must agree for every box it takes so, and boxes that reach
// out of it, or lie beyond it, must still go to the test. The same goes for the region worked
// out once for the zone, which the trigger pass asks with the boxes' bounds.
TEST_P(ZoneHoldsBox, OnlyWhenTheSeparatingAxesAgree) {
  const Zone& z = GetParam();
  WorldShape zone;
  zone.kind = ColliderShape::Box;
  zone.center = z.center;
  zone.halfExtents = z.halfExtents;
  const Bounds region = geometry::heldRegion(zone);
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f), size(0.0f, 1.0f);
  int held = 0, notHeld = 0, inRegion = 0;
  for (int i = 0; i < 20000; ++i) {
    WorldShape box;
    box.kind = ColliderShape::Box;
    // Anywhere from well inside to past the faces, some of them flat or a point.
    box.center = z.center + z.halfExtents * glm::vec3(unit(rng), unit(rng), unit(rng)) * 1.1f;
    box.halfExtents = glm::max(z.halfExtents * glm::vec3(size(rng), size(rng), size(rng)) * 0.3f *
                                   (i % 4 == 0 ? 0.01f : 1.0f),
                               glm::vec3(0.0f));
    if (i % 7 == 0) box.halfExtents.y = 0.0f;
    box.axes = glm::mat3_cast(glm::normalize(glm::quat(unit(rng), unit(rng), unit(rng), unit(rng))));
    if (geometry::boxHoldsBox(zone, box)) {
      ++held;
      ASSERT_TRUE(geometry::boxesOverlapByAxes(zone, box)) << "box " << i;
      ASSERT_TRUE(geometry::boxesOverlapByAxes(box, zone)) << "box " << i;
    } else {
      ++notHeld;
    }
    const Bounds b = boundsOf(box);
    const bool inside = glm::all(glm::greaterThan(b.min, zone.center - zone.halfExtents)) &&
                        glm::all(glm::lessThan(b.max, zone.center + zone.halfExtents));
    if (!inside) {
      ASSERT_FALSE(geometry::boxHoldsBox(zone, box)) << "box " << i << " reaches out of the zone";
      ASSERT_FALSE(geometry::heldIn(region, box, b)) << "box " << i << " reaches out of the zone";
    }
    if (geometry::heldIn(region, box, b)) {
      ++inRegion;
      ASSERT_TRUE(geometry::boxesOverlap(zone, box)) << "box " << i;
      ASSERT_TRUE(geometry::boxesOverlapByAxes(zone, box)) << "box " << i;
      ASSERT_TRUE(geometry::boxesOverlapByAxes(box, zone)) << "box " << i;
    }
  }
  // Both sides of the question came up often enough to matter.
  EXPECT_GT(held, 200);
  EXPECT_GT(notHeld, 200);
  EXPECT_GT(inRegion, 200);
  // A turned zone, or one with negative sides, is always left to the test.
  WorldShape turned = zone;
  turned.axes = glm::mat3_cast(glm::angleAxis(0.3f, glm::vec3(0, 1, 0)));
  WorldShape small;
  small.kind = ColliderShape::Box;
  small.center = z.center;
  small.halfExtents = z.halfExtents * 0.1f;
  EXPECT_TRUE(geometry::boxHoldsBox(zone, small));
  EXPECT_FALSE(geometry::boxHoldsBox(turned, small));
  EXPECT_TRUE(geometry::heldIn(region, small, boundsOf(small)));
  EXPECT_FALSE(geometry::heldIn(geometry::heldRegion(turned), small, boundsOf(small)));
  WorldShape inverted = zone;
  inverted.halfExtents.y = -inverted.halfExtents.y;
  EXPECT_FALSE(geometry::heldIn(geometry::heldRegion(inverted), small, boundsOf(small)));
  // A sphere or capsule inside is left to its own test.
  WorldShape ball = small;
  ball.kind = ColliderShape::Sphere;
  ball.a = ball.b = small.center;
  ball.radius = 0.0f;
  EXPECT_FALSE(geometry::heldIn(region, ball, boundsOf(ball)));
  small.halfExtents.x = -small.halfExtents.x;
  EXPECT_FALSE(geometry::boxHoldsBox(zone, small));
  EXPECT_FALSE(geometry::heldIn(region, small, boundsOf(small)));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ZoneHoldsBox,
                         ::testing::Values(Zone{"RoundALevel", {0, 15, 0}, {300, 15, 300}},
                                           Zone{"FarFromTheOrigin", {5000, 2, -7000}, {40, 2, 60}},
                                           Zone{"Small", {1.5f, 0.5f, -2}, {0.5f, 0.5f, 0.25f}},
                                           Zone{"Thin", {20, 0.01f, 20}, {10, 0.01f, 10}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
