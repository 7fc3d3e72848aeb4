#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace platform {

class GameObject;
class RigidBody;
struct FigureLook;

/// Tuning of a Ragdoll. Distances in metres, times in seconds.
struct RagdollSettings {
  int iterations = 10;          ///< constraint passes per physics step
  float airDamping = 0.01f;     ///< share of each point's speed lost per step
  float groundFriction = 0.5f;  ///< share of the sliding motion a point on the ground loses per step
  float sleepSpeed = 0.03f;     ///< metres per second: below this for `sleepTime` the heap rests
  float sleepTime = 0.5f;
};

/// A figure that can collapse: points joined by sticks of fixed length (Verlet integration,
/// constraints relaxed a few passes per physics step), with rigid parts posed from them.
///
/// Each part is a child object that carries a RigidBody. While those bodies are kinematic the
/// parts ride with the figure as they stand (its animation moves the figure). As soon as one
/// of them is not, the ragdoll takes every part over: the points start from where the parts
/// are, moving with the figure's last velocity, fall under gravity onto the physics world's
/// ground plane and come to rest; the parts are posed from the points every physics step. The
/// ragdoll then moves the part bodies itself: their gravity is turned off and their
/// velocities held at zero, so the physics world leaves them where the ragdoll puts them.
/// Bodies on inactive parts are not part of it.
///
/// `animatedLook` (for example a Figure drawing the walking person) is shown until the ragdoll
/// takes over, and the parts' own renderers from then on.
class Ragdoll : public Component {
 public:
  Ragdoll() = default;
  explicit Ragdoll(RagdollSettings settings) : settings_(settings) {}

  RagdollSettings& settings() { return settings_; }
  Component* animatedLook = nullptr;

  /// A point of the figure, in its object's space at rest; returns its index.
  int addPoint(glm::vec3 local, float radius);
  /// Keeps points a and b at their rest distance: a bone, or a brace that keeps a part rigid.
  void addStick(int a, int b);
  /// Poses `part` (a child of the figure, with a RigidBody) from a frame of points: origin at
  /// `origin`, its up towards `upTo`, its right along `rightFrom` to `rightTo`.
  void addPart(GameObject& part, int origin, int upTo, int rightFrom, int rightTo);

  /// A person of `look.height` built of a head, torso, upper and lower arms and legs, each a
  /// child object with a RigidBody (kinematic) and a renderer coloured from `look`.
  void buildHumanoid(const FigureLook& look);

  bool collapsed() const { return collapsed_; }
  /// True once the collapsed heap has come to rest; it moves no more.
  bool resting() const { return resting_; }
  /// The points where they are now, in world space (for tests and debugging).
  std::vector<glm::vec3> points() const;
  float pointRadius(int index) const { return points_[size_t(index)].radius; }

 protected:
  void onStart() override;
  void onPhysicsStep() override;

 private:
  struct Point {
    glm::vec3 rest;  // figure space
    float radius;
    glm::vec3 now{0.0f};
    glm::vec3 before{0.0f};
  };
  struct Stick {
    int a, b;
    float length;
  };
  struct Part {
    GameObject* object;
    RigidBody* body;
    int origin, upTo, rightFrom, rightTo;
    glm::mat4 fromFrame;  // the part's pose relative to its frame of points
  };

  glm::mat4 frameOf(const Part& part, bool atRest) const;
  bool anyPartLetGo() const;
  void takeOver();
  void simulate(float seconds);
  void poseParts();
  void showParts(bool show);

  RagdollSettings settings_;
  std::vector<Point> points_;
  std::vector<Stick> sticks_;
  std::vector<Part> parts_;
  glm::vec3 lastFigurePosition_{0.0f};
  glm::vec3 figureVelocity_{0.0f};
  bool hasLastFigurePosition_ = false;
  bool collapsed_ = false;
  bool resting_ = false;
  float stillFor_ = 0.0f;
};

}  // namespace platform
