#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/Input.h"

namespace platform {

/// One thing the player did in one fixed frame, as the game saw it once the frame's input was
/// published: a key going down or up (after the player's remap and latches), a virtual axis
/// source taking a value, a pointer event, or a button pressed by name.
struct InputEvent {
  enum class Kind { KeyDown, KeyUp, Axis, Pointer, Press };
  int64_t frame = 0;  ///< fixed frames since the run began, the first being 0
  Kind kind = Kind::KeyDown;
  Key key = Key::A;             ///< KeyDown, KeyUp
  std::string axis{}, source{};  ///< Axis: e.g. "Horizontal", "gamepad"
  float value = 0.0f;           ///< Axis: -1..1
  PointerEvent pointer{PointerEvent::Kind::Down, 0, glm::vec2(0.0f)};  ///< Pointer
  std::string button{};         ///< Press: the button's name
};

/// A run's input, frame by frame, and the few settings needed to start the run again.
///
/// The file is text, one item a line:
///
///     motorcade-input 1                 the format and its version
///     level 3                           settings: a name and the rest of the line
///     frames 1800                       how many fixed frames the run lasted
///     12 down W                         frame, then: down KEY | up KEY
///     12 axis script 0.5 Mouse X        | axis SOURCE VALUE AXIS (the axis: the rest of the line)
///     30 pointer down 0 640 360         | pointer down|move|up ID X Y (pixels from the bottom-left)
///     40 press OkObjectiveButton        | press BUTTON
///
/// Events come in frame order and, within a frame, in the order they happened. Other names may
/// not hold spaces; numbers round-trip exactly (nine significant digits).
struct InputRecording {
  static constexpr int kVersion = 1;
  static constexpr const char* kMagic = "motorcade-input";

  std::vector<std::pair<std::string, std::string>> settings;  ///< in file order
  int64_t frames = 0;
  std::vector<InputEvent> events;

  /// The value of a setting, or `fallback` when the file has none.
  std::string setting(const std::string& name, const std::string& fallback = "") const;
  void setSetting(const std::string& name, const std::string& value);

  std::string toText() const;
  /// Reads a recording; on a fault `error` names the line and what was expected.
  static InputRecording parse(const std::string& text, std::string& error);
};

}  // namespace platform
