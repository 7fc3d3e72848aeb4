#pragma once
#include <chrono>

namespace app {

/// Keeps the window's frames to the monitor's rate when the display does not (no vsync, or a
/// driver that ignores the swap interval): a frame that took less than one refresh period waits
/// out the rest, so an idle menu does not spin a core. With a working vsync the swap itself
/// took the period and nothing is waited.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kDefaultHz = 60;  ///< when the monitor tells no rate

  /// `refreshHz` of the monitor; 0 or less when unknown.
  explicit FramePacer(int refreshHz);

  /// How long to wait after a frame that took `frame` (from the end of the last wait).
  Clock::duration waitAfter(Clock::duration frame) const;
  /// Waits what waitAfter says for the frame that ends now, then starts timing the next one.
  void pace();

  Clock::duration period() const { return period_; }

 private:
  Clock::duration period_;
  Clock::time_point frameStart_ = Clock::now();
};

}  // namespace app
