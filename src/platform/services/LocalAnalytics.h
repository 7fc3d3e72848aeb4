#pragma once
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/AnalyticsService.h"

namespace platform {

/// The embedded analytics service: events go as JSON lines to one file,
///   {"time":"2026-01-02T03:04:05.678Z","name":"ad_impression","parameters":[["ad_platform","AppLovin"],...]}
/// with the parameters as [name, value] pairs in their order (strings as strings, doubles as
/// numbers). Every line is written whole by one writer under one lock, so any thread may log.
/// Events logged before the default instance exists are kept (up to a limit) and written
/// once it does.
class LocalAnalytics : public AnalyticsService {
 public:
  static constexpr size_t kMaxBufferedEvents = 10000;

  /// `forcedStatus`: the dependency check ends with it instead of checking the file.
  explicit LocalAnalytics(std::string path, std::optional<DependencyStatus> forcedStatus = {});
  ~LocalAnalytics() override;
  LocalAnalytics(const LocalAnalytics&) = delete;
  LocalAnalytics& operator=(const LocalAnalytics&) = delete;

  /// Waits for pending dependency checks; call before what their continuations use goes away.
  void stop();

  /// The check runs on a worker thread (inline on the web): it can open the file for appending.
  void checkAndFixDependenciesAsync(DependencyContinuation continuation) override;
  void defaultInstance() override;
  void logEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

  bool started() const;
  size_t buffered() const;
  /// Events dropped because the buffer was full before start-up.
  size_t dropped() const;
  const std::string& path() const { return path_; }

  /// One event as the line that is written, without the newline.
  static std::string formatLine(const std::string& time, const std::string& name,
                                const std::vector<AnalyticsParameter>& parameters);

 private:
  DependencyStatus check() const;
  /// The file opened for appending, when it is a regular file (or absent); nullptr otherwise.
  std::FILE* openForAppend() const;
  void write(const std::string& line);  // mutex_ held

  const std::string path_;
  const std::optional<DependencyStatus> forcedStatus_;
  mutable std::mutex mutex_;
  std::FILE* file_ = nullptr;
  bool started_ = false;
  std::vector<std::string> pending_;
  size_t dropped_ = 0;
  std::mutex checksMutex_;
  std::vector<std::thread> checks_;
};

}  // namespace platform
