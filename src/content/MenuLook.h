#pragma once
#include <functional>
#include <string>

#include "content/UiBuilder.h"

namespace content::menu {

// The menus' colours, the game's look: dark navy panels, a warm gold accent, white text.
inline constexpr platform::Color kBackdrop = platform::rgba32(24, 34, 52);
inline constexpr platform::Color kPanel = platform::rgba32(20, 24, 32, 235);
inline constexpr platform::Color kPanelLight = platform::rgba32(40, 46, 60, 245);
inline constexpr platform::Color kDialog = platform::rgba32(22, 27, 38);
inline constexpr platform::Color kShade = platform::rgba32(6, 8, 14, 170);
inline constexpr platform::Color kAccent = platform::rgba32(232, 176, 48);
inline constexpr platform::Color kGold = platform::rgba32(255, 210, 90);
inline constexpr platform::Color kSoft = platform::rgba32(200, 208, 222);
inline constexpr platform::Color kWhite = platform::rgba32(255, 255, 255);
inline constexpr platform::Color kGo = platform::rgba32(62, 160, 92);
inline constexpr platform::Color kStopRed = platform::rgba32(196, 64, 56);
inline constexpr platform::Color kNeutral = platform::rgba32(70, 96, 150);
inline constexpr platform::Color kOff = platform::rgba32(96, 102, 116);

/// A dialog: a shade over the whole screen (which keeps presses from what lies under it) with a
/// panel of `size` in the middle and a gold title at its top. Inactive until opened. Returns the
/// panel; the shade is its parent.
platform::GameObject& dialog(platform::Scene& scene, const std::string& name, platform::GameObject& parent,
                             glm::vec2 size, const std::string& title);
/// A text block in a dialog, under its title.
platform::Text& dialogText(platform::Scene& scene, const std::string& name, platform::GameObject& panel,
                           const std::string& text, float y = 20.0f);
/// A frame of four thin edges around its element, letting presses through (hover and focus marks).
platform::GameObject& outline(platform::Scene& scene, const std::string& name, platform::GameObject& parent,
                              const ui::Place& place, platform::Color color, float thickness);
/// A pill with "$" and the cash text; returns the text.
platform::Text& cashDisplay(platform::Scene& scene, const std::string& name, platform::GameObject& parent,
                            const ui::Place& place);
/// A padlock centred at `at` in its parent, about 46 x 60 units times `scale`; `hole` is the
/// colour seen through its ring. It lets presses through.
void padlock(platform::Scene& scene, const std::string& name, platform::GameObject& parent, glm::vec2 at,
             float scale, platform::Color color, platform::Color hole);
/// A band across the whole width of `parent`, `height` units tall, its centre `y` units from
/// the parent's bottom (anchor 0) or top (anchor 1). It stretches, so it does not grow with the
/// player's text size; what it holds grows about its own anchors.
platform::GameObject& band(platform::Scene& scene, const std::string& name, platform::GameObject& parent,
                           float anchorY, float y, float height, platform::Color color = {0, 0, 0, 0});

/// A screen's top bar: the back button at the left, the title in the middle, the cash at the right.
struct TopBar {
  platform::GameObject* bar = nullptr;
  platform::Text* title = nullptr;
  platform::Text* cash = nullptr;
};
/// Objects are named `prefix` + "TopBar", "Title", "BackButton", "Cash".
TopBar topBar(platform::Scene& scene, const std::string& prefix, platform::GameObject& panel, const std::string& title,
              std::function<void()> onBack, platform::Color color = {0, 0, 0, 0});

}  // namespace content::menu
