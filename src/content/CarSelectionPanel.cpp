/*
 * Builds the car selection screen: a showroom with the models, a panel over it, two dialogs and a
 * loading screen. One index runs through everything: a car's row in the garage table is also its
 * place among the showroom models, the row's buttons, the locks and the script's specifications.
 * Pressing a car's button tells the script, moves the highlight and swaps the model, and the
 * arrows work by clicking those same buttons. The script is created before the controls because
 * their handlers hold a reference to it.
 */
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "content/MainMenuPieces.h"
#include "content/MenuLook.h"
#include "frontend/CarSelectionScript.h"
#include "frontend/LevelSelectionScript.h"
#include "gameplay/LoadingScript.h"
#include "content/LoadingOverlay.h"
#include "platform/camera/Camera.h"
#include "platform/kits/OrbitCamera.h"
#include "platform/visual/CarVisual.h"
#include "platform/visual/Environment.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/visual/Palette.h"

namespace content {

namespace {

using namespace menu;
using platform::GameObject;
using platform::Scene;

/// The garage: the records car selection shows and the model that stands for each car.
struct GarageCar {
  CarSpecification spec;
  platform::CarBody body;
  glm::vec3 paint;
};

// The table is built on the first call and shared afterwards. Reordering its rows renumbers the
// cars throughout the screen, so the CarSelectionScript indices must still fit.
const std::array<GarageCar, CarSelectionScript::kCarCount>& garage() {
  static const std::array<GarageCar, CarSelectionScript::kCarCount> cars = {{
      {{"City Sedan", "180 hp", "1400 kg", "250 Nm", "20", 0}, platform::CarBody::Sedan, glm::vec3(0.22f, 0.30f, 0.52f)},
      {{"Escort SUV", "260 hp", "2100 kg", "400 Nm", "35", 1000}, platform::CarBody::Suv, platform::palette::kCarSilver},
      {{"Sports Coupe", "420 hp", "1300 kg", "500 Nm", "45", 3000}, platform::CarBody::Sports, platform::palette::kCarRed},
      {{"State Limousine", "340 hp", "2800 kg", "600 Nm", "60", 6000}, platform::CarBody::Limousine,
       platform::palette::kCarWhite},
      {{"Armoured Van", "300 hp", "3500 kg", "700 Nm", "80", 10000}, platform::CarBody::Van, platform::palette::kCarBlue},
  }};
  return cars;
}

/// The showroom: a dark floor, a turntable and one model per car, only the chosen one shown.
GameObject& buildShowroom(Scene& scene, GameObject& root) {
  auto& room = scene.createObject("Showroom", &root);
  room.setPosition({0, 0, 400});  // away from the origin, where nothing else of the menu stands
  auto& env = room.addComponent<platform::Environment>();
  env.skyColor = {0.16f, 0.22f, 0.33f};
  env.horizonColor = {0.10f, 0.13f, 0.20f};
  env.groundColor = {0.20f, 0.19f, 0.18f};
  env.fogStart = 20.0f;
  env.fogEnd = 60.0f;
  room.addComponent<platform::MeshRenderer>(platform::MeshShape::Cylinder, glm::vec3(0.24f, 0.26f, 0.32f),
                                            glm::vec3(60, 0.02f, 60));
  auto& table = scene.createObject("Turntable", &room);
  table.addComponent<platform::MeshRenderer>(platform::MeshShape::Cylinder, glm::vec3(0.55f, 0.47f, 0.30f),
                                             glm::vec3(7.5f, 0.12f, 7.5f), glm::vec3(0, 0.06f, 0));
  // The upper disc is narrower and its top lies at 0.14 against 0.12 for the lower one, so the
  // lower disc shows as a rim and the two top faces do not coincide.
  table.addComponent<platform::MeshRenderer>(platform::MeshShape::Cylinder, glm::vec3(0.42f, 0.44f, 0.50f),
                                             glm::vec3(7.0f, 0.14f, 7.0f), glm::vec3(0, 0.07f, 0));
  auto& hero = scene.createObject("ShowcaseCars", &table);
  // Lifts the cars by the height of the upper disc, so that they stand on it.
  hero.setLocalPosition({0, 0.14f, 0});
  for (size_t i = 0; i < garage().size(); ++i) {
    auto& car = scene.createObject("ShowcaseCar" + std::to_string(i), &hero);
    // Every model is made up front; choosing a car later only switches which one is active.
    car.addComponent<platform::CarVisual>(platform::CarLook::forBody(garage()[i].body, garage()[i].paint));
    car.setLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    car.setActive(i == 0);
  }
  return hero;
}

// Counts on the showcase having the car models as its only children, in garage order. An index
// outside the row would hide them all.
void showCar(GameObject& showcase, int car) {
  for (size_t i = 0; i < showcase.children().size(); ++i) showcase.children()[i]->setActive(int(i) == car);
}

void buildSpecPanel(Scene& scene, CarSelectionScript& cars, GameObject& panel) {
  auto& spec = ui::image(scene, "CarSpecPanel", panel, {{0.0f, 0.5f}, {190, 20}, {320, 240}}, kPanel).gameObject();
  ui::label(scene, "CarSpecTitle", spec, {{0.5f, 1.0f}, {0, -30}, {280, 40}}, "SPECS", 30, kGold).bold = true;
  // Makes a caption and an empty value beside it, and returns the value's text for the script to
  // fill. The rows step down by 40 units, from -76 to -196.
  auto row = [&](const char* name, const char* caption, float y) {
    ui::label(scene, std::string(name) + "Label", spec, {{0.5f, 1.0f}, {-66, y}, {150, 36}}, caption, 27, kSoft)
        .alignment = platform::TextAlign::MiddleLeft;
    auto& value = ui::label(scene, std::string(name) + "Text", spec, {{0.5f, 1.0f}, {70, y}, {150, 36}}, "", 27, kWhite);
    value.alignment = platform::TextAlign::MiddleRight;
    value.bold = true;
    return &value;
  };
  cars.power_Text = row("CarPower", "Power", -76);
  cars.weight_Text = row("CarWeight", "Weight", -116);
  cars.torque_Text = row("CarTorque", "Torque", -156);
  cars.damage_Text = row("CarDamage", "Damage", -196);
}

void buildCarRow(Scene& scene, CarSelectionScript& cars, GameObject& panel, GameObject& showcase) {
  GameObject& row = band(scene, "CarRow", panel, 0.0f, 70, 140, kPanel);
  constexpr glm::vec2 kSize{196, 100};
  constexpr float kStep = 214;
  const int last = int(garage().size()) - 1;
  // The arrows step through the cars as their buttons do; each is grey at its end of the row.
  auto buttons = std::make_shared<std::vector<GameObject*>>();
  auto arrow = [&](const char* name, const char* glyph, float x, int by) {
    auto& b = ui::button(scene, name, row, {{0.5f, 0.5f}, {x, 0}, {64, 100}}, glyph, kWhite, [&cars, buttons, by] {
      // The clamp makes an arrow harmless at its end: from car 4 a step of +1 gives 5, which is
      // held to 4, and as that is the selected car nothing is clicked.
      const int car = std::clamp(cars.selectedCar() + by, 0, int(buttons->size()) - 1);
      // Clicking the car's own button, rather than calling the script, keeps the highlight, the
      // model and the arrow colours in step with the selection.
      if (car != cars.selectedCar()) (*buttons)[size_t(car)]->getComponent<platform::Button>()->click();
    });
    auto* caption = b.gameObject().child(0)->getComponent<platform::Text>();
    caption->fontSize = 52;
    caption->color = kBackdrop;
    caption->bold = true;
    return b.gameObject().getComponent<platform::Image>();
  };
  // The offset is 2.5 * 214 + 44 = 579. The outermost car button ends at 428 + 98 = 526 and the
  // arrow begins at 547, so they stay 21 units apart.
  platform::Image* prev = arrow("CarPrevButton", "<", -2.5f * kStep - 44, -1);
  platform::Image* next = arrow("CarNextButton", ">", 2.5f * kStep + 44, 1);
  cars.carPrev_Button = &prev->gameObject();

  // Sized before the loop, which writes the locks by index.
  cars.locked.assign(garage().size(), nullptr);
  for (int car = 0; car <= last; ++car) {
    const std::string name = "Car" + std::to_string(car) + "Button";
    // Centres the row on car 2: car 0 sits at -428, car 2 at 0 and car 4 at 428. The fixed 2 suits
    // five cars and has to change with their number.
    auto& b = ui::button(scene, name, row, {{0.5f, 0.5f}, {float(car - 2) * kStep, 0}, kSize}, "", kPanelLight,
                         [&cars, car] { cars.PressedPlayerButton(car); });
    GameObject& object = b.gameObject();
    // The captured reference names the scene's object itself, not a local of this loop turn, so it
    // does not dangle when the turn ends.
    b.addListener([&cars, &object] { cars.ChangeHove(object); });
    // The image pointers and indices are locals and are captured by value; the showcase belongs to
    // the scene and is held by reference.
    b.addListener([&showcase, prev, next, car, last] {
      showCar(showcase, car);
      prev->color = car == 0 ? LevelSelectionScript::kGrey : LevelSelectionScript::kWhite;
      next->color = car == last ? LevelSelectionScript::kGrey : LevelSelectionScript::kWhite;
    });
    ui::label(scene, name + "Name", object, {{0.5f, 0.5f}, {0, -12}, {kSize.x - 24, kSize.y - 36}},
              garage()[size_t(car)].spec.name, 26, kWhite)
        .bold = true;
    // The padlock gets an element of its own, so the script holds a single object for each car's
    // lock.
    auto& lock = ui::element(scene, name + "Lock", object, {{1.0f, 1.0f}, {-20, -24}, {30, 40}});
    padlock(scene, name + "Lock", lock, {0, 0}, 0.6f, kGold, kPanelLight);
    cars.locked[size_t(car)] = &lock;
    buttons->push_back(&object);
  }
  // The outline starts on the first car and is 204 by 108, which leaves a margin of 4 units on
  // each side of the button.
  cars.hover_Image = &outline(scene, "CarHover", *buttons->front(), {{0.5f, 0.5f}, {0, 0}, kSize + glm::vec2(8)}, kGold, 5);
}

void buildPlayAndBuy(Scene& scene, CarSelectionScript& cars, GameObject& panel) {
  // Both buttons take this same place, so only one should be active at a time. Buy is switched off
  // below, and the screen starts with Play.
  const ui::Place place{{1.0f, 0.5f}, {-150, 20}, {230, 84}};
  cars.play_Button =
      &ui::button(scene, "CarPlayButton", panel, place, "PLAY", kGo, [&cars] { cars.LetsStart(); }).gameObject();
  // The price text is the buy button's first child; the word sits above it.
  auto& buy = ui::button(scene, "CarBuyButton", panel, place, "", kAccent, [&cars] { cars.PurchaseCar(); });
  auto* price = buy.gameObject().child(0)->getComponent<platform::Text>();
  price->fontSize = 30;
  price->color = platform::rgba32(40, 26, 6);
  price->alignment = platform::TextAlign::LowerCenter;
  auto* priceRect = buy.gameObject().child(0)->getComponent<platform::RectTransform>();
  priceRect->sizeDelta = {-20, -14};
  auto& word = ui::label(scene, "CarBuyWord", buy.gameObject(), {{0.5f, 1.0f}, {0, -24}, {200, 36}}, "BUY", 32,
                         platform::rgba32(40, 26, 6));
  word.bold = true;
  cars.buy_Button = &buy.gameObject();
  cars.buy_Button->setActive(false);
}

void buildDialogs(Scene& scene, CarSelectionScript& cars, GameObject& canvas) {
  auto& buy = dialog(scene, "BuyCarDialog", canvas, {640, 330}, "BUY CAR");
  dialogText(scene, "BuyCarText", buy, "Buy this car? Its price is taken from your cash.", 10);
  ui::button(scene, "BuyYesButton", buy, {{0.5f, 0.0f}, {-140, 64}, {220, 72}}, "Buy", kGo,
             [&cars] { cars.Yes_BuyCar_Button(); });
  ui::button(scene, "BuyNoButton", buy, {{0.5f, 0.0f}, {140, 64}, {220, 72}}, "Cancel", kNeutral,
             [&cars] { cars.No_BuyCar_Button(); });
  // The script is given the parent of the returned box, so switching the dialog acts on everything
  // under that parent and not on the box alone.
  cars.buyCar_Dailog = buy.parent();

  auto& poor = dialog(scene, "NotEnoughCashDialog", canvas, {640, 330}, "NOT ENOUGH CASH");
  dialogText(scene, "NotEnoughCashText", poor, "Finish levels to earn the cash for this car.", 10);
  ui::button(scene, "NotEnoughCashBackButton", poor, {{0.5f, 0.0f}, {0, 64}, {220, 72}}, "Back", kNeutral,
             [&cars] { cars.DialogBackButton_OnClick(); });
  cars.notEnoughCash_ForCar_Dialog = poor.parent();
}

}  // namespace

GameObject& buildCarSelection(Scene& scene, MainMenuParts& parts) {
  auto& root = scene.createObject("CarSelection");
  GameObject& showcase = buildShowroom(scene, root);

  auto& camera = scene.createObject("CarCamera", &root);
  camera.addComponent<platform::Camera>().fieldOfView = 50.0f;
  auto& orbit = camera.addComponent<platform::OrbitCamera>();
  // The showcase's parent is the turntable, so the camera circles the table and its target stays
  // the same whichever car is shown.
  orbit.target = showcase.parent();
  orbit.yaw = 35.0f;
  auto& cars = camera.addComponent<CarSelectionScript>();
  cars.soundManager_Script = parts.sound;
  cars.superHero = &showcase;
  // Copied in garage order, so that the number a car button passes to the script finds the
  // matching specification.
  for (const GarageCar& car : garage()) cars.carSpecification.push_back(car.spec);

  auto& canvas = ui::canvas(scene, "CarSelectionCanvas", 5).gameObject();
  // Under the root, the canvas is shown and hidden together with the showroom and the camera.
  canvas.setParent(&root, false);
  auto& panel = ui::element(scene, "CarSelectionPanel", canvas, ui::kFill);
  const TopBar top = topBar(scene, "Car", panel, "Level 0", [&cars] { cars.BackButton_OnClick(); }, kPanel);
  top.title->gameObject().setName("CarLevelText");
  cars.levelNumber_Text = top.title;
  cars.dollar_text = top.cash;
  buildSpecPanel(scene, cars, panel);
  buildCarRow(scene, cars, panel, showcase);
  buildPlayAndBuy(scene, cars, panel);
  // The dialogs go on the canvas supplied in parts, which must be set because it is dereferenced
  // here.
  buildDialogs(scene, cars, *parts.dialogCanvas);

  // Its own loading screen, running from the moment it is shown.
  auto& loading = ui::element(scene, "CarLoading", panel, ui::kFill);
  LoadingScript& overlay = buildLoadingOverlay(scene, loading);
  overlay.loadingBg->setActive(true);
  // The overlay is armed while its parent is about to be switched off, so activating loading_Image
  // is all the script has to do to start it.
  overlay.isLoadingStart = true;
  loading.setActive(false);
  cars.loading_Image = &loading;

  // Switched off last, once everything is built and wired; the caller activates the returned root
  // to open the screen.
  root.setActive(false);
  return root;
}

}  // namespace content
