/*
 * Composes the menus' shared widgets from the basic ui elements: dialogs, frames, the cash pill,
 * the padlock, bands and the top bar, which is itself made from a band and a cash pill. Child
 * objects take their names from the name or prefix passed in. Where a piece has to follow its
 * parent's size, the code first places it normally and then overwrites its anchors.
 */
#include "content/MenuLook.h"

namespace content::menu {

platform::GameObject& dialog(platform::Scene& scene, const std::string& name, platform::GameObject& parent,
                             glm::vec2 size, const std::string& title) {
  auto& shade = ui::image(scene, name, parent, ui::kFill, kShade).gameObject();
  auto& panel = ui::image(scene, name + "Panel", shade, {{0.5f, 0.5f}, {0, 0}, size}, kDialog).gameObject();
  ui::image(scene, name + "Stripe", panel, {{0.5f, 1.0f}, {0, -8}, {size.x - 40, 4}}, kAccent);
  auto& heading = ui::label(scene, name + "Title", panel, {{0.5f, 1.0f}, {0, -48}, {size.x - 60, 56}}, title, 40, kGold);
  heading.bold = true;
  // The shade is the root of the dialog, so its active flag opens and closes the whole; a caller
  // holding the returned panel reaches it through parent().
  shade.setActive(false);
  return panel;
}

platform::Text& dialogText(platform::Scene& scene, const std::string& name, platform::GameObject& panel,
                           const std::string& text, float y) {
  // Reads the panel's sizeDelta as its width, which holds for panels of fixed size like those from
  // dialog() but not for stretched ones. A 640-unit panel gives 570, a margin of 35 on each side.
  const float width = panel.getComponent<platform::RectTransform>()->sizeDelta.x - 70.0f;
  return ui::label(scene, name, panel, {{0.5f, 0.5f}, {0, y}, {width, 110}}, text, 30, kSoft);
}

platform::GameObject& outline(platform::Scene& scene, const std::string& name, platform::GameObject& parent,
                              const ui::Place& place, platform::Color color, float thickness) {
  auto& frame = ui::element(scene, name, parent, place);
  // Anchors that differ along an axis stretch the edge with the frame, and equal ones pin it
  // there, where sizeDelta is then its full thickness. With the pivot in the middle, an edge 5
  // units thick lies 2.5 inside the frame and 2.5 outside.
  auto edge = [&](const char* side, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 size) {
    auto& img = ui::image(scene, name + side, frame, ui::kFill, color);
    img.raycastTarget = false;
    auto* rect = img.gameObject().getComponent<platform::RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->sizeDelta = size;
    rect->pivot = {0.5f, 0.5f};
  };
  edge("Top", {0, 1}, {1, 1}, {0, thickness});
  edge("Bottom", {0, 0}, {1, 0}, {0, thickness});
  edge("Left", {0, 0}, {0, 1}, {thickness, 0});
  edge("Right", {1, 0}, {1, 1}, {thickness, 0});
  return frame;
}

platform::Text& cashDisplay(platform::Scene& scene, const std::string& name, platform::GameObject& parent,
                            const ui::Place& place) {
  auto& pill = ui::image(scene, name, parent, place, kPanelLight).gameObject();
  // The layout follows from the height. For a pill of 240 x 62 the coin is 50 wide and spans 10 to
  // 60, and the text is 162 wide and spans 70 to 232, so the two do not overlap.
  const float h = place.size.y;
  auto& coin = ui::image(scene, name + "Coin", pill, {{0.0f, 0.5f}, {h * 0.5f + 4, 0}, {h - 12, h - 12}}, kAccent,
                         "circle");
  ui::label(scene, name + "Sign", coin.gameObject(), ui::kFill, "$", h * 0.5f, platform::rgba32(60, 40, 10)).bold = true;
  auto& text = ui::label(scene, name + "Text", pill, {{0.5f, 0.5f}, {h * 0.5f, 0}, {place.size.x - h - 16, h}}, "0",
                         h * 0.42f, kGold);
  text.bold = true;
  return text;
}

void padlock(platform::Scene& scene, const std::string& name, platform::GameObject& parent, glm::vec2 at,
             float scale, platform::Color color, platform::Color hole) {
  auto part = [&](const char* what, glm::vec2 offset, glm::vec2 size, platform::Color c, const char* sprite) {
    ui::image(scene, name + what, parent, {{0.5f, 0.5f}, at + offset * scale, size * scale}, c, sprite).raycastTarget =
        false;
  };
  // The order matters: the hole is painted over the shackle, not cut out, and the body then covers
  // the lower edge of both. Before scaling, the body spans -30 to 4 and the shackle -4 to 30.
  part("Shackle", {0, 13}, {34, 34}, color, "circle");
  part("Hole", {0, 13}, {20, 20}, hole, "circle");
  part("Body", {0, -13}, {46, 34}, color, "");
}

platform::GameObject& band(platform::Scene& scene, const std::string& name, platform::GameObject& parent,
                           float anchorY, float y, float height, platform::Color color) {
  auto& img = ui::image(scene, name, parent, {{0.5f, anchorY}, {0, y}, {10, height}}, color);
  // A fully transparent band, the default, lets presses through to what lies under it.
  img.raycastTarget = color.a > 0.0f;
  auto* rect = img.gameObject().getComponent<platform::RectTransform>();
  rect->anchorMin = {0.0f, anchorY};
  rect->anchorMax = {1.0f, anchorY};
  // With the anchors at both sides, a width of 0 means exactly the parent's width; the 10 given
  // above is only a placeholder.
  rect->sizeDelta = {0.0f, height};
  return img.gameObject();
}

// Each of the three grows about its own end of the bar; at the largest text size they still
// leave room between them.
TopBar topBar(platform::Scene& scene, const std::string& prefix, platform::GameObject& panel, const std::string& title,
              std::function<void()> onBack, platform::Color color) {
  TopBar t;
  // The centre lies 50 below the top and the height is 100, so the bar is flush with the panel's
  // top edge.
  t.bar = &band(scene, prefix + "TopBar", panel, 1.0f, -50, 100, color);
  ui::button(scene, prefix + "BackButton", *t.bar, {{0.0f, 0.5f}, {104, 0}, {168, 62}}, "Back", kStopRed,
             std::move(onBack));
  // At normal text size Back ends 188 units from the left and the cash begins 256 from the right,
  // so a centred title of 340 stays clear of both on a panel wider than 852.
  t.title = &ui::label(scene, prefix + "Title", *t.bar, {{0.5f, 0.5f}, {0, 0}, {340, 60}}, title, 36, kGold);
  t.title->bold = true;
  ui::image(scene, prefix + "TitleStripe", *t.bar, {{0.5f, 0.5f}, {0, -38}, {260, 4}}, kAccent);
  t.cash = &cashDisplay(scene, prefix + "Cash", *t.bar, {{1.0f, 0.5f}, {-136, 0}, {240, 62}});
  return t;
}

}  // namespace content::menu
