#pragma once
#include <string>
#include <vector>

#include "platform/core/Scene.h"

class MainMenuScript;

namespace content {

/// The settings dialog of the main menu: a title, a row of page tabs, the shown page and OK.
/// Each page is a plain element in the page area (720 x 250 reference units); a tab shows its
/// page and hides the others. The first page, "Sound", holds the music and sound switches.
struct SettingsDialog {
  platform::GameObject* dialog = nullptr;  ///< what `SettingsDialog` of the menu opens and closes
  platform::GameObject* panel = nullptr;
  platform::GameObject* tabs = nullptr;
  platform::GameObject* pageArea = nullptr;
  std::vector<platform::GameObject*> pages;
};

/// Builds the dialog with its Sound page and wires the switches to `menu`.
SettingsDialog buildSettingsDialog(platform::Scene& scene, platform::GameObject& parent, MainMenuScript& menu);

/// Adds a page with its tab (at most four fit the row) and returns the page to fill: an element
/// of 720 x 250 reference units, centred in the page area. `name` names the objects
/// ("Sound" gives "SoundTab" and "SoundPage"); `title` is the tab's caption.
platform::GameObject& addSettingsPage(platform::Scene& scene, SettingsDialog& dialog, const std::string& name,
                                      const std::string& title);

/// Shows page `index` of the page area and marks tab `index` of the row.
void showSettingsPage(platform::GameObject& tabs, platform::GameObject& pageArea, size_t index);

}  // namespace content
