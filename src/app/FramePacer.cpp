/*
 * Sleeps out what is left of a refresh period: at 60 Hz a 10 ms frame waits about 6.7 ms.
 */
#include "app/FramePacer.h"

#include <thread>

namespace app {

FramePacer::FramePacer(int refreshHz)
    : period_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / double(refreshHz > 0 ? refreshHz : kDefaultHz)))) {}

FramePacer::Clock::duration FramePacer::waitAfter(Clock::duration frame) const {
  return frame < period_ ? period_ - frame : Clock::duration::zero();
}

void FramePacer::pace() {
  const Clock::duration wait = waitAfter(Clock::now() - frameStart_);
  if (wait > Clock::duration::zero()) std::this_thread::sleep_for(wait);
  // Read again after the sleep, so that the wait is not counted in the next frame.
  frameStart_ = Clock::now();
}

}  // namespace app
