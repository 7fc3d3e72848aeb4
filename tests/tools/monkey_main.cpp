// The monkey over a range of seeds: motorcade_monkey SEEDS FRAMES, SEEDS being a count (seeds 1
// to N) or a range A-B. Each seed plays in a process of its own, so that a crash or a sanitizer's
// report fails that seed alone; a failing seed prints the command that repeats it.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "monkey/Monkey.h"

namespace {

bool parseSeeds(const std::string& text, unsigned long& first, unsigned long& last) {
  char* end = nullptr;
  first = std::strtoul(text.c_str(), &end, 10);
  if (end == text.c_str()) return false;
  if (*end == '\0') {
    last = first;
    first = 1;
  } else if (*end == '-') {
    const char* rest = end + 1;
    last = std::strtoul(rest, &end, 10);
    if (end == rest || *end != '\0') return false;
  } else {
    return false;
  }
  return first >= 1 && first <= last && last <= 0xffffffffUL;
}

int playInChild(const monkey::Run& run) {
  std::fflush(stdout);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const monkey::Outcome outcome = monkey::play(run);
    if (!outcome.passed) std::fputs(monkey::describe(run, outcome).c_str(), stderr);
    std::fflush(stderr);
    std::exit(outcome.passed ? 0 : 1);  // exit, not _exit: the leak check runs at exit
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv) {
  unsigned long first = 0, last = 0;
  char* end = nullptr;
  const long frames = argc == 3 ? std::strtol(argv[2], &end, 10) : 0;
  if (argc != 3 || !parseSeeds(argv[1], first, last) || *end != '\0' || frames < 1) {
    std::fprintf(stderr, "usage: motorcade_monkey SEEDS FRAMES   (SEEDS: a count, or a range such as 17-17)\n");
    return 2;
  }
  int failed = 0;
  for (unsigned long seed = first; seed <= last; ++seed) {
    const monkey::Run run{uint32_t(seed), frames, false};
    if (const int code = playInChild(run); code != 0) {
      ++failed;
      std::fprintf(stderr, "monkey seed %lu failed (status %d); repeat with: %s\n", seed, code,
                   monkey::repeatCommand(run.seed, run.frames).c_str());
    }
  }
  std::printf("monkey: %lu seeds of %ld frames, %d failed\n", last - first + 1, frames, failed);
  return failed == 0 ? 0 : 1;
}
