#pragma once
#include <gtest/gtest.h>

#include <string>

#include "common/GamePlayFixture.h"
#include "frontend/CarSelectionScript.h"
#include "frontend/GameUtilities.h"
#include "frontend/LevelSelectionScript.h"
#include "frontend/MainMenuScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/AppQuit.h"
#include "platform/services/RecordingUrlOpener.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Image.h"
#include "state/PrefKeys.h"

namespace testing_support {

/// The real main-menu scene in the headless engine, with the gameplay fixture's fakes, a
/// recording URL opener and a quit recorder.
class MainMenuFixture : public GamePlayFixture {
 public:
  MainMenuFixture() {
    engine->services().urlOpener = &urls;
    engine->services().quit = &quit;
  }
  ~MainMenuFixture() override {
    engine->scenes().unloadAll();
    engine->services().urlOpener = nullptr;
    engine->services().quit = nullptr;
  }

  /// Loads the main menu and runs its first frame.
  void openMenu() {
    ASSERT_TRUE(engine->scenes().loadNow(content::kMainMenuScene));
    step();
  }
  /// Main menu, then Play: the level-selection panel after its first frame.
  void openLevels() {
    openMenu();
    ASSERT_TRUE(click("PlayButton"));
    step();
  }
  /// Main menu, then Settings: the settings dialog after its first frame.
  void openSettings() {
    openMenu();
    ASSERT_TRUE(click("SettingsButton"));
    step();
  }
  /// Level selection, then the choose-car button for the selected level.
  void openCars() {
    openLevels();
    ASSERT_TRUE(click("ChooseCarButton"));
    step();
  }

  platform::Preferences& prefs() const { return engine->prefs(); }
  MainMenuScript& menu() const { return component<MainMenuScript>("MainMenuScript"); }
  LevelSelectionScript& levels() const { return component<LevelSelectionScript>("LevelSelectionPanel"); }
  CarSelectionScript& cars() const { return component<CarSelectionScript>("CarCamera"); }
  platform::Color tintOf(const std::string& objectName) const {
    return component<platform::Image>(objectName).color;
  }
  int interstitialShows() const { return ads.count(platform::AdCallKind::ShowInterstitial); }

  platform::RecordingUrlOpener urls;
  platform::RecordingAppQuit quit;
};

}  // namespace testing_support
