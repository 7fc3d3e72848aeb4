#pragma once
#include <gtest/gtest.h>

#include <string>

#include "ads/MaxManager.h"
#include "audio/SoundManagerScript.h"
#include "common/EngineFixture.h"
#include "content/Scenes.h"
#include "state/GameConstants.h"
#include "gameplay/Countdown.h"
#include "gameplay/GameOverScript.h"
#include "gameplay/GamePlayScript.h"
#include "gameplay/LoadingScript.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/RecordingMixer.h"
#include "platform/kits/ControlHub.h"
#include "platform/services/FakeAdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace testing_support {

/// The real gameplay scene in the headless engine, with the scriptable ad service and the
/// recording mixer behind it. Ad units have fixed test ids; nothing is ready until a test says so.
class GamePlayFixture : public EngineFixture {
 public:
  static constexpr const char* kInterstitialUnit = "test-interstitial";
  static constexpr const char* kRewardedUnit = "test-rewarded";
  static constexpr const char* kBannerUnit = "test-banner";

  GamePlayFixture() {
    MaxManager::MaxSdkKey = "test-sdk-key";
    MaxManager::InterstitialAdUnitId = kInterstitialUnit;
    MaxManager::RewardedAdUnitId = kRewardedUnit;
    MaxManager::BannerAdUnitId = kBannerUnit;
    platform::ControlHub::resetDriving();
    engine->services().ads = &ads;
    engine->services().audio = &mixer;
    engine->addSystem(ui);
    content::registerScenes(engine->scenes());
  }
  // The scenes go before the fakes they call into.
  ~GamePlayFixture() override {
    engine->scenes().unloadAll();
    engine->removeSystem(ui);
    platform::ControlHub::resetDriving();
  }

  /// Loads the gameplay scene at once for `levelNo`, as level selection would leave it.
  void startLevel(int levelNo) {
    GameConstants::levelNo = levelNo;
    ASSERT_TRUE(engine->scenes().loadNow(content::kGamePlayScene));
  }
  /// Starts the level and confirms its objective, so the countdown runs.
  void playLevel(int levelNo) {
    startLevel(levelNo);
    step();
    ASSERT_TRUE(click("OkObjectiveButton"));
  }

  platform::Scene& scene() const { return *engine->scenes().activeScene(); }
  platform::GameObject& object(const std::string& name) const {
    platform::GameObject* found = scene().find(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  template <class T>
  T& component(const std::string& objectName) const {
    T* found = object(objectName).getComponent<T>();
    EXPECT_NE(found, nullptr) << objectName;
    return *found;
  }
  GamePlayScript& gameplay() const { return component<GamePlayScript>("GamePlayScript"); }
  GameOverScript& gameOver() const { return component<GameOverScript>("GameOverScript"); }
  Countdown& countdown() const { return component<Countdown>("Countdown"); }
  SoundManagerScript& sound() const { return component<SoundManagerScript>("SoundManager"); }
  LoadingScript& loading() const { return component<LoadingScript>("LoadingCanvas"); }

  bool shown(const std::string& objectName) const { return object(objectName).activeInHierarchy(); }
  const std::string& text(const std::string& objectName) const {
    return component<platform::Text>(objectName).text;
  }
  /// Clicks the named button; refused (false) when it is not shown or not clickable.
  bool click(const std::string& buttonName) { return ui.click(buttonName); }
  void setReady(const std::string& unit, bool ready) { ads.setReady(unit, ready); }
  /// How often the clip was started so far, on any source.
  int played(const platform::AudioClip* clip) const { return clip ? mixer.count(clip->name()) : -1; }

  platform::FakeAdService ads{engine->events()};
  platform::RecordingMixer mixer;
  platform::UiSystem ui{*engine};
};

}  // namespace testing_support
