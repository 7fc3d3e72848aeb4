#pragma once
#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/visual/VisualPart.h"

namespace platform {

struct FigureLook;

/// What a figure is doing; each action has its own pose over a phase of 0..1.
enum class FigureAction {
  Idle,
  Walk,          ///< phase: the walk cycle
  Sit,           ///< on a chair or as a passenger: hips 0.48 m (for 1.8 m) over the origin, feet ahead
  Drive,         ///< at the wheel of a car, seated as Sit with the hands forward
  Ride,          ///< on a bike, hands on the bars: hips 0.87 m over the origin (BikeVisual::seatPoint)
  OpenDoor,      ///< standing at a car, pulling its door open
  GetIn,         ///< from standing beside the seat to seated
  PullDoorShut,  ///< seated, reaching out for the door
  GetOut,        ///< from seated to standing beside the car
  CloseDoor,     ///< standing, pushing the door shut
  GetOnBike,
  GetOffBike,
  PlaceTray,     ///< leaning forward with both hands out
};

/// Joint angles in degrees and the drop of the hips in metres (for a 1.8 m figure).
/// Positive hip and shoulder angles swing the limb forward; positive knee and elbow angles bend.
struct FigurePose {
  float hipL = 0, hipR = 0;
  float kneeL = 0, kneeR = 0;
  float shoulderL = 0, shoulderR = 0;
  float spreadL = 0, spreadR = 0;  ///< arm raised sideways, away from the body
  float elbowL = 0, elbowR = 0;
  float lean = 0;      ///< torso bent forward
  float hipDrop = 0;   ///< hips this far below standing height
  float hipShift = 0;  ///< hips this far behind the feet (+: backwards), for sitting
  float bob = 0;       ///< the whole body up (+) or down, a walk's bounce

  static FigurePose blend(const FigurePose& a, const FigurePose& b, float t);
};

FigurePose poseFor(FigureAction action, float phase);
/// Whether the action's pose changes with its phase; Idle, Sit, Drive and Ride hold one pose.
bool poseFollowsPhase(FigureAction action);

/// The most parts a figure is built of, whatever its look.
inline constexpr size_t kMostFigureParts = 20;

/// A figure's parts kept in place, so that keeping them between frames allocates nothing.
struct FigureParts {
  std::array<VisualPart, kMostFigureParts> part;
  size_t count = 0;
  std::span<const VisualPart> all() const { return {part.data(), count}; }
};

/// A ball, in the figure's object space, holding every part's unit shape in any pose (each part
/// taken as the ball round its cube), for a figure with `look`.
struct FigureBounds {
  glm::vec3 centre{0.0f};
  float radius = 0.0f;
};
FigureBounds figureBounds(const FigureLook& look);

/// The parts of a figure with `look` in `pose`, in the figure's object space (feet at the
/// origin, facing +Z).
void appendFigureParts(const FigureLook& look, const FigurePose& pose, std::vector<VisualPart>& out);
/// The same, in place of what `out` held.
void makeFigureParts(const FigureLook& look, const FigurePose& pose, FigureParts& out);

}  // namespace platform
