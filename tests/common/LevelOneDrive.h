#pragma once
#include "platform/input/ScriptedInput.h"

namespace testing_support {

/// The keys of a drive in level 1 from the hero's car where it stands, starting at `at`: W up the
/// street (a touch of A and D to pull out of the parking lane, past the motorcade waiting in
/// it), S to slow for the junction, D to turn right and W along the cross street until
/// `at` + 13 s, some 170 m in all.
inline void driveUpTheStreetAndRightAtTheJunction(platform::ScriptedInput& script, double at) {
  using platform::Key;
  script.pressKey(Key::W, at, 6.8);
  script.pressKey(Key::A, at + 1.0, 0.6);
  script.pressKey(Key::D, at + 1.8, 0.45);
  script.pressKey(Key::S, at + 6.8, 0.8);
  script.pressKey(Key::W, at + 7.6, 5.4);
  script.pressKey(Key::D, at + 7.9, 0.9);
}

}  // namespace testing_support
