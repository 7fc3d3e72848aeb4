#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class Engine;
class GameObject;
class Button;
class Canvas;
class Image;
class Text;
class Input;

/// One element of the UI as it is drawn, back to front.
struct UiElement {
  GameObject* object = nullptr;
  UiRect rect;               ///< screen pixels from the bottom-left
  float unit = 1.0f;         ///< pixels per reference unit here (font sizes, outlines)
  const Image* image = nullptr;   ///< enabled components only
  const Text* text = nullptr;
  const Button* button = nullptr;
};

/// Lays the canvases out on the screen, finds what a point hits and turns presses into clicks.
/// Canvases are drawn in sort order (ties: persistent scene first, then creation order), each
/// tree depth first, children after their parent; inactive objects and what lies under them
/// are skipped. Pointer presses come from the engine's input: a press and release over the
/// same clickable button clicks it. Add it to the engine as a system.
class UiSystem : public EngineSystem {
 public:
  explicit UiSystem(Engine& engine) : engine_(engine) { pressed_.reserve(kPointersKept); }

  /// Every drawn element of the live scenes, back to front. Kept in the system's own buffer,
  /// valid until the next call (copy it to walk it while clicking).
  const std::vector<UiElement>& layout() const;
  /// The clickable button that a press at this point reaches: the topmost element that catches
  /// clicks there, when it (or an object above it) is a clickable button. An image over a
  /// button keeps the press from it.
  Button* hitTest(glm::vec2 screenPoint) const;
  /// Clicks what hitTest finds; false when nothing was clicked.
  bool clickAt(glm::vec2 screenPoint);
  /// Clicks the first button of that object name that is active (for tests and scripted runs);
  /// a missing, inactive or non-interactable button is logged and not clicked.
  bool click(std::string_view objectName);
  /// The centre of the named object's rectangle on the screen, if it is shown.
  std::optional<glm::vec2> centerOf(std::string_view objectName) const;
  /// True while a pointer that went down on this button is held.
  bool isPressed(const Button& button) const;

  void beginFrame(Engine&) override;

 private:
  // Scratch of layout(), kept so that a frame's layout allocates nothing.
  mutable std::vector<std::pair<int, GameObject*>> roots_;
  /// The root canvases of the live scenes in scene then creation order, found by a walk of
  /// every object and kept until the engine's structure version changes.
  struct RootCanvas {
    const Canvas* canvas;
    GameObject* object;
  };
  void findRootCanvases() const;
  mutable std::vector<RootCanvas> rootCanvases_;
  mutable uint64_t rootsVersion_ = 0;  // the engine's structure version they were found at
  mutable std::vector<UiElement> elements_;
  std::vector<UiElement> hotkeyElements_;  // clickHotkeys' copy of the layout, kept likewise
  void clickHotkeys(const Input& input);

  Engine& engine_;
  static constexpr size_t kPointersKept = 16;  // presses held at once with room kept
  struct PointerPress {
    int pointer;
    const Button* button;  // the button it went down on
  };
  std::vector<PointerPress> pressed_;
};

}  // namespace platform
