#pragma once
#include <glm/glm.hpp>

namespace platform::palette {

// The game's colours, in linear-ish RGB 0..1. Scenes take their colours from here so that the
// city, the people, the cars and the interface read as one low-poly world.

// City.
inline constexpr glm::vec3 kAsphalt{0.30f, 0.31f, 0.34f};
inline constexpr glm::vec3 kLaneMark{0.95f, 0.93f, 0.86f};
inline constexpr glm::vec3 kKerb{0.66f, 0.65f, 0.62f};
inline constexpr glm::vec3 kSidewalk{0.78f, 0.75f, 0.70f};
inline constexpr glm::vec3 kGrass{0.47f, 0.68f, 0.35f};
inline constexpr glm::vec3 kTreeLeaves{0.30f, 0.56f, 0.30f};
inline constexpr glm::vec3 kTreeTrunk{0.47f, 0.34f, 0.24f};
inline constexpr glm::vec3 kWater{0.33f, 0.62f, 0.78f};
inline constexpr glm::vec3 kBuildingCream{0.93f, 0.86f, 0.72f};
inline constexpr glm::vec3 kBuildingTerracotta{0.84f, 0.52f, 0.40f};
inline constexpr glm::vec3 kBuildingSlate{0.55f, 0.61f, 0.68f};
inline constexpr glm::vec3 kBuildingSand{0.86f, 0.74f, 0.56f};
inline constexpr glm::vec3 kBuildingWhite{0.92f, 0.92f, 0.90f};
inline constexpr glm::vec3 kRoof{0.45f, 0.33f, 0.30f};
inline constexpr glm::vec3 kWindow{0.36f, 0.52f, 0.66f};
inline constexpr glm::vec3 kMetal{0.60f, 0.62f, 0.66f};
inline constexpr glm::vec3 kWood{0.62f, 0.45f, 0.30f};
inline constexpr glm::vec3 kZoneMarker{1.00f, 0.80f, 0.22f};   ///< pickup and finish zones
inline constexpr glm::vec3 kDangerMarker{0.90f, 0.30f, 0.25f}; ///< fail zones

// People.
inline constexpr glm::vec3 kSkinLight{0.96f, 0.80f, 0.66f};
inline constexpr glm::vec3 kSkinMedium{0.82f, 0.62f, 0.47f};
inline constexpr glm::vec3 kSkinDark{0.55f, 0.38f, 0.28f};
inline constexpr glm::vec3 kHairDark{0.20f, 0.16f, 0.14f};
inline constexpr glm::vec3 kHairGrey{0.70f, 0.70f, 0.72f};
inline constexpr glm::vec3 kSuitBlack{0.16f, 0.17f, 0.20f};
inline constexpr glm::vec3 kSuitNavy{0.18f, 0.24f, 0.40f};
inline constexpr glm::vec3 kShirtWhite{0.94f, 0.94f, 0.92f};
inline constexpr glm::vec3 kDressRed{0.78f, 0.27f, 0.30f};
inline constexpr glm::vec3 kShirtTeal{0.22f, 0.58f, 0.60f};
inline constexpr glm::vec3 kJeans{0.26f, 0.34f, 0.50f};
inline constexpr glm::vec3 kShoes{0.14f, 0.12f, 0.11f};

// Vehicles.
inline constexpr glm::vec3 kCarBlack{0.12f, 0.13f, 0.15f};
inline constexpr glm::vec3 kCarWhite{0.90f, 0.91f, 0.92f};
inline constexpr glm::vec3 kCarRed{0.80f, 0.20f, 0.20f};
inline constexpr glm::vec3 kCarBlue{0.20f, 0.40f, 0.75f};
inline constexpr glm::vec3 kCarYellow{0.96f, 0.76f, 0.20f};
inline constexpr glm::vec3 kCarGreen{0.28f, 0.60f, 0.42f};
inline constexpr glm::vec3 kCarSilver{0.70f, 0.72f, 0.75f};
inline constexpr glm::vec3 kGlass{0.20f, 0.28f, 0.36f};
inline constexpr glm::vec3 kTyre{0.10f, 0.10f, 0.11f};
inline constexpr glm::vec3 kRim{0.75f, 0.76f, 0.78f};
inline constexpr glm::vec3 kHeadlight{1.00f, 0.97f, 0.85f};
inline constexpr glm::vec3 kTailLight{0.85f, 0.12f, 0.12f};

// Interface.
inline constexpr glm::vec3 kUiPanel{0.12f, 0.16f, 0.24f};
inline constexpr glm::vec3 kUiAccent{0.98f, 0.72f, 0.18f};
inline constexpr glm::vec3 kUiGood{0.30f, 0.72f, 0.40f};
inline constexpr glm::vec3 kUiBad{0.88f, 0.32f, 0.28f};
inline constexpr glm::vec3 kUiText{0.98f, 0.98f, 0.96f};

// Markers in the colour-blind-safe look (sRGB, after Okabe and Ito): apart for every kind of
// colour vision, and drawn with a shape and an outline of their own as well.
namespace safe {
inline constexpr glm::vec3 kTarget{0.94f, 0.89f, 0.26f};   ///< destination indicator and its target
inline constexpr glm::vec3 kPickup{0.34f, 0.71f, 0.91f};   ///< pickup zone
inline constexpr glm::vec3 kFinish{0.80f, 0.47f, 0.65f};   ///< finish zone
inline constexpr glm::vec3 kDanger{0.84f, 0.37f, 0.00f};   ///< fail-zone bounds
inline constexpr glm::vec3 kVehicle{0.00f, 0.45f, 0.70f};  ///< the player's car on the map
inline constexpr glm::vec3 kHero{0.96f, 0.96f, 0.96f};     ///< the hero on the map
inline constexpr glm::vec3 kOutline{0.05f, 0.05f, 0.06f};  ///< around every marker
}  // namespace safe

}  // namespace platform::palette
