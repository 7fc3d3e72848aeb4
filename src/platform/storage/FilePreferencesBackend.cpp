/*
 * Loads and saves the preference map through FileOps, as a main file and the backup before it.
 * load() reads both copies, notes a state for each in main_ and backup_, and returns the main
 * values if they are good, else the backup's. save() goes by those states and does not read the
 * files again: Unreadable refuses the save, Damaged must first be moved aside, and only a Good
 * main file becomes the backup. Both states start as Absent, so load() has to come before the
 * first save.
 */
#include "platform/storage/FilePreferencesBackend.h"

// The browser keeps its preferences in local storage; see the web app.
#ifndef __EMSCRIPTEN__
#include <cerrno>

#include "platform/core/Log.h"
#include "platform/storage/PreferencesFile.h"

namespace platform {

namespace {

constexpr int kMaxDamagedCopies = 1000;

// Without a folder the path stays empty; joining anyway would give "/preferences.dat", a file in
// the root folder.
std::string inFolder(const std::string& folder, const std::string& name) {
  return folder.empty() ? std::string() : folder + "/" + name;
}

}  // namespace

// The paths are built from folder_, not from the parameter, which has been moved from by then;
// this needs folder_ to stay declared before them.
FilePreferencesBackend::FilePreferencesBackend(std::string folder, std::unique_ptr<FileOps> ops)
    : folder_(std::move(folder)),
      mainPath_(inFolder(folder_, kFileName)),
      backupPath_(inFolder(folder_, std::string(kFileName) + ".bak")),
      tempPath_(inFolder(folder_, std::string(kFileName) + ".tmp")),
      ops_(ops ? std::move(ops) : std::make_unique<FileOps>()) {}

std::string FilePreferencesBackend::damagedPath(const std::string& file, int n) {
  return file + ".damaged-" + std::to_string(n);
}

FilePreferencesBackend::Copy FilePreferencesBackend::read(const std::string& path) {
  Copy copy;
  copy.path = path;
  std::string bytes;
  const int error = ops_->readFile(path, bytes, PreferencesFile::kMaxBytes);
  // No file is no problem: the copy stays Absent, as on a first run.
  if (error == ENOENT) return copy;
  if (error == EFBIG)
    copy.problem = "it is larger than 16 MiB";
  else if (error != 0)
    copy.problem = errorText(error);
  else
    copy.problem = PreferencesFile::decode(bytes, copy.values);
  // Damaged means the content was judged bad, Unreadable that it was never seen. A checksum
  // mismatch (error 0) or EFBIG gives Damaged, which may be renamed aside; EACCES gives
  // Unreadable, which must stay put.
  copy.state = copy.problem.empty() ? State::Good : error != 0 && error != EFBIG ? State::Unreadable : State::Damaged;
  return copy;
}

std::string FilePreferencesBackend::setAside(const std::string& path, int& error) {
  // Never over an earlier damaged copy: each one may be all that is left of some progress.
  for (int n = 1; n <= kMaxDamagedCopies; ++n) {
    const std::string target = damagedPath(path, n);
    // With .damaged-1 and .damaged-2 taken, n goes on to 3. The check matters because rename would
    // silently replace an existing target.
    if (ops_->exists(target)) continue;
    error = ops_->rename(path, target);
    if (error != 0) return "";
    ops_->syncFolder(folder_);  // best effort: the damaged copy is no save to keep durable
    return target;
  }
  // Every name is taken, so the file stays where it is and the caller gets an error to report.
  error = EEXIST;
  return "";
}

std::string FilePreferencesBackend::reportDamaged(const Copy& copy, const std::string& outcome, Log& log) {
  int error = 0;
  const std::string aside = setAside(copy.path, error);
  if (aside.empty())
    log.error("preferences: " + copy.path + " is damaged (" + copy.problem + ") and cannot be set aside (" +
              errorText(error) + "), so it is left as it is and no save replaces it; " + outcome);
  else
    log.error("preferences: " + copy.path + " is damaged (" + copy.problem + "); set aside as " + aside + "; " +
              outcome);
  return aside;
}

void FilePreferencesBackend::reportUnreadable(const Copy& copy, const std::string& outcome, Log& log) {
  log.error("preferences: " + copy.path + " cannot be read (" + copy.problem +
            "); it may be whole, so it is left where it is and no save replaces it while the game runs; " + outcome);
}

PrefMap FilePreferencesBackend::load(Log& log) {
  if (folder_.empty()) {
    log.error(
        "preferences: there is no data folder (set XDG_DATA_HOME or HOME, or pass --data-dir); "
        "progress is kept in memory only");
    return {};
  }
  if (int error = ops_->makeFolders(folder_)) {
    log.error("preferences: cannot create the data folder " + folder_ + " (" + errorText(error) +
              "); progress is kept in memory until it can be saved there");
    return {};
  }
  const Copy main = read(mainPath_);
  const Copy backup = read(backupPath_);
  // These start as what was read and become Absent below once a damaged file is moved away. If the
  // move fails, Damaged stays and save() tries it again through setAsidePending().
  main_ = main.state;
  backup_ = backup.state;
  const std::string afresh = "no good copy is left, so the game starts afresh";
  if (main.state == State::Damaged &&
      !reportDamaged(main, backup.state == State::Good ? "going on from the backup " + backupPath_ : afresh, log)
           .empty())
    main_ = State::Absent;
  if (backup.state == State::Damaged &&
      !reportDamaged(backup, main.state == State::Good ? "going on from " + mainPath_ : afresh, log).empty())
    backup_ = State::Absent;
  const std::string inMemory = " in memory";
  if (main.state == State::Unreadable)
    reportUnreadable(main, backup.state == State::Good ? "going on from the backup " + backupPath_ + inMemory
                                                       : "the game starts afresh" + inMemory,
                     log);
  if (backup.state == State::Unreadable)
    reportUnreadable(backup, main.state == State::Good ? "going on from " + mainPath_ + inMemory : afresh, log);

  if (main.state == State::Good) return main.values;
  // Covers a first run too: both copies are Absent, and the empty map is returned without a log
  // line.
  if (backup.state != State::Good) return {};
  // A save that died between its two renames leaves only the backup, the last whole save.
  if (main.state == State::Absent)
    log.info("preferences: " + mainPath_ + " is missing; going on from the backup " + backupPath_);
  return backup.values;
}

bool FilePreferencesBackend::fail(Log& log, const std::string& what, int error) {
  log.error("preferences: not saved to " + mainPath_ + ": " + what + " (" + errorText(error) +
            "); it is tried again at the next save");
  return false;
}

bool FilePreferencesBackend::setAsidePending(State& state, const std::string& path, Log& log) {
  if (state != State::Damaged) return true;
  int error = 0;
  const std::string aside = setAside(path, error);
  if (aside.empty()) return fail(log, "the damaged " + path + " cannot be set aside", error);
  log.info("preferences: set the damaged " + path + " aside as " + aside);
  state = State::Absent;
  return true;
}

// The descriptor is closed whichever step failed, and the first error is the one reported, with
// `step` naming the operation it belongs to.
bool FilePreferencesBackend::writeTemp(const std::string& bytes, Log& log) {
  int fd = -1;
  if (int error = ops_->openForWrite(tempPath_, fd)) return fail(log, "cannot create " + tempPath_, error);
  std::string step = "cannot write ";
  int error = ops_->writeAll(fd, bytes.data(), bytes.size());
  // The data must be on disk before save() renames the file; otherwise a power loss could leave
  // the final name on a file with missing content.
  if (error == 0) {
    step = "cannot sync ";
    error = ops_->syncFile(fd);
  }
  // close reports some write errors (quota, network file systems) only here.
  if (const int closed = ops_->closeFile(fd); error == 0 && closed != 0) {
    step = "cannot close ";
    error = closed;
  }
  if (error == 0) return true;
  ops_->remove(tempPath_);  // a partial file would only hold on to the space that ran out
  return fail(log, step + tempPath_, error);
}

bool FilePreferencesBackend::save(const PrefMap& values, Log& log) {
  if (folder_.empty()) {
    log.error("preferences: not saved: there is no data folder");
    return false;
  }
  std::string bytes;
  // Encoding comes before any file operation, so values the format refuses leave the folder
  // untouched.
  if (const std::string problem = PreferencesFile::encode(values, bytes); !problem.empty()) {
    log.error("preferences: not saved to " + mainPath_ + ": " + problem);
    return false;
  }
  if (main_ == State::Unreadable || backup_ == State::Unreadable) {
    log.error("preferences: not saved: " + (main_ == State::Unreadable ? mainPath_ : backupPath_) +
              " could not be read and is kept as it is; progress is kept in memory only");
    return false;
  }
  if (int error = ops_->makeFolders(folder_)) return fail(log, "cannot create the folder " + folder_, error);
  // Both names must be free of damaged files before the renames below, which would overwrite them.
  if (!setAsidePending(main_, mainPath_, log) || !setAsidePending(backup_, backupPath_, log)) return false;
  if (!writeTemp(bytes, log)) return false;

  // Only a copy known to be whole may replace the backup.
  if (main_ == State::Good) {
    // From here until the next rename no main file exists; load() then finds it Absent and goes on
    // from the backup.
    if (int error = ops_->rename(mainPath_, backupPath_)) {
      ops_->remove(tempPath_);
      return fail(log, "cannot keep the last save as " + backupPath_, error);
    }
    // The states are updated at once, not at the end: if the next rename fails, the following save
    // sees main_ as Absent, skips this step and leaves the good backup alone.
    main_ = State::Absent;
    backup_ = State::Good;
  }
  if (int error = ops_->rename(tempPath_, mainPath_)) {
    ops_->remove(tempPath_);
    return fail(log, "cannot rename " + tempPath_ + " into place", error);
  }
  main_ = State::Good;
  // The new file is whole and in place, so main_ is Good already, but its name may not survive a
  // power loss yet. Returning false makes Preferences keep its changes marked as unsaved.
  if (int error = ops_->syncFolder(folder_)) return fail(log, "cannot sync the folder " + folder_, error);
  return true;
}

}  // namespace platform

#endif
