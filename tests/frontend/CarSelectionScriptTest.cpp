/*
 * Plays through the car selection panel by pressing its buttons and checks three things together:
 * what the panel shows, what GameConstants passes on to the game, and what ends up in the
 * preferences. Most tests fill the preferences first and then open the panel. Logs and mixer
 * gather entries over a whole test, so they are cleared just before a press whose effect is
 * counted. The last test swaps the fixture's engine for one with a store on disk and presses
 * through its own UI system.
 */
#include "frontend/CarSelectionScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/MainMenuFixture.h"
#include "platform/kits/OrbitCamera.h"
#include "platform/storage/FilePreferencesBackend.h"

namespace {

using testing_support::MainMenuFixture;

// Cars are counted from 0 in button names, preference keys and carSpecification, but
// GameConstants::carNo counts from 1. Car 3 is "Car3Button", key "car3" and carNo 4.
class CarSelectionScriptTest : public MainMenuFixture {
 protected:
  static std::string carButton(int car) { return "Car" + std::to_string(car) + "Button"; }
  bool locked(int car) const { return shown(carButton(car) + "Lock"); }
  // Reads the panel's own table, so the tests follow a change of price. A test that needs a price
  // to set the cash therefore opens the panel, stores the amount and opens it again.
  int32_t price(int car) const { return cars().carSpecification[size_t(car)].price; }
  void withCash(int32_t cash) {
    // Marks the first run as done. Without it, opening the menu would write the starting values
    // and replace the cash set below with 1000.
    prefs().setInt("initialvalue", 1);
    prefs().setInt("unlocklevel", 1);
    prefs().setInt("cash", cash);
  }
  /// Presses a car and then buy.
  void buy(int car) {
    // A failed ASSERT leaves only this helper; the calling test goes on to its next check.
    ASSERT_TRUE(click(carButton(car)));
    ASSERT_TRUE(click("CarBuyButton"));
  }
};

TEST_F(CarSelectionScriptTest, ChoosingACarOpensTheScreenForTheChosenLevel) {
  openLevels();
  EXPECT_FALSE(shown("CarSelectionPanel"));
  ASSERT_TRUE(click("ChooseCarButton"));
  step();
  EXPECT_FALSE(shown("LevelSelectionPanel"));
  EXPECT_FALSE(shown("MenuBackdrop"));  // the showroom shows through
  EXPECT_TRUE(shown("CarSelectionPanel"));
  // No level card was pressed, so the level passed on is the preselected one.
  EXPECT_EQ(GameConstants::levelNo, 1);
  EXPECT_EQ(text("CarLevelText"), "Level 1");
  EXPECT_EQ(cars().orbitCamera(), object("CarCamera").getComponent<platform::OrbitCamera>());
}

TEST_F(CarSelectionScriptTest, AFirstRunOwnsTheFirstCarOnly) {
  openCars();
  EXPECT_EQ(text("CarCashText"), "1000");
  // Opening the menu alone writes no car key, so ownership of the first car is stored on the way
  // to this panel.
  EXPECT_EQ(prefs().getInt("car0"), 1);
  EXPECT_FALSE(locked(0));
  for (int car = 1; car < CarSelectionScript::kCarCount; ++car) EXPECT_TRUE(locked(car)) << car;
  EXPECT_TRUE(shown("CarPlayButton"));
  EXPECT_FALSE(shown("CarBuyButton"));
  EXPECT_EQ(GameConstants::carNo, 1);
  EXPECT_TRUE(tintOf("CarPrevButton") == platform::Color(0.5f, 0.5f, 0.5f, 1.0f));
  const CarSpecification& first = cars().carSpecification[0];
  EXPECT_EQ(text("CarPowerText"), first.power);
  EXPECT_EQ(text("CarWeightText"), first.weight);
  EXPECT_EQ(text("CarTorqueText"), first.torque);
  // The specification holds the bare figure; the panel adds the percent sign.
  EXPECT_EQ(text("CarDamageText"), first.damage + "%");
}

TEST_F(CarSelectionScriptTest, ALockedCarShowsBuyWithItsPriceAndTheModel) {
  openCars();
  logs->clear();
  ASSERT_TRUE(click(carButton(2)));
  EXPECT_TRUE(logs->contains("2"));
  EXPECT_FALSE(shown("CarPlayButton"));
  EXPECT_TRUE(shown("CarBuyButton"));
  // The price label is found as the button's first child, so the order of the children matters
  // here.
  EXPECT_EQ(object("CarBuyButton").child(0)->getComponent<platform::Text>()->text, std::to_string(price(2)));
  // The hover frame is reparented to the pressed button, for a locked car too, so its parent tells
  // which car is marked.
  EXPECT_EQ(object("CarHover").parent(), &object(carButton(2)));
  EXPECT_TRUE(shown("ShowcaseCar2"));
  EXPECT_FALSE(shown("ShowcaseCar0"));
}

TEST_F(CarSelectionScriptTest, TheArrowsStepThroughTheCarsAndGreyAtTheEnds) {
  const platform::Color grey{0.5f, 0.5f, 0.5f, 1.0f}, white{1, 1, 1, 1};
  openCars();
  EXPECT_TRUE(tintOf("CarPrevButton") == grey);
  EXPECT_TRUE(tintOf("CarNextButton") == white);
  // A grey arrow still accepts the press; it is the selection that stays put.
  ASSERT_TRUE(click("CarPrevButton"));  // nothing before the first car
  EXPECT_EQ(cars().selectedCar(), 0);
  // Starting on car 0, kCarCount - 1 presses reach the last car, each one moving selection, hover
  // frame and showcase model together.
  for (int car = 1; car < CarSelectionScript::kCarCount; ++car) {
    ASSERT_TRUE(click("CarNextButton"));
    EXPECT_EQ(cars().selectedCar(), car);
    EXPECT_EQ(object("CarHover").parent(), &object(carButton(car)));
    EXPECT_TRUE(shown("ShowcaseCar" + std::to_string(car)));
  }
  EXPECT_TRUE(tintOf("CarNextButton") == grey);
  EXPECT_TRUE(tintOf("CarPrevButton") == white);
  // One press too many must stay on the last car and not wrap round to the first.
  ASSERT_TRUE(click("CarNextButton"));
  EXPECT_EQ(cars().selectedCar(), CarSelectionScript::kCarCount - 1);
  ASSERT_TRUE(click("CarPrevButton"));
  EXPECT_EQ(cars().selectedCar(), CarSelectionScript::kCarCount - 2);
  EXPECT_TRUE(tintOf("CarNextButton") == white);
}

TEST_F(CarSelectionScriptTest, ExactCashBuysTheCarAndLeavesNothing) {
  // This opening only makes the price table readable; the 6000 is replaced before the panel is
  // opened again.
  withCash(6000);
  openCars();
  withCash(price(3));  // exactly
  openCars();
  buy(3);
  EXPECT_TRUE(shown("BuyCarDialog"));
  EXPECT_FALSE(shown("ShowcaseCars"));
  EXPECT_TRUE(logs->contains("total Cash: " + std::to_string(price(3))));
  EXPECT_TRUE(logs->contains("current car price: " + std::to_string(price(3))));
  // Drops the sounds of the two presses in buy, so that the count below belongs to Yes alone.
  mixer.clear();
  ASSERT_TRUE(click("BuyYesButton"));
  EXPECT_EQ(played(sound().carPurchased_Clip), 1);
  EXPECT_EQ(prefs().getInt("car3"), 1);
  // Cash equal to the price is enough: price minus price leaves 0. A strict "more than" comparison
  // would have opened the other dialog.
  EXPECT_EQ(prefs().getInt("cash"), 0);
  EXPECT_EQ(text("CarCashText"), "0");
  EXPECT_FALSE(locked(3));
  EXPECT_TRUE(shown("CarPlayButton"));
  EXPECT_FALSE(shown("CarBuyButton"));
  EXPECT_FALSE(shown("BuyCarDialog"));
  EXPECT_TRUE(shown("ShowcaseCars"));
  // The bought car becomes the game's car at once, without another press on its button: index 3
  // gives 4.
  EXPECT_EQ(GameConstants::carNo, 4);
}

TEST_F(CarSelectionScriptTest, OneShortOpensTheNotEnoughCashDialogAndTakesNothing) {
  openCars();
  // The other side of the boundary: a single unit below the price must be refused.
  withCash(price(1) - 1);
  openCars();
  buy(1);
  EXPECT_TRUE(shown("NotEnoughCashDialog"));
  EXPECT_FALSE(shown("BuyCarDialog"));
  EXPECT_FALSE(shown("ShowcaseCars"));
  ASSERT_TRUE(click("NotEnoughCashBackButton"));
  EXPECT_FALSE(shown("NotEnoughCashDialog"));
  EXPECT_TRUE(shown("ShowcaseCars"));
  EXPECT_EQ(prefs().getInt("cash"), price(1) - 1);
  // A key that was never written reads as 0, so this holds without a stored "not owned" value.
  EXPECT_EQ(prefs().getInt("car1"), 0);
  EXPECT_TRUE(locked(1));
}

TEST_F(CarSelectionScriptTest, NoKeepsTheCashAndTheLock) {
  openCars();
  withCash(price(1));
  openCars();
  buy(1);
  ASSERT_TRUE(click("BuyNoButton"));
  EXPECT_FALSE(shown("BuyCarDialog"));
  EXPECT_TRUE(shown("ShowcaseCars"));
  EXPECT_EQ(prefs().getInt("cash"), price(1));
  EXPECT_TRUE(locked(1));
}

TEST_F(CarSelectionScriptTest, ALockedCarAfterCarTwoKeepsCarThree) {
  withCash(0);
  prefs().setInt("car2", 1);
  openCars();
  ASSERT_TRUE(click(carButton(2)));
  EXPECT_EQ(GameConstants::carNo, 3);
  ASSERT_TRUE(click(carButton(4)));
  // Looking at a locked car does not touch carNo. It keeps the last owned car chosen, index 2 and
  // so 3, and the hidden play button prevents a start from here.
  EXPECT_EQ(GameConstants::carNo, 3);
  EXPECT_FALSE(shown("CarPlayButton"));
}

TEST_F(CarSelectionScriptTest, PlayAndBackFlushAndLoadTwoSecondsLater) {
  struct Case {
    const char* button;
    const char* scene;
  };
  for (Case c : {Case{"CarPlayButton", content::kGamePlayScene}, Case{"CarBackButton", content::kMainMenuScene}}) {
    SCOPED_TRACE(c.button);
    GameConstants::levelNo = 0;
    openCars();
    // Opening the panel has already loaded the menu scene and the log keeps growing, so the load
    // is checked as one more than this count.
    const int loads = logs->count(std::string("Scene loaded: ") + c.scene);
    mixer.clear();
    ASSERT_TRUE(click(c.button));
    EXPECT_EQ(played(sound().buttonClick_Clip), 1);
    EXPECT_FALSE(shown("ShowcaseCars"));
    EXPECT_TRUE(shown("CarLoading"));
    // 1.9 and then 0.2 seconds put the checks on both sides of the two-second wait.
    runFor(1.9);
    EXPECT_EQ(logs->count(std::string("Scene loaded: ") + c.scene), loads);
    runFor(0.2);
    EXPECT_EQ(logs->count(std::string("Scene loaded: ") + c.scene), loads + 1);
    EXPECT_EQ(scene().name(), c.scene);
  }
  // Back opens the main panel, not level selection.
  EXPECT_TRUE(shown("MainMenuPanel"));
}

// Ownership and cash are in the store on disk: a new engine on the same data folder, as the
// next start of the game, shows the bought car owned and the cash that is left.
TEST_F(CarSelectionScriptTest, PurchasesLastAcrossStartUps) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "motorcade-garage";
  // Files left by an interrupted run would make car 1 owned from the start.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::unique_ptr<platform::UiSystem> startUi;
  auto startGame = [&] {
    // The order matters: scenes and UI systems are detached while their engine still exists, and
    // logs, which is built on that engine's log, is reset before the engine is replaced.
    engine->scenes().unloadAll();
    engine->removeSystem(ui);
    if (startUi) engine->removeSystem(*startUi);
    startUi.reset();
    logs.reset();
    // The new engine and its backend are constructed before the assignment destroys the old
    // engine.
    engine = std::make_unique<platform::Engine>(std::make_unique<platform::FilePreferencesBackend>(folder.string()));
    logs.emplace(engine->log());
    engine->services().audio = &mixer;  // no ads: the fake's queue is the first engine's
    startUi = std::make_unique<platform::UiSystem>(*engine);
    engine->addSystem(*startUi);
    content::registerScenes(engine->scenes());
    openMenu();
    // Presses go through startUi because it is the UI system attached to this engine.
    ASSERT_TRUE(startUi->click("PlayButton"));
    ASSERT_TRUE(startUi->click("ChooseCarButton"));
    step();
  };
  startGame();  // the first run's 1000
  ASSERT_TRUE(startUi->click(carButton(1)));
  ASSERT_TRUE(startUi->click("CarBuyButton"));
  ASSERT_TRUE(startUi->click("BuyYesButton"));
  ASSERT_TRUE(startUi->click("CarBackButton"));
  // Lets the two-second wait after Back run out, so the menu scene is loaded before the restart.
  runFor(2.1);

  startGame();
  // Car 1 has to cost no more than 1000 for the purchase above to go through.
  EXPECT_EQ(text("CarCashText"), std::to_string(1000 - price(1)));
  EXPECT_FALSE(locked(1));
  EXPECT_TRUE(locked(2));
  // Ownership is kept but the selection is not: the panel opens on car 0 again although car 1 is
  // owned.
  EXPECT_EQ(cars().selectedCar(), 0);
  EXPECT_EQ(GameConstants::carNo, 1);
  engine->scenes().unloadAll();
  engine->removeSystem(*startUi);
  logs.reset();
  engine = std::make_unique<platform::Engine>();  // let go of the folder's store before it is removed
  logs.emplace(engine->log());
  std::filesystem::remove_all(folder);
}

}  // namespace
