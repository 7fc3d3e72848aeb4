#include "platform/services/SystemUrlOpener.h"

#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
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
  // The address travels as a pointer to its bytes, never as script text.
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
  return true;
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
