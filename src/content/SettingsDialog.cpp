/*
 * Builds the settings dialog: a row of tabs above a shared page area, with an OK button below.
 * Each page is added together with its tab, and the two are matched purely by child position, so
 * both containers must gain children in step. The switches' faces are handed to the menu script,
 * whose methods the buttons call.
 */
#include "content/SettingsDialog.h"

#include "content/MenuLook.h"
#include "frontend/MainMenuScript.h"

namespace content {

namespace {

using namespace menu;

constexpr glm::vec2 kPanelSize{780, 480};
constexpr glm::vec2 kTabSize{170, 52};
constexpr float kTabGap = 12.0f;
// Four tabs need 4 * 170 + 3 * 12 = 716 units, which fits the 740 wide tab strip.
constexpr size_t kTabsInRow = 4;

/// One labelled switch: its name at the left, its two faces at the right (exactly one shown).
void switchRow(platform::Scene& scene, platform::GameObject& page, const std::string& name, float y,
               platform::GameObject*& onFace, platform::GameObject*& offFace, std::function<void()> turnOff,
               std::function<void()> turnOn) {
  ui::label(scene, name + "Label", page, {{0.5f, 0.5f}, {-140, y}, {300, 60}}, name, 36, kWhite).alignment =
      platform::TextAlign::MiddleLeft;
  // Both faces fill the same rectangle and each shows the current state, so pressing ON calls
  // turnOff and pressing OFF calls turnOn.
  auto& on = ui::button(scene, name + "On", page, {{0.5f, 0.5f}, {170, y}, {180, 68}}, "ON", kGo, std::move(turnOff));
  auto& off =
      ui::button(scene, name + "Off", page, {{0.5f, 0.5f}, {170, y}, {180, 68}}, "OFF", kOff, std::move(turnOn));
  off.gameObject().setActive(false);
  // These references are the menu script's own fields, which is how it gets hold of the two faces.
  onFace = &on.gameObject();
  offFace = &off.gameObject();
}

}  // namespace

SettingsDialog buildSettingsDialog(platform::Scene& scene, platform::GameObject& parent, MainMenuScript& menu) {
  SettingsDialog d;
  d.panel = &dialog(scene, "SettingsDialog", parent, kPanelSize, "SETTINGS");
  d.dialog = d.panel->parent();
  d.tabs = &ui::element(scene, "SettingsTabs", *d.panel, {{0.5f, 1.0f}, {0, -118}, {kPanelSize.x - 40, kTabSize.y}});
  d.pageArea = &ui::element(scene, "SettingsPages", *d.panel, {{0.5f, 0.5f}, {0, -20}, {kPanelSize.x - 60, 250}});
  ui::button(scene, "SettingsOkButton", *d.panel, {{0.5f, 0.0f}, {0, 58}, {220, 70}}, "OK", kGo,
             [&menu] { menu.Settings_Ok(); });

  auto& sound = addSettingsPage(scene, d, "Sound", "Sound");
  switchRow(scene, sound, "Music", 50, menu.MusicOn, menu.MusicOff, [&menu] { menu.Music_Off(); },
            [&menu] { menu.Music_On(); });
  switchRow(scene, sound, "Sound", -50, menu.SoundOn, menu.SoundOff, [&menu] { menu.Sound_Off(); },
            [&menu] { menu.Sound_On(); });
  menu.SettingsDialog = d.dialog;
  return d;
}

platform::GameObject& addSettingsPage(platform::Scene& scene, SettingsDialog& d, const std::string& name,
                                      const std::string& title) {
  // Taken before the page is appended, so it equals the position the new page will have. Slots 0
  // to 3 give x = -273, -91, 91 and 273.
  const size_t index = d.pages.size();
  const size_t slot = index % kTabsInRow;
  // The tabs of a full row sit side by side from the left; a fifth would start a row over it.
  const float x = (float(slot) - float(kTabsInRow - 1) * 0.5f) * (kTabSize.x + kTabGap);
  // The tab finds its page by place: tab i of the row shows page i of the page area.
  platform::GameObject* tabs = d.tabs;
  // The click handler copies these pointers because it outlives this call, and d may be a local
  // that its builder returns by value.
  platform::GameObject* pageArea = d.pageArea;
  auto& tab = ui::button(scene, name + "Tab", *d.tabs, {{0.5f, 0.5f}, {x, 0}, kTabSize}, title, kNeutral,
                         [tabs, pageArea, index] { showSettingsPage(*tabs, *pageArea, index); });
  if (auto* caption = tab.gameObject().child(0)) caption->getComponent<platform::Text>()->fontSize = 26;
  auto& page = ui::element(scene, name + "Page", *d.pageArea, {{0.5f, 0.5f}, {0, 0}, {720, 250}});
  d.pages.push_back(&page);
  // Run after every addition so the new page does not stay visible over the first one.
  showSettingsPage(*d.tabs, *d.pageArea, 0);
  return page;
}

void showSettingsPage(platform::GameObject& tabs, platform::GameObject& pageArea, size_t index) {
  // An index past the last page hides them all and leaves every tab neutral.
  for (size_t i = 0; i < pageArea.children().size(); ++i) {
    pageArea.children()[i]->setActive(i == index);
    if (auto* tab = tabs.child(i))
      if (auto* look = tab->getComponent<platform::Image>()) look->color = i == index ? menu::kAccent : menu::kNeutral;
  }
}

}  // namespace content
