#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"

namespace testing_support {

/// One press through the engine's input, fed between frames as the window and the page feed
/// theirs: what goes down, what happens each frame it is held, what lets go.
struct Press {
  std::string what;
  std::function<void()> down, held, up;
};

/// A key pressed and released.
inline Press keyPress(platform::Input& input, platform::Key key) {
  return {"key " + std::to_string(int(key)), [&input, key] { input.setKey(key, true); }, {},
          [&input, key] { input.setKey(key, false); }};
}

/// Each key pressed and released in turn.
inline std::vector<Press> keyPresses(platform::Input& input, std::initializer_list<platform::Key> keys) {
  std::vector<Press> out;
  for (platform::Key key : keys) out.push_back(keyPress(input, key));
  return out;
}

/// A finger (or the mouse, id 0) down at `at`, sliding by `slide` pixels a frame, then lifted.
inline Press pointerSlide(platform::Input& input, int id, glm::vec2 at, glm::vec2 slide) {
  auto place = std::make_shared<glm::vec2>(at);
  return {"pointer at " + std::to_string(int(at.x)) + "," + std::to_string(int(at.y)),
          [&input, id, place, at] {
            *place = at;
            input.pointerDown(id, at);
          },
          [&input, id, place, slide] {
            *place += slide;
            input.pointerMove(id, *place);
          },
          [&input, id, place] { input.pointerUp(id, *place); }};
}

/// A finger down on the named control where it is shown this frame, held still, then lifted.
inline Press tapOn(platform::Input& input, const platform::UiSystem& ui, int id, std::string name) {
  auto place = std::make_shared<glm::vec2>(0.0f);
  return {name,
          [&input, &ui, id, place, name] {
            *place = ui.centerOf(name).value_or(glm::vec2(-1.0f));
            input.pointerDown(id, *place);
          },
          {}, [&input, id, place] { input.pointerUp(id, *place); }};
}

/// Which child of `parent` is shown (the last active one; -1 when none), as a figure to watch:
/// the page of a set of pages.
inline std::function<float()> shownChildOf(const platform::GameObject& parent) {
  return [&parent] {
    float shown = -1;
    for (size_t i = 0; i < parent.children().size(); ++i)
      if (parent.children()[i]->activeSelf()) shown = float(i);
    return shown;
  };
}

/// Steps `frames` frames through the presses in turn, over and over: each one goes down, is held
/// for half of `framesEach` and is let go for the other half.
template <class Frame>
void pressInTurn(const std::vector<Press>& presses, int frames, int framesEach, Frame&& frame) {
  for (int f = 0; f < frames; ++f) {
    const Press& p = presses[size_t(f / framesEach) % presses.size()];
    const int phase = f % framesEach;
    if (phase == 0) p.down();
    else if (phase == framesEach / 2) p.up();
    else if (phase < framesEach / 2 && p.held) p.held();
    frame();
  }
}

/// What a test presses, and a figure of the game that the presses change.
struct PressScenario {
  std::vector<Press> presses;
  std::function<float()> observed;  // read after every frame
};

/// pressInTurn, counting the frames after which the scenario's figure had changed.
template <class Frame>
int pressInTurnWatching(const PressScenario& scenario, int frames, int framesEach, Frame&& frame) {
  int changes = 0;
  float last = scenario.observed();
  pressInTurn(scenario.presses, frames, framesEach, [&] {
    frame();
    const float now = scenario.observed();
    changes += now != last;
    last = now;
  });
  return changes;
}

}  // namespace testing_support
