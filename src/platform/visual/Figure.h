#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/visual/FigurePose.h"
#include "platform/visual/Palette.h"
#include "platform/visual/VisualPart.h"

namespace platform {

class Animator;

/// How a person looks. The colours come from the palette; `height` scales the whole body.
struct FigureLook {
  glm::vec3 skin = palette::kSkinLight;
  glm::vec3 hair = palette::kHairDark;
  glm::vec3 top = palette::kSuitBlack;     ///< jacket, shirt or dress
  glm::vec3 shirt = palette::kShirtWhite;  ///< the collar and chest under an open jacket
  glm::vec3 legs = palette::kSuitBlack;    ///< trousers; with `dress`, the dress colour is `top`
  glm::vec3 shoes = palette::kShoes;
  float height = 1.8f;  ///< metres, from the soles to the top of the head
  bool dress = false;   ///< a skirt to the knees instead of trousers
  bool sunglasses = false;

  bool operator==(const FigureLook&) const = default;
};

/// What the animator's state says the figure is doing, as the figure reads it.
struct FigureAnimState {
  std::string_view state;     ///< name of the current state of layer 0 (the animator's own); empty: no animator
  float normalizedTime = 0;   ///< of that state: 0 at its start, 1 at the end of its first cycle
  float carStatus = 0;        ///< float parameter "CarStatus" (1..6 while boarding a car)
  float bikeStatus = 0;       ///< float parameter "BikeStatus" (1..3 while boarding a bike)
};

/// A person built of parts (body, head, arms, legs), standing on its object's origin and
/// facing +Z. Its pose follows its animator: the state "Drive Car" with "CarStatus" 1..6 opens
/// the door, gets in, pulls the door shut, drives, gets out and closes the door; "Drive Bike"
/// with "BikeStatus" 1..3 gets on, rides and gets off; a state whose name holds "sit" or "car"
/// sits, "place" or "tray" serves a tray, "walk" walks. Otherwise it walks while its object
/// moves and stands idle when it does not. The walk cycle follows the distance covered, so
/// feet do not slide at any speed.
///
/// Each frame the figure only notes how far its object went; the action is read from the
/// animator when someone asks for it (the renderer, as it draws), so a figure nobody draws
/// costs next to nothing, and one standing still is not called until its object moves; under
/// NothingDraws (nothing draws at all) it notes nothing and is never called.
class Figure : public Component {
 public:
  Figure() = default;
  explicit Figure(FigureLook look) : look(look) {}

  FigureLook look;
  /// Whose state sets the pose; when null, the animator on this object.
  Animator* animator = nullptr;
  float strideLength = 1.5f;  ///< metres covered by one full walk cycle (two steps)

  /// The action and its phase (0..1) for an animator state and the figure's speed (m/s).
  static FigureAction actionFor(const FigureAnimState& anim, float speed, float* phase = nullptr);

  /// For the last frame, read from the animator as it stands now.
  FigureAction action() const { return posed().action; }
  float phase() const { return posed().phase; }
  FigurePose pose() const {
    const Posed& p = posed();
    return poseFor(p.action, p.phase);
  }
  /// The parts of the body in the figure's object space, for the current pose.
  void appendParts(std::vector<VisualPart>& out) const;
  /// The same, kept: built again only when the pose or the look changed since they were last
  /// asked for. Valid until the figure is next asked for them or its look changes.
  std::span<const VisualPart> parts() const;

 protected:
  void onStart() override;
  void onLateFrame() override;

 private:
  struct Posed {
    FigureAction action = FigureAction::Idle;
    float phase = 0.0f;
    int64_t frame = 0;  // the frame it was worked out for; 0: none
  };
  /// The action of the last late frame, worked out on the first ask after it.
  const Posed& posed() const;
  FigureAnimState readAnimator() const;
  const Animator* findAnimator() const;
  void noteStandingStill();

  glm::vec3 lastPosition_{0.0f};
  uint32_t lastVersion_ = 0;  // its object's transform version at lastPosition_
  bool hasLastPosition_ = false;
  double lastMoveTime_ = 0.0;  // game time of its last move
  bool unseen_ = false;  // its engine has NothingDraws: the walk is not noted
  float walkPhase_ = 0.0f;
  float speed_ = 0.0f;
  mutable Posed posed_;
  // The parts last built, and what they were built for.
  mutable FigureParts parts_;
  mutable FigureLook partsLook_;
  mutable FigureAction partsAction_ = FigureAction::Idle;
  mutable float partsPhase_ = 0.0f;
  mutable bool partsMade_ = false;
  mutable const Animator* foundAnimator_ = nullptr;
  mutable uint64_t foundAt_ = 0;  // the engine's structure version foundAnimator_ was looked up at
};

}  // namespace platform
