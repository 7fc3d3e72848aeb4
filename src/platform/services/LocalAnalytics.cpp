#include "platform/services/LocalAnalytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/storage/RegularFile.h"

namespace platform {

namespace {

std::string utcNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &tm);
  char ms[8];
  std::snprintf(ms, sizeof ms, ".%03dZ", int(millis));
  return std::string(date) + ms;
}

}  // namespace

LocalAnalytics::LocalAnalytics(std::string path, std::optional<DependencyStatus> forcedStatus)
    : path_(std::move(path)), forcedStatus_(forcedStatus) {}

LocalAnalytics::~LocalAnalytics() {
  stop();
  std::lock_guard lock(mutex_);
  if (file_) std::fclose(file_);
}

void LocalAnalytics::stop() {
  std::vector<std::thread> checks;
  {
    std::lock_guard lock(checksMutex_);
    checks.swap(checks_);
  }
  for (auto& t : checks) t.join();
}

std::FILE* LocalAnalytics::openForAppend() const {
  // A FIFO or device in the file's place would block the start or the exit; only a file is used.
  int fd = -1;
  if (openRegularFile(path_, O_WRONLY | O_APPEND | O_CREAT, fd) != 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "a");
  if (!file) ::close(fd);
  return file;
}

DependencyStatus LocalAnalytics::check() const {
  if (forcedStatus_) return *forcedStatus_;
  std::FILE* f = openForAppend();
  if (!f) return DependencyStatus::UnavailablePermission;
  std::fclose(f);
  return DependencyStatus::Available;
}

void LocalAnalytics::checkAndFixDependenciesAsync(DependencyContinuation continuation) {
#ifdef __EMSCRIPTEN__
  continuation(check());
#else
  std::lock_guard lock(checksMutex_);
  checks_.emplace_back([this, continuation = std::move(continuation)] { continuation(check()); });
#endif
}

void LocalAnalytics::defaultInstance() {
  std::lock_guard lock(mutex_);
  if (started_) return;
  file_ = openForAppend();
  if (!file_) return;  // stays unstarted; the events keep waiting
  started_ = true;
  for (const auto& line : pending_) write(line);
  pending_.clear();
  pending_.shrink_to_fit();
}

void LocalAnalytics::logEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  std::string line = formatLine(utcNow(), name, parameters);
  std::lock_guard lock(mutex_);
  if (started_) {
    write(line);
  } else if (pending_.size() < kMaxBufferedEvents) {
    pending_.push_back(std::move(line));
  } else {
    ++dropped_;
  }
}

void LocalAnalytics::write(const std::string& line) {
  // One fwrite per line and a flush: a reader never sees half a line from this writer.
  const std::string whole = line + "\n";
  std::fwrite(whole.data(), 1, whole.size(), file_);
  std::fflush(file_);
}

bool LocalAnalytics::started() const {
  std::lock_guard lock(mutex_);
  return started_;
}

size_t LocalAnalytics::buffered() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

size_t LocalAnalytics::dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

std::string LocalAnalytics::formatLine(const std::string& time, const std::string& name,
                                       const std::vector<AnalyticsParameter>& parameters) {
  // Written in its fields' order by hand, each value by the JSON library: the program then carries
  // one kind of JSON object, not a second one that keeps its keys in order. Names and values may
  // hold anything; bad UTF-8 is replaced rather than thrown on.
  auto value = [](const nlohmann::json& v) { return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); };
  std::string line = "{\"time\":" + value(time) + ",\"name\":" + value(name) + ",\"parameters\":[";
  for (size_t i = 0; i < parameters.size(); ++i) {
    const AnalyticsParameter& p = parameters[i];
    if (i > 0) line += ',';
    line += '[' + value(p.name) + ',';
    if (const auto* s = std::get_if<std::string>(&p.value)) line += value(*s);
    else line += value(std::get<double>(p.value));
    line += ']';
  }
  return line + "]}";
}

}  // namespace platform
