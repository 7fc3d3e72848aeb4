#include "platform/storage/FileOps.h"

#include <cstring>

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
  out.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = 0;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      break;
    }
    if (n == 0) break;
    if (out.size() + size_t(n) > maxBytes) {
      error = EFBIG;
      break;
    }
    out.append(buffer, size_t(n));
  }
  ::close(fd);
  return error;
}

int FileOps::openForWrite(const std::string& path, int& fd) {
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  return fd < 0 ? errno : 0;
}

int FileOps::writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    data += n;
    size -= size_t(n);
  }
  return 0;
}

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

std::string errorText(int error) { return std::strerror(error); }

}  // namespace platform

#endif
