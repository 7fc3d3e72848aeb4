#pragma once
#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace content::ui {

/// Where an element sits in its parent: both anchors at `anchor` (fractions of the parent,
/// 0,0 bottom-left), offset by `position` and sized `size`, in reference units.
struct Place {
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 position{0.0f};
  glm::vec2 size{100.0f, 100.0f};
};

/// Stretches over the whole parent.
inline constexpr Place kFill{{0.5f, 0.5f}, {0.0f, 0.0f}, {-1.0f, -1.0f}};

/// A root canvas, laid out for the canvas's default reference resolution of 1280 x 720.
platform::Canvas& canvas(platform::Scene& scene, const std::string& name, int sortOrder);
/// An element with a rect transform and nothing drawn.
platform::GameObject& element(platform::Scene& scene, const std::string& name, platform::GameObject& parent,
                              const Place& place);
platform::Image& image(platform::Scene& scene, const std::string& name, platform::GameObject& parent,
                       const Place& place, platform::Color color, const std::string& sprite = {});
platform::Text& label(platform::Scene& scene, const std::string& name, platform::GameObject& parent,
                      const Place& place, const std::string& text, float fontSize,
                      platform::Color color = {1, 1, 1, 1});
/// A panel-coloured button with a centred caption, calling `onClick`.
platform::Button& button(platform::Scene& scene, const std::string& name, platform::GameObject& parent,
                         const Place& place, const std::string& caption, platform::Color color,
                         std::function<void()> onClick);

}  // namespace content::ui
