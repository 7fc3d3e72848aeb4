/*
 * Plays a level with seeded random input while recording it, then replays the saved file in a
 * second session and compares the state hashes of the two runs. playAndRecord writes the recording
 * and returns the hashes played, and replay reads that file back, so the recording must be saved
 * before a replay starts. Both begin with levelOptions, because class-level state would otherwise
 * carry over from the run before. The last two tests alter the recording or hand over a file that
 * is none.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "app/GameSession.h"
#include "platform/input/InputRecording.h"
#include "platform/kits/ControlHub.h"
#include "platform/storage/RegularFile.h"
#include "platform/visual/NothingDraws.h"
#include "state/GameConstants.h"
#include "state/SceneNames.h"

namespace {

using platform::Key;

// A hash comes every 60 frames, so 240 frames give 240 / 60 = 4 of them, the size the tests
// assert.
constexpr int kFrames = 240;  // four hashes

// Gives a path in a folder of the running test's own, creating the folder if needed. It must be
// called from within a test, since current_test_info() is null outside one.
std::filesystem::path scratch(const std::string& name) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string test = std::string(info->test_suite_name()) + "-" + info->name();
  // Names of parameterized tests hold slashes, as in LevelsAndSeeds/ReplayTest, which would
  // otherwise split the folder into nested ones.
  for (char& c : test)
    if (c == '/') c = '-';
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("replay-" + test);
  std::filesystem::create_directories(dir);
  return dir / name;
}

// Each run in a process of its own state, as the program has it.
app::Options levelOptions(int level) {
  GameConstants::ResetForTests();
  platform::ControlHub::resetDriving();
  app::Options o;
  o.headless = true;
  o.scene = kGamePlayScene;
  o.level = level;
  o.hash = true;
  o.dataDir = scratch("data").string();
  return o;
}

// A player with a random hand: the objective confirmed at a random moment, then keys held and
// let go and the stick pushed about, fed between frames as the window feeds them. `unseen`: as
// the headless program runs it, its figures told that nothing draws them.
std::vector<uint64_t> playAndRecord(int level, uint32_t seed, const std::string& file, bool unseen = false) {
  std::mt19937 random(seed);
  app::Options o = levelOptions(level);
  o.record = file;
  // The press falls on frame 10 to 49, so 0.17 to 0.82 seconds in, which leaves over three of the
  // four seconds for play.
  o.presses.push_back({"OkObjectiveButton", double(10 + random() % 40) / 60.0});
  // Declared before the session so that it is destroyed after it, as the engine is handed this
  // object when unseen is set.
  platform::NothingDraws unseenFigures;
  app::GameSession session(o, std::make_unique<platform::MemoryPreferencesBackend>());
  if (unseen) session.engine().addSystem(unseenFigures);
  EXPECT_TRUE(session.start());
  const Key keys[] = {Key::W, Key::A, Key::S, Key::D, Key::F, Key::Space, Key::Up, Key::Left};
  for (int f = 0; f < kFrames; ++f) {
    platform::Input& input = session.engine().input();
    if (random() % 8 == 0) input.setKey(keys[random() % 8], random() % 2 == 0);
    if (random() % 20 == 0)
      input.setGamepadAxis(random() % 2 ? platform::GamepadAxis::LeftX : platform::GamepadAxis::LeftY,
                           float(int(random() % 201) - 100) / 100.0f);
    session.fixedFrame();
  }
  EXPECT_EQ(session.saveRecording(), "");
  return session.hashes();
}

// Runs a recording to its end and returns the hashes. The level set by levelOptions is overwritten
// with 0, so the file alone decides what is played.
std::vector<uint64_t> replay(int level, const std::string& file) {
  app::Options o = levelOptions(level);
  o.scene.clear();  // from the file
  o.level = 0;
  o.replay = file;
  app::GameSession session(o, std::make_unique<platform::MemoryPreferencesBackend>());
  EXPECT_TRUE(session.start());
  EXPECT_NE(session.replay(), nullptr);
  while (session.replay() && !session.replay()->done()) session.fixedFrame();
  return session.hashes();
}

class ReplayTest : public ::testing::TestWithParam<std::tuple<int, uint32_t>> {};

}  // namespace

TEST_P(ReplayTest, AReplayOfARecordedRunGivesItsHashes) {
  const auto [level, seed] = GetParam();
  const std::string file = scratch("run.txt").string();
  const std::vector<uint64_t> played = playAndRecord(level, seed, file);
  // Asserted, not expected, because front() and back() below need a vector that isn't empty.
  ASSERT_EQ(played.size(), size_t(kFrames / 60));
  EXPECT_NE(played.front(), played.back()) << "the countdown at least has moved";
  EXPECT_EQ(replay(level, file), played);
  EXPECT_EQ(replay(level, file), played) << "and again";
}

// Range leaves out its end, so levels 1 to 10 with two seeds each make 20 tests.
INSTANTIATE_TEST_SUITE_P(LevelsAndSeeds, ReplayTest,
                         ::testing::Combine(::testing::Range(1, 11), ::testing::Values(1u, 77u)));

// Figures that note no walking (nothing draws them) change nothing of the game: a headless run
// replayed as a drawn program runs it gives the same hashes.
TEST(ReplayChangeTest, ARunWithItsFiguresUnseenPlaysTheSameGame) {
  for (const int level : {1, 6}) {
    SCOPED_TRACE(level);
    const std::string file = scratch("unseen.txt").string();
    const std::vector<uint64_t> played = playAndRecord(level, 31, file, true);
    ASSERT_EQ(played.size(), size_t(kFrames / 60));
    EXPECT_EQ(replay(level, file), played);
  }
}

TEST(ReplayChangeTest, AnotherInputGivesOtherHashes) {
  const std::string file = scratch("run.txt").string();
  const std::vector<uint64_t> played = playAndRecord(1, 5, file);
  std::string text, error;
  ASSERT_EQ(platform::readRegularFile(file, text), 0);
  platform::InputRecording recording = platform::InputRecording::parse(text, error);
  ASSERT_EQ(error, "");
  // Only the button presses go. The keys, the stick and the length of the run stay, so the replay
  // still gives as many hashes as the run played.
  std::erase_if(recording.events, [](const platform::InputEvent& e) { return e.kind == platform::InputEvent::Kind::Press; });
  const std::string changed = scratch("changed.txt").string();
  ASSERT_EQ(platform::replaceFile(changed, recording.toText()), 0);
  const std::vector<uint64_t> other = replay(1, changed);
  ASSERT_EQ(other.size(), played.size());
  EXPECT_NE(other.back(), played.back()) << "without the OK the countdown never starts";
}

TEST(ReplayChangeTest, AFileThatIsNoRecordingStopsTheRunWithItsReason) {
  const std::string file = scratch("bad.txt").string();
  ASSERT_EQ(platform::replaceFile(file, "motorcade-input 9\nframes 3\n"), 0);
  app::Options o = levelOptions(1);
  o.replay = file;
  app::GameSession session(o, std::make_unique<platform::MemoryPreferencesBackend>());
  // Attached before start(), which is where the refusal is logged.
  platform::LogCapture logs(session.engine().log());
  EXPECT_FALSE(session.start());
  EXPECT_TRUE(logs.contains("The replay " + file + " is not one: line 1: version 9 is not one this game reads (1)"));
}
