#pragma once

namespace platform {
class GameObject;
class Scene;
}  // namespace platform
class AnimationPlayerScript;
class ChairSitControllerScript;
class GamePlayScript;

namespace content {

struct Interior;

/// The family meal set in one building: the zones, the seat, the wife with her tray and the
/// food that she puts on the table.
struct FamilyMeal {
  platform::GameObject* root = nullptr;
  AnimationPlayerScript* entrance = nullptr;
  ChairSitControllerScript* chair = nullptr;
  platform::GameObject* sitpoint = nullptr;
  platform::GameObject* wife = nullptr;
};

/// Sets the meal in `interior` under `parent` (a level's root, so it lives only in that level).
/// `sitButton` is shown by the chair zone.
FamilyMeal buildFamilyMeal(platform::Scene& scene, platform::GameObject& parent, const Interior& interior,
                           platform::GameObject& sitButton);

/// The restaurant and the home in the city, and level 2's dinner at the restaurant, wired to the
/// gameplay controller; the sit button on the gameplay controls.
void buildFamilyContent(platform::Scene& scene, GamePlayScript& gameplay);

/// A restaurant on a lawn with the meal set, the hero walking on the keys before its door, a
/// follow camera, the prompt and the sit button: the family meal on its own, for tests and
/// pictures.
void buildFamilySandbox(platform::Scene& scene);

}  // namespace content
