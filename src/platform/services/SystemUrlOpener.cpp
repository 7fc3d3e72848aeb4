#include "platform/services/SystemUrlOpener.h"

#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The address travels as a pointer to its bytes, never as script text. With "noopener" the
// browser hands back no window even when the tab opens, so only an exception tells of a failure.
EM_JS(int, motorcade_open_in_new_tab, (const char* url), {
  try {
    window.open(UTF8ToString(url), '_blank', 'noopener');
    return 1;
  } catch (e) {
    return 0;
  }
});
#else
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace platform {

SystemUrlOpener::SystemUrlOpener(Log& log, std::string program) : log_(log), program_(std::move(program)) {}

SystemUrlOpener::~SystemUrlOpener() { reapFinished(); }

bool SystemUrlOpener::open(const std::string& url) {
  if (const std::string why = urlRefusal(url); !why.empty()) {
    log_.info("Refused to open an address: " + why);
    return false;
  }
#ifdef __EMSCRIPTEN__
  return motorcade_open_in_new_tab(url.c_str()) != 0;
#else
  reapFinished();
  std::string program = program_;
  std::string address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    log_.info("Could not start the browser opener " + program_ + ": " + std::strerror(rc));
    return false;
  }
  children_.push_back(int(pid));
  return true;
#endif
}

void SystemUrlOpener::reapFinished() {
#ifndef __EMSCRIPTEN__
  std::erase_if(children_, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
#endif
}

void SystemUrlOpener::waitForChildren() {
#ifndef __EMSCRIPTEN__
  for (int pid : children_)
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
#endif
  children_.clear();
}

}  // namespace platform
