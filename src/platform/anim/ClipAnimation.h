#pragma once
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace platform {

/// One named clip of a ClipAnimation, with its own playback speed and time.
struct ClipState {
  std::string name;
  float length = 1.0f;  ///< seconds
  float speed = 1.0f;   ///< negative runs the clip backwards
  float time = 0.0f;    ///< seconds into the clip
  bool loop = false;    ///< otherwise the clip stops at its end (or at its start going backwards)
  bool playing = false;  ///< set by ClipAnimation::play and stop, and cleared at the clip's end
  /// Poses the scene for a time in 0..1 of the clip (for example turns a door); optional.
  std::function<void(float normalized)> sample;

  float normalizedTime() const { return length > 0.0f ? time / length : 0.0f; }
};

/// Clips played one at a time (playing one stops the others), advanced in onFrame with scaled
/// time. A clip that is not looping runs until its end, or going backwards until its start,
/// holds the pose there and stops. With none playing, the frames pass it by until the next play.
class ClipAnimation : public Component {
 public:
  std::string clip;               ///< the default clip's name
  bool playAutomatically = true;  ///< plays the default clip when first enabled

  ClipState& addClip(std::string name, float length);
  /// The clip state of that name, or nullptr.
  ClipState* state(std::string_view name);
  const ClipState* state(std::string_view name) const;

  /// Plays the default clip; false when there is none.
  bool play();
  /// Plays from the clip's current time; a clip already at the end it runs towards starts again
  /// from the other end. False (and logged) for an unknown name.
  bool play(std::string_view name);
  void stop();
  bool isPlaying() const;
  bool isPlaying(std::string_view name) const;

  /// Advances by `seconds`; onFrame does this with the frame time.
  void update(float seconds);

 protected:
  void onEnable() override;
  void onFrame() override;

 private:
  void sample(ClipState& s);

  std::deque<ClipState> clips_;  // deque: references stay valid as clips are added
  bool autoPlayed_ = false;
};

}  // namespace platform
