/*
 * Checks when a coroutine started on a component runs, waits and ends, by reading a counter that
 * its body raises on the way. The tests load a one-object scene through the fixture, start a
 * sequence, move the engine on with step (a sixtieth of a second a frame) or runFor, and compare
 * the counter around the frame that matters. Several also read the scheduler's running count,
 * which tells a sequence that has ended from one that is merely waiting.
 */
#include <gtest/gtest.h>

#include "common/EngineFixture.h"

using platform::Component;
using platform::Scene;
using platform::Sequence;

namespace {

class Waiter : public Component {
 public:
  // Stays 0 until a body runs, so a refused start can be told from a sequence stopped at its wait,
  // which reads 1.
  int stage = 0;
  Sequence waitThenMark(float seconds) {
    stage = 1;
    co_await platform::wait(seconds);
    stage = 2;
  }
  Sequence everyFrame() {
    // There is no way out of the loop, so an ending seen by a test came from the engine.
    for (;;) {
      ++stage;
      co_await platform::nextFrame();
    }
  }
};

class SequenceTest : public testing_support::EngineFixture {
 protected:
  Waiter& makeWaiter() {
    Scene& s = loadScene("s", [](Scene& scene) { scene.createObject("W").addComponent<Waiter>(); });
    return *s.find("W")->getComponent<Waiter>();
  }
};

}  // namespace

TEST_F(SequenceTest, RunsAtOnceUpToItsFirstWaitAndResumesWhenDue) {
  Waiter& w = makeWaiter();
  w.startSequence(w.waitThenMark(2.0f));
  EXPECT_EQ(w.stage, 1);
  // 2 s at 60 frames a second is 120 frames: 119 must leave it waiting and one more must resume
  // it.
  step(119);
  EXPECT_EQ(w.stage, 1);
  step(1);
  EXPECT_EQ(w.stage, 2);
  EXPECT_EQ(engine->sequences().running(), 0);
}

TEST_F(SequenceTest, TimeScaleZeroHoldsEveryWait) {
  Waiter& w = makeWaiter();
  w.startSequence(w.waitThenMark(0.5f));
  step(10);
  // 10 of the 30 frames that make 0.5 s are used up; the 10 s at scale zero add nothing, so 19 + 1
  // frames remain.
  engine->time().setTimeScale(0.0f);
  runFor(10.0);
  EXPECT_EQ(w.stage, 1);
  engine->time().setTimeScale(1.0f);
  step(19);
  EXPECT_EQ(w.stage, 1);
  step(1);
  EXPECT_EQ(w.stage, 2);
}

TEST_F(SequenceTest, HalfTimeScaleTakesTwiceAsLong) {
  Waiter& w = makeWaiter();
  engine->time().setTimeScale(0.5f);
  w.startSequence(w.waitThenMark(1.0f));
  step(119);
  EXPECT_EQ(w.stage, 1);
  step(1);
  EXPECT_EQ(w.stage, 2);
}

TEST_F(SequenceTest, ZeroWaitEndsInTheNextFrameNotThisOne) {
  Waiter& w = makeWaiter();
  w.startSequence(w.waitThenMark(0.0f));
  EXPECT_EQ(w.stage, 1);
  step(1);
  EXPECT_EQ(w.stage, 2);
}

TEST_F(SequenceTest, EndsWhenItsObjectIsDeactivatedAndDoesNotComeBack) {
  Waiter& w = makeWaiter();
  w.startSequence(w.everyFrame());
  step(3);
  // 1 from the start itself and 1 for each of the 3 frames.
  EXPECT_EQ(w.stage, 4);
  w.gameObject().setActive(false);
  EXPECT_EQ(engine->sequences().running(), 0);
  w.gameObject().setActive(true);
  step(5);
  EXPECT_EQ(w.stage, 4);
}

TEST_F(SequenceTest, DisablingTheComponentAloneKeepsItRunning) {
  Waiter& w = makeWaiter();
  w.startSequence(w.everyFrame());
  w.setEnabled(false);
  step(2);
  EXPECT_EQ(w.stage, 3);
}

TEST_F(SequenceTest, EndsWhenItsObjectIsDestroyedOrTheSceneUnloads) {
  Waiter& w = makeWaiter();
  w.startSequence(w.everyFrame());
  w.scene().destroy(w.gameObject());
  step(1);
  EXPECT_EQ(engine->sequences().running(), 0);
  Waiter& again = makeWaiter();
  again.startSequence(again.waitThenMark(1.0f));
  engine->scenes().unloadAll();
  EXPECT_EQ(engine->sequences().running(), 0);
}

TEST_F(SequenceTest, SequenceThatDeactivatesItsOwnObjectStopsAtItsNextWait) {
  struct SelfStopper : Component {
    int after = 0;
    Sequence run() {
      gameObject().setActive(false);
      ++after;  // the code up to the next wait still runs, as the sequence is mid-step
      co_await platform::nextFrame();
      ++after;
    }
  };
  Scene& s = loadScene("s", [](Scene& scene) { scene.createObject("S").addComponent<SelfStopper>(); });
  auto* c = s.find("S")->getComponent<SelfStopper>();
  c->startSequence(c->run());
  step(3);
  EXPECT_EQ(c->after, 1);
  EXPECT_EQ(engine->sequences().running(), 0);
}

TEST_F(SequenceTest, CannotStartOnAnInactiveObject) {
  Waiter& w = makeWaiter();
  w.gameObject().setActive(false);
  w.startSequence(w.waitThenMark(1.0f));
  // Building the Sequence in the argument runs none of its body; that waits for startSequence,
  // which refuses here.
  EXPECT_EQ(w.stage, 0);
  EXPECT_TRUE(logs->contains("sequence not started: \"W\" is inactive"));
}

TEST_F(SequenceTest, TimeScaleZeroStopsPhysicsSteps) {
  struct Stepper : Component {
    int steps = 0;
    void onPhysicsStep() override { ++steps; }
  };
  Scene& s = loadScene("s", [](Scene& scene) { scene.createObject("P").addComponent<Stepper>(); });
  auto* p = s.find("P")->getComponent<Stepper>();
  runFor(1.0);
  // Physics runs on its own step of a fiftieth of a second, so 60 frames hold 50 steps.
  EXPECT_EQ(p->steps, 50);
  engine->time().setTimeScale(0.0f);
  runFor(1.0);
  EXPECT_EQ(p->steps, 50);
  EXPECT_FLOAT_EQ(engine->time().deltaTime(), 0.0f);
}

TEST_F(SequenceTest, ASequenceStartedAsItsObjectGoesDoesNotOutliveIt) {
  struct Farewell : Component {
    // Points at the test's own counter, as the component is gone by the time the result is read.
    int* resumed = nullptr;
    Sequence later() {
      co_await platform::nextFrame();
      ++*resumed;
    }
    void onDisable() override { startSequence(later()); }
    void onDestroy() override { startSequence(later()); }
  };
  int resumed = 0;
  for (const bool unload : {false, true}) {
    SCOPED_TRACE(unload ? "scene unloaded" : "object destroyed");
    Scene& s = loadScene("s", [&](Scene& scene) { scene.createObject("F").addComponent<Farewell>().resumed = &resumed; });
    if (unload) engine->scenes().unloadAll();
    else s.destroy(*s.find("F"));
    step(3);
    EXPECT_EQ(engine->sequences().running(), 0);
    EXPECT_EQ(resumed, 0);
  }
}
