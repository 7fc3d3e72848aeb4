/*
 * Checks that input recorded in one engine and replayed in another gives the game the same view of
 * it, frame for frame, and that the recording's text form loses nothing and rejects faulty lines
 * with a precise message. The main test runs a table of feeds: recordRun plays a feed with a
 * recorder ahead of a reader, the recording goes through its text, and replayRun puts a replay in
 * the recorder's place. The reader's strings from both runs must be equal. The remaining tests
 * build recordings or text by hand to reach the format's edges.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputRecording.h"
#include "platform/input/InputReplay.h"

using platform::Engine;
using platform::Input;
using platform::InputEvent;
using platform::InputRecording;
using platform::Key;

namespace {

// What the game can read of one frame's input.
std::string seen(const Input& in) {
  // Keys come out as their number with h, p and r for held, pressed and released, so a tap too
  // short to be held still leaves a trace. Floats pass through std::to_string, which keeps six
  // decimals, so smaller differences do not show here.
  std::string out;
  for (int k = 0; k <= int(Key::F12); ++k) {
    const Key key = Key(k);
    if (in.keyHeld(key) || in.keyPressed(key) || in.keyReleased(key))
      out += std::to_string(k) + (in.keyHeld(key) ? "h" : "") + (in.keyPressed(key) ? "p" : "") +
             (in.keyReleased(key) ? "r" : "") + " ";
  }
  for (const char* axis : {"Horizontal", "Vertical", "Mouse X"}) out += std::to_string(in.axis(axis)) + " ";
  for (const auto& p : in.pointerEvents())
    out += "ptr" + std::to_string(int(p.kind)) + "/" + std::to_string(p.id) + "@" + std::to_string(p.position.x) + "," +
           std::to_string(p.position.y) + " ";
  return out;
}

// Reads the input each frame, after the recorder or the replay, as the game's readers do.
struct Reader : platform::EngineSystem {
  // One string a frame, so comparing two runs also compares how many frames they lasted.
  std::vector<std::string> frames;
  void beginFrame(Engine& e) override { frames.push_back(seen(e.input())); }
};

// Feeds an engine's input between frames (as the window does) or per frame; frame n gets feed(n).
using Feed = std::function<void(Input&, int frame)>;

struct Case {
  const char* title;
  Feed setup;  // before the first frame: the player's remap, latches, touch mode
  Feed feed;
};

const Case kCases[] = {
    {"a key held for a while", nullptr,
     [](Input& in, int f) {
       if (f == 2) in.setKey(Key::W, true);
       if (f == 9) in.setKey(Key::W, false);
     }},
    {"down and up within a frame, then up and down", nullptr,
     [](Input& in, int f) {
       // The key is up before and after, so a recorder that compared the held state between frames
       // would miss this press.
       if (f == 1) in.setKey(Key::F, true), in.setKey(Key::F, false);
       if (f == 3) in.setKey(Key::D, true);
       // Held before and after, with a release and a new press between; the next frame makes three
       // changes and ends with the key up.
       if (f == 5) in.setKey(Key::D, false), in.setKey(Key::D, true);
       if (f == 6) in.setKey(Key::D, false), in.setKey(Key::D, true), in.setKey(Key::D, false);
     }},
    {"remapped and latched keys come back as the game saw them",
     [](Input& in, int) {
       // F is on both sides of the map, so a replay that sent recorded keys through the remap
       // again would show the game a different key.
       in.setKeyRemap({{Key::Q, Key::F}, {Key::F, Key::G}, {Key::E, std::nullopt}});
       in.setLatched(Key::Space, true);
     },
     [](Input& in, int f) {
       if (f == 1) in.setKey(Key::Q, true), in.setKey(Key::E, true);
       if (f == 2) in.setKey(Key::Q, false), in.setKey(Key::Space, true);
       // With the latch this release leaves Space held; the press in frame 7 is what lets it go.
       if (f == 3) in.setKey(Key::Space, false);
       if (f == 7) in.setKey(Key::Space, true);
     }},
    {"axis sources come and go", nullptr,
     [](Input& in, int f) {
       if (f == 1) in.setAxisSource("Horizontal", "script", 0.25f), in.setAxisSource("Vertical", "gamepad", -0.7f);
       // A third has no short decimal form, so the text must carry enough digits to bring the same
       // float back.
       if (f == 4) in.setAxisSource("Horizontal", "script", -1.0f / 3.0f);
       if (f == 6) in.clearAxisSources();
       if (f == 8) in.setGamepadAxis(platform::GamepadAxis::RightX, 0.9f);
     }},
    {"the touch stick and a free drag",
     [](Input& in, int) {
       in.setControlMode(Input::kControlTouch);
       in.layoutTouchControls(1280, 720);
     },
     [](Input& in, int f) {
       // Finger 3 takes the stick in the lower left while finger 0 drags freely at x 900; the
       // fractions in the next frame check that positions are not rounded.
       if (f == 1) in.pointerDown(3, {100, 100}), in.pointerDown(0, {900, 400});
       if (f == 2) in.pointerMove(3, {160.5f, 140}), in.pointerMove(0, {950.25f, 410});
       if (f == 5) in.pointerUp(3, {170, 150}), in.pointerUp(0, {960, 420});
     }},
};

constexpr int kFrames = 12;

std::vector<std::string> recordRun(const Case& c, InputRecording& out) {
  Engine engine;
  platform::InputRecorder recorder;
  Reader reader;
  engine.addSystem(recorder);
  engine.addSystem(reader);
  // Calling an empty std::function throws, and several cases have no setup.
  if (c.setup) c.setup(engine.input(), 0);
  for (int f = 0; f < kFrames; ++f) {
    c.feed(engine.input(), f);
    engine.fixedFrame();
  }
  out = recorder.recording();
  return reader.frames;
}

std::vector<std::string> replayRun(const Case& c, const InputRecording& recording) {
  Engine engine;
  platform::InputReplay replay(recording, nullptr);
  Reader reader;
  engine.addSystem(replay);
  engine.addSystem(reader);
  if (c.setup) c.setup(engine.input(), 0);  // the replay must not be fooled by the player's own keys
  while (!replay.done()) engine.fixedFrame();
  return reader.frames;
}

}  // namespace

TEST(InputRecordingTest, AReplayShowsTheGameTheSameInputFrameForFrame) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.title);
    InputRecording recorded;
    const std::vector<std::string> original = recordRun(c, recorded);
    ASSERT_EQ(recorded.frames, kFrames);
    ASSERT_FALSE(recorded.events.empty());
    // Through the file's text, as a replay reads it.
    std::string error;
    const InputRecording read = InputRecording::parse(recorded.toText(), error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(read.toText(), recorded.toText());
    EXPECT_EQ(replayRun(c, read), original);
  }
}

TEST(InputRecordingTest, PressesByNameReplayInTheirFrameAfterTheFramesInput) {
  Engine engine;
  platform::InputRecorder recorder;
  engine.addSystem(recorder);
  // An empty frame 0 puts the press in frame 1, so a replay that ignored frame numbers would fire
  // it too soon.
  engine.fixedFrame();
  engine.input().setKey(Key::W, true);
  recorder.notePress("OkButton");  // pressed by a script in frame 1, before its input is read
  engine.fixedFrame();
  engine.fixedFrame();

  std::vector<std::string> presses;
  Engine again;
  platform::InputReplay replay(recorder.recording(), [&](const std::string& b) {
    presses.push_back(b + "@" + std::to_string(again.time().unscaledTime()) + (again.input().keyHeld(Key::W) ? "+W" : ""));
  });
  again.addSystem(replay);
  while (!replay.done()) again.fixedFrame();
  // Frame 1 is the second frame, hence 2/60 s, and +W shows that the handler ran after W, fed for
  // the same frame, was already held.
  EXPECT_EQ(presses, std::vector<std::string>{"OkButton@" + std::to_string(2.0 / 60.0) + "+W"});
}

TEST(InputRecordingTest, SettingsAndEveryEventKindSurviveTheText) {
  InputRecording r;
  r.setSetting("scene", "GamePlay");
  r.setSetting("ads", "fill_rate=0.5,seed=7");
  r.setSetting("scene", "MainMenu");  // set again: replaced, not repeated
  r.frames = 100;
  auto add = [&](InputEvent e) { r.events.push_back(std::move(e)); };
  add({.frame = 0, .kind = InputEvent::Kind::KeyDown, .key = Key::F12});
  // The axis name contains a space, which the text can hold because the name is the last thing on
  // its line.
  add({.frame = 0, .kind = InputEvent::Kind::Axis, .axis = "Mouse X", .source = "gamepad", .value = -0.123456789f});
  add({.frame = 7, .kind = InputEvent::Kind::Pointer,
       .pointer = {platform::PointerEvent::Kind::Move, 12, {1279.75f, 0.1f}}});
  add({.frame = 99, .kind = InputEvent::Kind::Press, .button = "NextButton"});
  add({.frame = 99, .kind = InputEvent::Kind::KeyUp, .key = Key::Num0});

  std::string error;
  const std::string text = r.toText();
  const InputRecording back = InputRecording::parse(text, error);
  ASSERT_EQ(error, "") << text;
  EXPECT_EQ(back.setting("scene"), "MainMenu");
  EXPECT_EQ(back.setting("ads"), "fill_rate=0.5,seed=7");
  EXPECT_EQ(back.setting("level", "none"), "none");
  ASSERT_EQ(back.events.size(), r.events.size());
  // Compared exactly: a float needs up to nine significant digits to survive a trip through
  // decimal text.
  EXPECT_EQ(back.events[1].value, r.events[1].value) << "floats come back to the bit";
  EXPECT_EQ(back.events[2].pointer.position, r.events[2].pointer.position);
  EXPECT_EQ(back.events[2].pointer.id, 12);
  EXPECT_EQ(back.toText(), text);
}

TEST(InputRecordingTest, AFaultyFileNamesItsLineAndWhatWasExpected) {
  const std::string head = "motorcade-input 1\nframes 10\n";
  // Among the cases, nan needs its own row: it compares false with both bounds, so a test for
  // values below -1 or above 1 would let it through.
  const struct {
    std::string text, error;
  } cases[] = {
      {"", "line 0: empty; expected \"motorcade-input 1\""},
      {"motorcade-replay 1\nframes 1\n", "line 1: expected \"motorcade-input 1\""},
      {"motorcade-input 2\nframes 1\n", "line 1: version 2 is not one this game reads (1)"},
      {"motorcade-input 1\nlevel 3\n", "line 2: no \"frames\" line"},
      {"motorcade-input 1\n0 down W\n", "line 2: \"frames\" must come before the events"},
      {head + "level 3\n", "line 3: settings come before \"frames\""},
      {"motorcade-input 1\nframes -1\n", "line 2: \"frames\" takes a count of frames"},
      {head + "10 down W\n", "line 3: an event starts with a frame from 0 to 9"},
      {head + "5 down W\n4 up W\n", "line 4: events go in frame order"},
      {head + "1 jump\n", "line 3: unknown event \"jump\" (down, up, axis, pointer or press)"},
      {head + "1 down Wheel\n", "line 3: \"down\" takes one key name"},
      {head + "1 up\n", "line 3: \"up\" takes one key name"},
      {head + "1 axis script 1.5 Horizontal\n", "line 3: \"axis\" takes a source, a value from -1 to 1 and an axis"},
      {head + "1 axis script nan Horizontal\n", "line 3: \"axis\" takes a source, a value from -1 to 1 and an axis"},
      {head + "1 axis script 0.5\n", "line 3: \"axis\" takes a source, a value from -1 to 1 and an axis"},
      {head + "1 pointer press 0 1 2\n", "line 3: \"pointer\" takes down, move or up, an id and a position x y"},
      {head + "1 pointer down -1 1 2\n", "line 3: \"pointer\" takes down, move or up, an id and a position x y"},
      {head + "1 press\n", "line 3: \"press\" takes one button name"},
  };
  for (const auto& c : cases) {
    std::string error;
    const InputRecording r = InputRecording::parse(c.text, error);
    EXPECT_EQ(error, c.error) << c.text;
    // This also covers the out-of-order case, where the first event was valid: nothing read before
    // the fault is handed back.
    EXPECT_TRUE(r.events.empty() && r.frames == 0) << "a faulty file plays nothing";
  }
}

// A file written by hand or moved between systems reads the same whatever its blanks: runs of
// spaces and tabs between words, blank lines, CRLF line ends, no newline at the end.
TEST(InputRecordingTest, BlanksAndLineEndsDoNotChangeWhatAFileHolds) {
  const std::string plain = "motorcade-input 1\nlevel 3\nframes 10\n0 down W\n4 axis script 0.5 Mouse X\n9 press OkButton\n";
  // The variants change blanks between words and at line ends but keep the single space inside
  // Mouse X, which is part of the axis name.
  const std::string cases[] = {
      plain,
      "motorcade-input 1\nlevel 3\nframes 10\n0 down W\n4 axis script 0.5 Mouse X\n9 press OkButton",
      "motorcade-input 1\r\nlevel 3\r\nframes 10\r\n0 down W\r\n4 axis script 0.5 Mouse X\r\n9 press OkButton\r\n",
      "motorcade-input\t1\n\nlevel   3\n\n\nframes 10\n  0\tdown  W \n4 axis script\t0.5 Mouse X\n\t9 press\vOkButton\f\n",
  };
  std::string error;
  const InputRecording expected = InputRecording::parse(plain, error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(expected.events.size(), 3u);
  EXPECT_EQ(expected.events[1].axis, "Mouse X");
  for (const std::string& text : cases) {
    const InputRecording r = InputRecording::parse(text, error);
    EXPECT_EQ(error, "") << text;
    EXPECT_EQ(r.toText(), expected.toText()) << text;
  }
  // A line's number counts the blank lines before it.
  InputRecording::parse("motorcade-input 1\n\nframes 2\n\n2 down W\n", error);
  EXPECT_EQ(error, "line 5: an event starts with a frame from 0 to 1");
}
