#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/visual/Palette.h"
#include "platform/visual/VisualPart.h"

namespace platform {

class GameObject;

enum class CarBody { Sedan, Suv, Limousine, Sports, Van };

/// How a car looks. Its object's origin is on the ground under the car's centre, facing +Z.
struct CarLook {
  CarBody body = CarBody::Sedan;
  glm::vec3 paint = palette::kCarRed;
  glm::vec3 glass = palette::kGlass;
  glm::vec3 trim = palette::kCarBlack;  ///< bumpers, mirrors, the grille
  float length = 4.4f;       ///< metres; Limousine and Van take more by default in `forBody`
  float width = 1.8f;
  float height = 1.45f;
  float wheelRadius = 0.34f;
  bool flags = false;  ///< two small flags on the front wings: the head of state's car

  /// A look with the proportions of a body style and this paint.
  static CarLook forBody(CarBody body, glm::vec3 paint);
};

/// A car drawn from parts: body, cabin and glass, lights, four wheels that turn with the
/// distance the car covers and steer with its turning, and the driver's door (front left).
/// The door is its own object, so that whoever opens it (a boarding machine, a door clip)
/// turns that object; the car draws the door panel at the door object's transform. A car that
/// stands with its wheels straight and its indicators off does nothing until it moves again.
class CarVisual : public Component {
 public:
  CarVisual() = default;
  explicit CarVisual(CarLook look) : look(look) {}

  CarLook look;
  /// The driver's door, hinged at its origin with the panel along its -Z; a child of the car
  /// placed at `doorHinge()`. Null: the door is drawn shut as part of the body.
  GameObject* door = nullptr;

  /// Where the driver's door hinge sits in the car's local space.
  glm::vec3 doorHinge() const;
  float doorLength() const;

  /// The blinking indicators: -1 left, 1 right, 0 off.
  int indicator() const { return indicator_; }
  void setIndicator(int side);
  float wheelSpin() const { return wheelSpin_; }    ///< radians the wheels have rolled
  float steerAngle() const { return steerAngle_; }  ///< degrees, + to the right

  /// Body and wheels in the car's object space.
  void appendParts(std::vector<VisualPart>& out) const;
  /// The door panel in the door object's space.
  void appendDoorParts(std::vector<VisualPart>& out) const;

 protected:
  void onLateFrame() override;

 private:
  /// The steering's way towards `target`: a share of the way each frame, ending at exactly
  /// straight once too close to it to show, rather than easing on for good.
  void easeSteering(float target, float dt);

  glm::vec3 lastPosition_{0.0f};
  glm::vec3 lastForward_{0.0f, 0.0f, 1.0f};
  bool hasLast_ = false;
  bool stoodBefore_ = false;  // the last frame found it where the one before had
  uint32_t lastVersion_ = 0;  // the car object's transform version when last read
  float wheelSpin_ = 0.0f;
  float steerAngle_ = 0.0f;
  float blinkClock_ = 0.0f;  // seconds, for the indicators' on and off
  int indicator_ = 0;
};

}  // namespace platform
