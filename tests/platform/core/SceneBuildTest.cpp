// A scene built in pieces over several calls of the engine's frame: the old scene stays and
// stands still meanwhile, and the game goes on exactly as after a load at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

using platform::Component;
using platform::Engine;
using platform::Scene;

namespace {

/// Notes in a shared journal when it starts, each frame and when it goes, with the frame count.
class FrameNotes : public Component {
 public:
  FrameNotes(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}

 protected:
  void onStart() override { note("start"); }
  void onFrame() override { note("frame"); }
  void onDestroy() override { note("destroy"); }

 private:
  void note(const char* what) { journal_.push_back(name_ + " " + what + " in frame " + std::to_string(time().frameCount())); }
  std::vector<std::string>& journal_;
  std::string name_;
};

/// Asks for the scene "New" in its scene's third frame.
class Requester : public Component {
 protected:
  void onFrame() override {
    if (time().frameCount() == 3) scene().scenes().loadScene("New");
  }
};

/// Notes each physics step in the journal, with the frame count.
class StepNotes : public Component {
 public:
  explicit StepNotes(std::vector<std::string>& journal) : journal_(journal) {}

 protected:
  void onPhysicsStep() override { journal_.push_back("step in frame " + std::to_string(time().frameCount())); }

 private:
  std::vector<std::string>& journal_;
};

/// Turns on, as it starts, an object left off, whose components then start in the same pass.
class TurnsOn : public Component {
 public:
  explicit TurnsOn(platform::GameObject& other) : other_(other) {}

 protected:
  void onStart() override { other_.setActive(true); }

 private:
  platform::GameObject& other_;
};

/// A start that takes a while (a few microseconds, so that a budget of one runs out).
class SlowStart : public Component {
 protected:
  void onStart() override {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(2);
    while (std::chrono::steady_clock::now() < until) {
    }
  }
};

/// A call of the engine's frame that built on instead of running a frame.
struct BuildCall {
  std::string shown;    // the active scene meanwhile
  int64_t frame = 0;    // the game's frame count
  float progress = 0;   // after the call
};

constexpr int kPieces = 3;

/// The old scene, its request, the load of "New" in kPieces pieces and a few frames of it.
void setUp(Engine& engine, std::vector<std::string>& journal) {
  engine.scenes().registerScene("Old", [&journal](Scene& s) {
    auto& old = s.createObject("old");
    old.addComponent<FrameNotes>(journal, "old");
    old.addComponent<Requester>();
  });
  engine.scenes().registerPiecedScene("New", [&journal] {
    platform::ScenePieces pieces;
    for (int k = 1; k <= kPieces; ++k)
      pieces.push_back([&journal, k](Scene& s) {
        const std::string name = "new" + std::to_string(k);
        s.createObject(name).addComponent<FrameNotes>(journal, name);
      });
    return pieces;
  });
}

/// Runs `gameFrames` frames of the game (calls that build or run a frame on not counted) and
/// returns the calls that built.
std::vector<BuildCall> run(Engine& engine, int gameFrames) {
  std::vector<BuildCall> calls;
  for (int frames = 0, callsOn = 0; frames < gameFrames && callsOn < 1000;) {
    const bool building = engine.scenes().building();
    const bool still = engine.standingStill();
    engine.fixedFrame();
    if (!still) {
      ++frames;
      continue;
    }
    if (!building) {
      ++callsOn;
      continue;
    }
    calls.push_back({engine.scenes().activeScene()->name(), engine.time().frameCount(), engine.scenes().buildProgress()});
    if (calls.size() > 100) break;
  }
  return calls;
}

}  // namespace

