#include "platform/storage/FileOps.h"

// The browser keeps its preferences in local storage; there are no files to sync there.
#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace platform {

int FileOps::makeFolders(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) return ec.value();
  return std::filesystem::is_directory(path, ec) ? 0 : ENOTDIR;
}

bool FileOps::exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

int FileOps::readFile(const std::string& path, std::string& out, size_t maxBytes) {
  return readRegularFile(path, out, maxBytes);
}

int FileOps::openForWrite(const std::string& path, int& fd) {
  // Whatever stands at the path (a temp file left by a killed save, or a link planted there)
  // goes first, and the new file is made exclusively: a link there is never followed.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return errno;
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  return fd < 0 ? errno : 0;
}

int FileOps::writeAll(int fd, const char* data, size_t size) { return platform::writeAll(fd, data, size); }

int FileOps::syncFile(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

int FileOps::closeFile(int fd) { return ::close(fd) == 0 ? 0 : errno; }

int FileOps::rename(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int FileOps::syncFolder(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = ::fsync(fd) == 0 ? 0 : errno;
  // Some file systems cannot sync a folder at all; their renames are as durable as they get.
  if (error == EINVAL || error == ENOTSUP) error = 0;
  ::close(fd);
  return error;
}

int FileOps::remove(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

}  // namespace platform

#endif
