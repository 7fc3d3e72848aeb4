#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/storage/FileOps.h"

namespace storage_test {

/// A new empty folder for one test, removed with everything in it afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "motorcade-prefs-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string name() const { return std::filesystem::path(path_).filename().string(); }
  /// Empties the folder for the next case of a table.
  void clear() const {
    for (const auto& entry : std::filesystem::directory_iterator(path_)) std::filesystem::remove_all(entry.path());
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  std::string path_;
};

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline bool exists(const std::string& path) { return std::filesystem::exists(path); }

/// The real file operations without the syncs, for tables of many cases where durability is
/// not what is tested.
class UnsyncedFileOps : public platform::FileOps {
 public:
  int syncFile(int) override { return 0; }
  int syncFolder(const std::string&) override { return 0; }
};

/// The real file operations, each one named and counted once armed, so that a test can fail
/// one of them once, fail one for good, or end the process at one.
class ScriptedFileOps : public platform::FileOps {
 public:
  enum class Fault { None, Kill, FailOnce, FailForGood };
  static constexpr int kKilledExitCode = 42;

  /// Counts calls from now on; `at` is the index of the call to fault, `name` the call to fail
  /// for good.
  void arm(Fault fault, int at = -1, std::string name = "") {
    fault_ = fault;
    at_ = at;
    failName_ = std::move(name);
    calls.clear();
    armed_ = true;
  }
  void disarm() { fault_ = Fault::None; }

  std::vector<std::string> calls;  ///< the names of the calls since arming

  int makeFolders(const std::string& path) override {
    return hit("makeFolders " + base(path)) ? EIO : FileOps::makeFolders(path);
  }
  int openForWrite(const std::string& path, int& fd) override {
    return hit("openForWrite " + base(path)) ? EIO : FileOps::openForWrite(path, fd);
  }
  int writeAll(int fd, const char* data, size_t size) override {
    // A failing or dying write has usually written part of its bytes first.
    const auto half = [&] { FileOps::writeAll(fd, data, size / 2); };
    if (!hit("writeAll", half)) return FileOps::writeAll(fd, data, size);
    half();
    return ENOSPC;
  }
  int syncFile(int fd) override { return hit("syncFile") ? EIO : FileOps::syncFile(fd); }
  int closeFile(int fd) override {
    const int error = FileOps::closeFile(fd);  // the descriptor is gone even when close fails
    return hit("closeFile") ? EIO : error;
  }
  int rename(const std::string& from, const std::string& to) override {
    return hit("rename " + base(from) + " " + base(to)) ? EIO : FileOps::rename(from, to);
  }
  int syncFolder(const std::string& path) override {
    return hit("syncFolder " + base(path)) ? EIO : FileOps::syncFolder(path);
  }

 private:
  static std::string base(const std::string& path) { return std::filesystem::path(path).filename().string(); }

  /// True when this call is to fail; ends the process when it is the one to die at, after
  /// `beforeDeath` (a write dies half done).
  bool hit(const std::string& name, const std::function<void()>& beforeDeath = {}) {
    if (!armed_) return false;
    const int index = int(calls.size());
    calls.push_back(name);
    switch (fault_) {
      case Fault::Kill:
        if (index == at_) {
          if (beforeDeath) beforeDeath();
          ::_exit(kKilledExitCode);
        }
        return false;
      case Fault::FailOnce:
        return index == at_;
      case Fault::FailForGood:
        return name == failName_;
      case Fault::None:
        return false;
    }
    return false;
  }

  Fault fault_ = Fault::None;
  int at_ = -1;
  std::string failName_;
  bool armed_ = false;
};

/// Runs `child` in a forked process and returns its exit code, or -1 when it did not exit.
inline int runInChild(const std::function<int()>& child) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(child());
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace storage_test
