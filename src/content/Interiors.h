#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace platform {
class ClipAnimation;
class Cutaway;
class GameObject;
class Scene;
}  // namespace platform
class AnimationHandler;

namespace content {

/// The two buildings a player walks into.
enum class InteriorKind { Restaurant, Home };

/// A chair at a table: where a diner sits and which way he faces, and the table before him.
/// Building-local (see Interior).
struct InteriorSeat {
  glm::vec3 position{0.0f};
  float yawDegrees = 0.0f;    ///< 0: facing +Z
  glm::vec3 tableTop{0.0f};   ///< the middle of the table's top
};

/// What a building holds for a meal, known without building it: its floor, every chair at its
/// tables, and the cook's own way from the kitchen to the family's table.
struct InteriorPlan {
  float halfWidth = 0.0f, halfDepth = 0.0f;  ///< the floor inside the walls, from its middle, metres
  std::vector<InteriorSeat> seats;           ///< the family's chair first
  glm::vec2 tableHalfTop{0.65f, 0.45f};      ///< every table top's half size, x and z
  std::vector<glm::vec3> kitchenPath;
  size_t kitchenDoorWaypoint = 0;            ///< where on it she passes the kitchen door, if it has one
  bool hasKitchenDoor = false;
};

/// The plan of the restaurant or the home.
const InteriorPlan& interiorPlan(InteriorKind kind);

/// A building a player walks into from the street, and the places in it that the family meal
/// needs. Points are in the building's local space: origin at the middle of the floor, the
/// front door in the -Z wall, +Z into the building.
struct Interior {
  platform::GameObject* root = nullptr;
  /// Holds the front door's clip "door2" (opening, 1 s); the door is open while it runs.
  platform::ClipAnimation* door = nullptr;
  /// The kitchen's swinging door, whose clip can be held still for a second.
  AnimationHandler* kitchenDoor = nullptr;
  platform::Cutaway* cutaway = nullptr;
  glm::vec3 doorway{0.0f};    ///< on the threshold of the front door
  glm::vec3 approach{0.0f};   ///< on the pavement in front of the door
  glm::vec3 seat{0.0f};       ///< where the diner sits, facing +Z, the table in front of him
  glm::vec3 tableTop{0.0f};   ///< the middle of that table, on its top
  /// The cook's way from the kitchen to the diner's table, through the kitchen door.
  std::vector<glm::vec3> kitchenPath;
  size_t kitchenDoorWaypoint = 0;  ///< the index in kitchenPath at the kitchen door
  bool isHome = false;              ///< the family's own home rather than a restaurant
  InteriorKind kind = InteriorKind::Restaurant;

  glm::vec3 world(glm::vec3 local) const;
};

/// The middle of each building to its front wall and to its side walls, metres.
inline constexpr float kRestaurantHalfDepth = 7.0f, kRestaurantHalfWidth = 9.0f;
inline constexpr float kHomeHalfDepth = 5.0f;

/// A restaurant standing at `at` (metres) with its front turned `yawDegrees` about the vertical
/// (0: the door faces -Z): dining room with tables and chairs, a counter before the kitchen, a
/// glazed front with a name board, a flat roof. Its walls and counter are solid; tables and
/// chairs are not, so nobody is pushed off his seat.
Interior buildRestaurant(platform::Scene& scene, platform::GameObject* parent, glm::vec3 at, float yawDegrees);

/// The family home: a pitched roof over a living room with a sofa, a dining table and an open
/// kitchen behind a low counter.
Interior buildFamilyHome(platform::Scene& scene, platform::GameObject* parent, glm::vec3 at, float yawDegrees);

/// Both buildings where the city's landmarks of their kinds stand, facing their streets; the
/// restaurant first.
struct CityInteriors {
  Interior restaurant;
  Interior home;
};
CityInteriors buildCityInteriors(platform::Scene& scene);

}  // namespace content
