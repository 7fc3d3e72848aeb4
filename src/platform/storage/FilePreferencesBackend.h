#pragma once
#include <memory>
#include <string>

#include "platform/storage/FileOps.h"
#include "platform/storage/PreferencesBackend.h"

namespace platform {

/// Keeps the preferences in a file of the data folder (PreferencesFile), with the copy before
/// it as a backup. A save writes a temporary file, syncs it, renames the current file to the
/// backup, renames the new one into its place and syncs the folder, so that whatever moment
/// the process dies at, a whole copy of the last or the new save is found. A damaged file is
/// reported and renamed aside (never deleted or overwritten) and the backup read instead. A
/// file that cannot be read at all (no permission, not a regular file) may be whole: it is
/// reported and left where it is, the game goes on in memory, and no save replaces it.
/// Not built for the web, which keeps its preferences in local storage.
class FilePreferencesBackend : public PreferencesBackend {
 public:
  static constexpr const char* kFileName = "preferences.dat";

  /// An empty folder means there is none: loads are empty and saves fail, each with a log line.
  explicit FilePreferencesBackend(std::string folder, std::unique_ptr<FileOps> ops = nullptr);

  PrefMap load(Log& log) override;
  bool save(const PrefMap& values, Log& log) override;

  const std::string& path() const { return mainPath_; }
  const std::string& backupPath() const { return backupPath_; }
  const std::string& tempPath() const { return tempPath_; }
  /// The name a damaged copy of `file` gets: `file` + ".damaged-" + n.
  static std::string damagedPath(const std::string& file, int n);

 private:
  /// What a file of ours holds, as far as this process knows.
  enum class State { Absent, Good, Damaged, Unreadable };
  struct Copy {
    std::string path;
    State state = State::Absent;
    PrefMap values;
    std::string problem;  ///< what is wrong with a damaged or unreadable copy
  };

  Copy read(const std::string& path);
  /// Renames a damaged copy aside; returns the new name, or empty with `error` set.
  std::string setAside(const std::string& path, int& error);
  std::string reportDamaged(const Copy& copy, const std::string& outcome, Log& log);
  void reportUnreadable(const Copy& copy, const std::string& outcome, Log& log);
  /// Sets aside a damaged copy that could not be moved at load, before a save replaces it.
  bool setAsidePending(State& state, const std::string& path, Log& log);
  bool writeTemp(const std::string& bytes, Log& log);
  bool fail(Log& log, const std::string& what, int error);

  std::string folder_;
  std::string mainPath_, backupPath_, tempPath_;
  std::unique_ptr<FileOps> ops_;
  State main_ = State::Absent;
  State backup_ = State::Absent;
};

}  // namespace platform
