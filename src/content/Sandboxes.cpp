/*
 * Keeps one table that pairs each demonstration scene's name and listing text with its build
 * function. Listings read the table and registration walks it, so one new row makes a sandbox both
 * listed and loadable by name.
 */
#include "content/Sandboxes.h"

#include "content/FamilyContent.h"
#include "content/LandmarkTour.h"
#include "content/MissionContent.h"
#include "content/TrafficContent.h"

namespace content {

const std::vector<Sandbox>& sandboxes() {
  // Filled on the first call and kept until the program ends, so callers may hold the returned
  // reference; row order is listing order.
  static const std::vector<Sandbox> all = {
      {"LevelOneSandbox", "level 1 played through with the hero placed in his car", buildLevelOneSandbox},
      {"MotorcadeSandbox", "the president's pickup, the motorcade's drive and the drop-off", buildMotorcadeSandbox},
      {"FailZoneSandbox", "a car driving out of a fail zone", buildFailZoneSandbox},
      {"RagdollSandbox", "people walking who collapse as ragdolls", buildRagdollSandbox},
      {"FamilySandbox", "the family meal in the restaurant", buildFamilySandbox},
      {"LandmarkTourSandbox", "the city's landmarks seen from their streets in turn, labelled on the minimap",
       buildLandmarkTourSandbox},
      {"TrafficSandbox", "traffic and walkers at a junction, the way to a target on the map and the road",
       buildTrafficSandbox},
  };
  return all;
}

void registerSandboxes(platform::SceneManager& scenes) {
  for (const Sandbox& sandbox : sandboxes()) scenes.registerScene(sandbox.name, sandbox.build);
}

}  // namespace content