TEST(SceneBuildTest, APiecedLoadOverFramesPlaysAsALoadAtOnce) {
  std::vector<std::string> atOnceJournal;
  Engine atOnce;
  setUp(atOnce, atOnceJournal);
  ASSERT_TRUE(atOnce.scenes().loadNow("Old"));
  EXPECT_TRUE(run(atOnce, 8).empty());
  atOnce.scenes().unloadAll();
  ASSERT_NE(std::find(atOnceJournal.begin(), atOnceJournal.end(), "new3 start in frame 4"), atOnceJournal.end());

  const struct {
    const char* title;
    std::chrono::microseconds budget;
    std::vector<float> progress;  // after each call that built
  } cases[] = {
      {"a piece a frame", std::chrono::microseconds(1), {0.25f, 0.5f, 0.75f, 1.0f}},
      {"every piece in one frame, put in place in the next", std::chrono::seconds(10), {0.75f, 1.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    std::vector<std::string> journal;
    Engine engine;
    setUp(engine, journal);
    engine.scenes().setBuildBudget(c.budget);
    ASSERT_TRUE(engine.scenes().loadNow("Old"));
    const std::vector<BuildCall> calls = run(engine, 8);
    engine.scenes().unloadAll();
    EXPECT_EQ(journal, atOnceJournal);
    ASSERT_EQ(calls.size(), c.progress.size());
    for (size_t i = 0; i < calls.size(); ++i) {
      EXPECT_FLOAT_EQ(calls[i].progress, c.progress[i]) << "call " << i;
      EXPECT_EQ(calls[i].frame, 3) << "no game frame runs while the scene builds";
      EXPECT_EQ(calls[i].shown, i + 1 < calls.size() ? "Old" : "New") << "the old scene is shown until the new one is built";
    }
  }
}

TEST(SceneBuildTest, AnUnloadOrALoadAtOnceDropsABuildUnderWay) {
  const struct {
    const char* title;
    void (*interrupt)(Engine&);
    const char* shown;  // afterwards
  } cases[] = {
      {"unload", [](Engine& e) { e.scenes().unloadAll(); }, nullptr},
      {"load at once", [](Engine& e) { e.scenes().loadNow("Old"); }, "Old"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    std::vector<std::string> journal;
    Engine engine;
    setUp(engine, journal);
    engine.scenes().setBuildBudget(std::chrono::microseconds(1));
    ASSERT_TRUE(engine.scenes().loadNow("Old"));
    while (!engine.scenes().building()) engine.fixedFrame();
    engine.fixedFrame();  // one piece built
    c.interrupt(engine);
    EXPECT_FALSE(engine.scenes().building());
    EXPECT_FLOAT_EQ(engine.scenes().buildProgress(), 1.0f);
    const int64_t before = engine.time().frameCount();
    engine.fixedFrame();
    EXPECT_EQ(engine.time().frameCount(), before + 1) << "the frames run again";
    platform::Scene* active = engine.scenes().activeScene();
    if (c.shown) {
      ASSERT_NE(active, nullptr);
      EXPECT_EQ(active->name(), c.shown);
    } else {
      EXPECT_EQ(active, nullptr);
    }
    engine.scenes().unloadAll();
    for (const std::string& line : journal) EXPECT_EQ(line.rfind("new", 0), std::string::npos) << line;
  }
}

// A frame whose starts outlast the budget (a big scene's first) runs them on over the next calls
// and then its rest, within the budget too, and so does the frame of the scene's first physics
// step: the game goes on as if each of those frames had run in one call.
TEST(SceneBuildTest, StartsThatOutlastTheBudgetRunOnInLaterCallsAsInOneFrame) {
  constexpr int kObjects = 100;
  auto setUpMany = [](Engine& engine, std::vector<std::string>& journal) {
    engine.scenes().registerScene("Many", [&journal](Scene& s) {
      auto& off = s.createObject("off");
      off.addComponent<FrameNotes>(journal, "off");
      off.setActive(false);
      for (int i = 0; i < kObjects; ++i) {
        auto& o = s.createObject("o" + std::to_string(i));
        o.addComponent<FrameNotes>(journal, o.name());
        o.addComponent<SlowStart>();
        if (i == kObjects / 2) o.addComponent<TurnsOn>(off);
      }
      s.createObject("stepper").addComponent<StepNotes>(journal);
    });
  };
  std::vector<std::string> atOnceJournal;
  {
    Engine atOnce;
    setUpMany(atOnce, atOnceJournal);
    ASSERT_TRUE(atOnce.scenes().loadNow("Many"));
    for (int i = 0; i < 5; ++i) atOnce.fixedFrame();
  }
  ASSERT_NE(std::find(atOnceJournal.begin(), atOnceJournal.end(), "off start in frame 1"), atOnceJournal.end());

  std::vector<std::string> journal;
  Engine engine;
  setUpMany(engine, journal);
  engine.scenes().setBuildBudget(std::chrono::microseconds(1));  // a few starts a call
  ASSERT_TRUE(engine.scenes().loadNow("Many"));
  std::vector<int> stillCallsInFrame(6, 0);  // by frame count
  for (int frames = 0; frames < 5;) {
    const bool still = engine.standingStill();
    engine.fixedFrame();
    if (!still) {
      ++frames;
      continue;
    }
    ASSERT_LT(++stillCallsInFrame[size_t(std::min<int64_t>(engine.time().frameCount(), 5))], 1000) << "a frame that never ends";
  }
  EXPECT_FALSE(engine.standingStill());
  // Frame 1 (1/60 s) is due no 0.02 s step; frame 2 holds the first.
  EXPECT_GE(stillCallsInFrame[1], 3) << "the starts ran on over more than one call, and the rest of their frame";
  EXPECT_GE(stillCallsInFrame[2], 1) << "the first step is spread over calls too";
  EXPECT_EQ(stillCallsInFrame[3] + stillCallsInFrame[4] + stillCallsInFrame[5], 0) << "later frames run in one call";
  engine.scenes().unloadAll();
  EXPECT_EQ(journal, atOnceJournal);
}
