#pragma once
#include <vector>

namespace platform {
class GameObject;
class Scene;
}  // namespace platform
class AnimationPlayerScript;
class ChairSitControllerScript;
class GamePlayScript;

namespace content {

struct FamilyData;
struct Interior;
struct LevelData;

/// The family meal set in one building: the zones, the seat, the wife with her tray and the
/// food that she puts on the table.
struct FamilyMeal {
  platform::GameObject* root = nullptr;
  AnimationPlayerScript* entrance = nullptr;
  ChairSitControllerScript* chair = nullptr;
  platform::GameObject* sitpoint = nullptr;
  platform::GameObject* wife = nullptr;
  platform::GameObject* gift = nullptr;  ///< the present on the table, when the meal has one
};

/// Sets the meal `family` in `interior` under `parent` (a level's root, so it lives only in that
/// level): the entrance zone at the door, the chair's zone, marker and seat, the food's place on
/// the table, the wife with her tray on her way, and the gift if there is one. `sitButton` is
/// shown by the chair zone.
FamilyMeal buildFamilyMeal(platform::Scene& scene, platform::GameObject& parent, const Interior& interior,
                           const FamilyData& family, platform::GameObject& sitButton);

/// The restaurant and the home in the city, the meal of every level with one under that level's
/// root, the gameplay controller wired to the played level's; the sit button on the gameplay
/// controls.
void buildFamilyContent(platform::Scene& scene, GamePlayScript& gameplay, const std::vector<LevelData>& levels);

/// A restaurant on a lawn with the meal set, the hero walking on the keys before its door, a
/// follow camera, the prompt and the sit button: the family meal on its own, for tests and
/// pictures.
void buildFamilySandbox(platform::Scene& scene);

}  // namespace content
