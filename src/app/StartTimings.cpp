/*
 * Turns time points into consecutive step lengths: each mark measures from the one before, so the
 * steps add up to the total that line() ends with, while asides stay out of it.
 */
#include "app/StartTimings.h"

#include <cstdio>

namespace app {

namespace {

double milliseconds(StartTimings::Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::string oneDecimal(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", ms);
  return text;
}

}  // namespace

void StartTimings::mark(std::string_view step, Clock::time_point now) {
  // With the origin at 0 ms, marks at 24 and 426 ms store 24 and 402.
  steps_.emplace_back(std::string(step), milliseconds(now - last_));
  last_ = now;
}

void StartTimings::aside(std::string_view what, double ms) { asides_.emplace_back(std::string(what), ms); }

std::string StartTimings::line() const {
  auto list = [](const std::vector<std::pair<std::string, double>>& items) {
    std::string out;
    for (const auto& [name, ms] : items) out += (out.empty() ? "" : ", ") + name + " " + oneDecimal(ms) + " ms";
    return out;
  };
  std::string out = "Start-up: " + list(steps_);
  if (!asides_.empty()) out += "; beside them: " + list(asides_);
  // Counts up to the last mark, not to this call.
  return out + "; first frame shown " + oneDecimal(milliseconds(last_ - origin_)) + " ms after start";
}

}  // namespace app
