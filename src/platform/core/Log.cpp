#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace platform {

void Log::info(std::string text) { write(LogLevel::Info, std::move(text)); }
void Log::error(std::string text) { write(LogLevel::Error, std::move(text)); }

int Log::addSink(Sink sink) {
  if (nextId_ == 1)
    for (const auto& line : std::exchange(early_, {})) sink(line);
  sinks_.emplace_back(nextId_, std::move(sink));
  return nextId_++;
}

void Log::removeSink(int id) {
  std::erase_if(sinks_, [id](const auto& entry) { return entry.first == id; });
}

void Log::write(LogLevel level, std::string text) {
  LogLine line{level, std::move(text), clock_ ? clock_() : 0.0};
  const bool noSinkYet = nextId_ == 1;
  if (noSinkYet && early_.size() < kMaxEarlyLines) early_.push_back(line);
  // A sink may remove itself; walk a copy.
  auto sinks = sinks_;
  for (auto& [id, sink] : sinks) sink(line);
}

LogCapture::LogCapture(Log& log) : log_(log) {
  id_ = log_.addSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { log_.removeSink(id_); }

bool LogCapture::contains(const std::string& text) const { return count(text) > 0; }

int LogCapture::count(const std::string& text) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const LogLine& l) { return l.text == text; }));
}

std::vector<std::string> LogCapture::texts() const {
  std::vector<std::string> out;
  for (const auto& l : lines_) out.push_back(l.text);
  return out;
}

std::string formatLogLine(const LogLine& line) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "[%8.3f] ", line.time);
  return stamp + std::string(line.level == LogLevel::Error ? "ERROR: " : "") + line.text;
}

}  // namespace platform
