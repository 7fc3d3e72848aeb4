#pragma once

namespace platform {

/// What a per-frame component worked from in its last frame, kept when that frame changed
/// nothing: a frame that starts from the same would change nothing either, and may return at
/// once. `Inputs` compares with ==; one with a `dt` member (the frame's time) may be noted as
/// settled whatever the time, when even a whole frame's change would have been lost in rounding.
template <class Inputs>
class SettledFrame {
 public:
  /// The last frame started from `now`, or from all of it but the time where that made no
  /// difference, and changed nothing.
  bool repeats(const Inputs& now) const {
    if (!settled_) return false;
    if constexpr (requires { &Inputs::dt; })
      if (anyTime_) return equalButTime(now);
    return now == last_;
  }
  /// After a frame that worked from `inputs`: whether it changed nothing, and whether it would
  /// have changed nothing with any time.
  void note(const Inputs& inputs, bool changedNothing, bool anyTimeAlike = false) {
    last_ = inputs;
    settled_ = changedNothing;
    anyTime_ = anyTimeAlike;
  }

 private:
  bool equalButTime(Inputs now) const {
    now.dt = last_.dt;
    return now == last_;
  }

  Inputs last_{};
  bool settled_ = false;
  bool anyTime_ = false;
};

}  // namespace platform
