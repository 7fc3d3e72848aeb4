/*
 * A seeded run of random changes to a live scene, made from two sides. Between frames the fixture
 * draws up to six operations on random objects; during a frame the hooks, triggers, listeners and
 * sequences of the spawned objects call back into `act`, which draws its own change. Both sides
 * draw from one shared generator, so a changed draw anywhere shifts what follows. After each frame
 * the physics world is compared with the scenes, and after each seed everything is unloaded and
 * the creations must equal the destructions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipAnimation.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingMixer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

// Random activation, enabling, destroys, spawns, clicks, presses and scene loads over many frames,
// with handlers (triggers, buttons, state listeners, clip samples, sequences, onDisable and
// onDestroy) that do the same from inside the engine's walks. Under the sanitizers of the debug
// build a dangling pointer or a walk over a changing list fails it; the hooks check that the
// engine never calls them out of turn.

using namespace platform;

namespace {

// `created` and `destroyed` start again with each seed, while the counters on the next line add up
// over all seeds for the floors at the end of the test.
struct Chaos {
  std::mt19937 rng;
  SceneManager* scenes = nullptr;
  int created = 0, destroyed = 0;
  int loads = 0, triggers = 0, clicks = 0, entries = 0, resumes = 0;  // what the run went through
  std::vector<std::unique_ptr<AudioClip>> clips;

  // The guard keeps `rng() % 0` from happening and uses up no draw; otherwise below(4) gives 0 to
  // 3.
  int below(int n) { return n <= 0 ? 0 : int(rng() % unsigned(n)); }
  bool chance(int percent) { return below(100) < percent; }
  /// An object of the active scene (none while it is torn down).
  GameObject* anyObject() {
    if (!scenes->activeScene()) return nullptr;
    const auto& objects = scenes->activeScene()->objects();
    return objects.empty() ? nullptr : objects[size_t(below(int(objects.size())))].get();
  }
  // The state is drawn, not flipped, so about half the calls set what the component already has.
  void toggleAnyComponent(GameObject* o) {
    if (o && o->componentCount()) o->componentAt(size_t(below(int(o->componentCount())))).setEnabled(chance(50));
  }
};

class Busy : public Component {
 public:
  explicit Busy(Chaos& chaos) : chaos_(chaos) {}

  /// Something that changes the scene; `dying` from onDestroy, when it may not touch itself.
  void act(bool dying = false);
  // Four rounds, each with two resumptions to check. If `act` turns the object off, the check
  // after nextFrame() catches a sequence that still comes back.
  Sequence run(float seconds) {
    for (int i = 0; i < 4; ++i) {
      co_await wait(seconds);
      EXPECT_TRUE(gameObject().activeInHierarchy()) << "a sequence outlived its object's deactivation";
      EXPECT_FALSE(dead_);
      ++chaos_.resumes;
      if (chaos_.chance(30)) act();
      co_await nextFrame();
      EXPECT_TRUE(gameObject().activeInHierarchy());
    }
  }

  void onTriggerEnter(Collider& other) override { onTrigger(other); }
  void onTriggerStay(Collider& other) override { onTrigger(other); }
  void onTriggerExit(Collider& other) override { onTrigger(other); }

 protected:
  void onCreate() override { ++chaos_.created; }
  void onEnable() override {
    // Catches a second enable without a disable between, and an enable after onDestroy.
    EXPECT_FALSE(live_ || dead_);
    live_ = true;
  }
  void onDisable() override {
    EXPECT_TRUE(live_ && !dead_);
    live_ = false;
    // Were it resumed while the object is off, the first check in `run` would fail. With only the
    // component disabled it may go on, as `run` asks about the object alone.
    if (chaos_.chance(20)) startSequence(run(0.05f));  // must not outlive the object
  }
  void onDestroy() override {
    EXPECT_FALSE(dead_ || live_);
    // Set before `act` below, so that a call coming back to this component meanwhile returns at
    // once.
    dead_ = true;
    ++chaos_.destroyed;
    if (chaos_.chance(30)) startSequence(run(0.05f));
    if (chaos_.chance(20)) act(true);
  }
  void onFrame() override {
    EXPECT_TRUE(live_ && !dead_);
    if (chaos_.chance(2)) act();
  }

 private:
  void onTrigger(Collider& other) {
    EXPECT_TRUE(isActiveAndEnabled() && !dead_);
    EXPECT_TRUE(other.inWorld()) << "an event with a collider out of the world";
    EXPECT_NE(&other.gameObject(), &gameObject()) << "a trigger saw its own object";
    ++chaos_.triggers;
    // Nine events in ten are only counted; the rest change the other collider, or something else,
    // while the event is still being delivered.
    if (!chaos_.chance(10)) return;
    switch (chaos_.below(4)) {
      case 0: other.gameObject().setActive(false); break;
      case 1: other.scene().destroy(other.gameObject()); break;
      case 2: other.setEnabled(false); break;
      default: act(); break;
    }
  }

  Chaos& chaos_;
  bool live_ = false;
  bool dead_ = false;
};

class Listener : public AnimatorStateListener {
 public:
  explicit Listener(Busy& owner, Chaos& chaos) : owner_(owner), chaos_(chaos) {}
  void onStateEnter(Animator& animator) override {
    ++chaos_.entries;
    if (chaos_.chance(20)) owner_.act();
    // Asked after `act`, which may just have switched this animator off.
    if (chaos_.chance(10) && animator.isActiveAndEnabled()) animator.play(chaos_.chance(50) ? "Idle" : "Walk");
  }

 private:
  Busy& owner_;
  Chaos& chaos_;
};

// With a canvas, 30% of spawns are buttons; of the other 70%, 30% get a random parent, so about
// 21% of all. A null canvas means no buttons.
void spawn(Chaos& chaos, Scene& scene, GameObject* canvas) {
  const bool ui = canvas && chaos.chance(30);
  GameObject* parent = ui ? canvas : (chaos.chance(30) ? chaos.anyObject() : nullptr);
  // While a scene is being built the active one may be another, and a parent must belong to the
  // scene the child is made in. A refused parent makes the object a root.
  if (parent && (parent->destroyPending() || &parent->scene() != &scene)) parent = nullptr;
  // Only 40 names, so they repeat, and a lookup by name may reach another object than the one
  // drawn.
  GameObject& o = scene.createObject("O" + std::to_string(chaos.below(40)), parent);
  auto& busy = o.addComponent<Busy>(chaos);
  if (ui) {
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = {float(chaos.below(5)) / 4.0f, float(chaos.below(5)) / 4.0f};
    rt.sizeDelta = {300, 200};
    o.addComponent<Image>();
    auto& button = o.addComponent<Button>();
    button.addListener([&busy, &chaos] {
      ++chaos.clicks;
      busy.act();
    });
    // With both listeners one click can change the scene and turn off the button's own object.
    if (chaos.chance(50)) button.addListener([&o] { o.setActive(false); });
    return;
  }
  o.setPosition({float(chaos.below(7) - 3), float(chaos.below(3)), float(chaos.below(7) - 3)});
  if (chaos.chance(50)) o.addComponent<SphereCollider>().setTrigger(chaos.chance(50));
  else o.addComponent<BoxCollider>().setTrigger(chaos.chance(50));
  if (chaos.chance(25)) o.addComponent<RigidBody>().setKinematic(chaos.chance(50));
  auto& source = o.addComponent<AudioSource>();
  source.setClip(chaos.clips[size_t(chaos.below(int(chaos.clips.size())))].get());
  source.setPlayOnAwake(chaos.chance(30));
  auto& animator = o.addComponent<Animator>();
  animator.addBool("walk");
  animator.addState({"Idle", 0.3f});
  animator.addState({"Walk", 0.2f});
  animator.addTransition({"Idle", "Walk", {{"walk", AnimatorCondition::Mode::IsTrue}}});
  animator.addTransition({"Walk", "Idle", {}, 1.0f});
  animator.addStateListener<Listener>("Walk", busy, chaos);
  auto& clip = o.addComponent<ClipAnimation>();
  clip.addClip("door", 0.25f).sample = [&chaos, &busy](float) {
    if (chaos.chance(3)) busy.act();
  };
}

void Busy::act(bool dying) {
  // Handlers and listeners hold plain references to this component and may call it after its end.
  if (dead_ && !dying) return;
  Chaos& c = chaos_;
  // Drawn on each call, even for cases that don't use it; it may be null or this very object.
  GameObject* other = c.anyObject();
  switch (c.below(9)) {
    case 0: gameObject().setActive(false); break;
    case 1: scene().destroy(gameObject()); break;
    case 2: if (other) other->setActive(!other->activeSelf()); break;
    // `other` comes from the active scene, but this component may live in the persistent one.
    case 3: if (other && &other->scene() == &scene()) scene().destroy(*other); break;
    case 4: if (isActiveAndEnabled()) startSequence(run(float(c.below(10)) * 0.01f)); break;
    case 5: c.toggleAnyComponent(other); break;
    case 6: spawn(c, scene(), scene().find("Canvas")); break;
    case 7:
      if (auto* s = gameObject().getComponent<AudioSource>()) c.chance(50) ? s->play() : s->playOneShot(*c.clips[0]);
      break;
    default:
      // One case in nine, then 15%: about one call in sixty asks for a load.
      if (c.chance(15)) {
        ++c.loads;
        c.chance(50) ? scene().scenes().loadScene("Chaos") : scene().scenes().loadSceneAsync("Chaos");
      }
      break;
  }
}

class LifetimeStressTest : public testing_support::EngineFixture {
 protected:
  // `scenes` and the clips must be set before the first spawn, which picks a parent through the
  // one and indexes the other.
  void SetUp() override {
    engine->screen() = {1280, 720};
    engine->services().audio = &mixer;
    chaos.scenes = &engine->scenes();
    ui = std::make_unique<UiSystem>(*engine);
    engine->addSystem(*ui);
    for (int i = 0; i < 3; ++i)
      chaos.clips.push_back(std::make_unique<AudioClip>(AudioClip::silence("c" + std::to_string(i), 0.1f * float(i + 1))));
    engine->scenes().registerScene("Chaos", [this](Scene& s) {
      GameObject& canvas = s.createObject("Canvas");
      canvas.addComponent<Canvas>();
      for (int i = 0; i < 40; ++i) spawn(chaos, s, &canvas);
    });
  }
  void TearDown() override {
    // Unloading must happen here: onDestroy writes to `chaos`, and the members of this class are
    // destroyed before those of its base.
    engine->scenes().unloadAll();
    engine->removeSystem(*ui);
  }

  /// The world holds exactly the colliders that are enabled on active objects.
  void expectWorldMatchesScenes() {
    size_t inWorld = 0;
    engine->scenes().forEachLive([&](Scene& s) {
      for (const auto& o : s.objects())
        for (auto* c : o->getComponents<Collider>()) {
          EXPECT_EQ(c->inWorld(), c->isActiveAndEnabled()) << o->name();
          inWorld += c->inWorld();
        }
    });
    // The loop sees only colliders that scenes still hold; the total also catches one left in the
    // world by a destroyed object.
    EXPECT_EQ(PhysicsWorld::of(*engine).colliderCount(), inWorld);
  }

  void frameOfChaos() {
    Scene* live = engine->scenes().activeScene();
    ASSERT_NE(live, nullptr);
    for (int op = 0; op < 6; ++op) {
      GameObject* o = chaos.anyObject();
      if (!o) break;
      switch (chaos.below(10)) {
        case 0: o->setActive(!o->activeSelf()); break;
        case 1: chaos.toggleAnyComponent(o); break;
        case 2: if (chaos.chance(40)) live->destroy(*o); break;
        case 3: spawn(chaos, *live, live->find("Canvas")); break;
        case 4: ui->click(o->name()); break;
        case 5:
          if (auto at = ui->centerOf(o->name())) {
            const int id = chaos.below(3);
            chaos.chance(50) ? engine->input().pointerDown(id, *at) : engine->input().pointerUp(id, *at);
          }
          break;
        case 6: o->setPosition({float(chaos.below(9) - 4), 0.0f, float(chaos.below(9) - 4)}); break;
        case 7:
          if (auto* a = o->getComponent<Animator>()) a->setBool("walk", chaos.chance(50));
          if (auto* c = o->getComponent<ClipAnimation>(); c && chaos.chance(50)) {
            // `spawn` gives each ClipAnimation a "door" clip, so the state is there to set.
            c->state("door")->speed = chaos.chance(50) ? 1.0f : -1.0f;
            c->play("door");
          }
          break;
        case 8: if (auto* b = o->getComponent<Busy>(); b && o->activeInHierarchy()) b->act(); break;
        default:
          if (chaos.chance(3)) engine->time().setTimeScale(chaos.chance(50) ? 0.0f : 1.0f);
          // The limit keeps the persistent scene from growing through the run, and the canvas
          // stays where `find` looks for it.
          if (chaos.chance(2) && !o->destroyPending() && o->name() != "Canvas" &&
              engine->scenes().persistentScene().objects().size() < 12)
            engine->scenes().markPersistent(*o);
          break;
      }
    }
    // 0.07 s is longer than three physics steps of 0.02 s, while 1/60 s is shorter than one.
    engine->frameSeconds(chaos.chance(20) ? 0.07 : 1.0 / 60.0);
    expectWorldMatchesScenes();
  }

  Chaos chaos;
  RecordingMixer mixer;
  std::unique_ptr<UiSystem> ui;
};

TEST_F(LifetimeStressTest, RandomLifetimesUnderHandlersThatChangeTheScene) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    chaos.rng.seed(seed);
    chaos.created = chaos.destroyed = 0;
    // The last seed may have ended with time stopped at scale 0.
    engine->time().setTimeScale(1.0f);
    engine->scenes().loadNow("Chaos");
    // A failure also ends the frames of later seeds, as HasFailure() covers the whole test.
    for (int frame = 0; frame < 500 && !HasFailure(); ++frame) frameOfChaos();
    engine->scenes().unloadAll();
    EXPECT_EQ(chaos.created, chaos.destroyed) << "every created component is told of its end";
    EXPECT_EQ(engine->sequences().running(), 0);
    EXPECT_EQ(PhysicsWorld::of(*engine).colliderCount(), 0u);
  }
  // The run went through what it is meant to shake.
  EXPECT_GT(chaos.loads, 4);
  // These floors are sums over the six seeds; without them a run in which little happened would
  // pass.
  EXPECT_GT(chaos.triggers, 100);
  EXPECT_GT(chaos.clicks, 20);
  EXPECT_GT(chaos.entries, 100);
  EXPECT_GT(chaos.resumes, 100);
}

}  // namespace
