/*
 * Opens, reads and replaces whole files through POSIX descriptors and reports failures as error
 * numbers. Reading goes through the checked open, while replacing checks the path itself and fills
 * a temporary sibling through the shared write loop before renaming it into place.
 */
#include "platform/storage/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

int openRegularFile(const std::string& path, int flags, int& fd) {
  // Non-blocking first: opening a FIFO for reading waits for a writer, and for writing for a reader.
  fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return errno == ENXIO ? kNotARegularFile : errno;  // ENXIO: a FIFO with no reader
  struct stat st {};
  // Examines the descriptor already open, so the verdict holds for the very file in use even if
  // the path is swapped meanwhile.
  const int error = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : kNotARegularFile;
  if (error != 0) {
    ::close(fd);
    fd = -1;
    return error;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return 0;
}

int readRegularFile(const std::string& path, std::string& out, size_t maxBytes) {
  out.clear();
  int fd = -1;
  if (int error = openRegularFile(path, O_RDONLY, fd)) return error;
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
    // Tested before appending, so out never exceeds the limit: with maxBytes 20000, chunks of
    // 16384 and 4000 make 20384 and fail, while exactly 20000 passes.
    if (out.size() + size_t(n) > maxBytes) {
      error = EFBIG;
      break;
    }
    out.append(buffer, size_t(n));
  }
  ::close(fd);
  if (error != 0) out.clear();
  return error;
}

int writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // No progress was made, so trying again could loop for ever.
    if (n == 0) return ENOSPC;
    data += n;
    size -= size_t(n);
  }
  return 0;
}

int replaceFile(const std::string& path, const std::string& bytes) {
  struct stat st {};
  // lstat does not follow links, so a symbolic link is refused too; a missing path passes and is
  // created.
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return kNotARegularFile;
  // Staying in the same directory keeps the rename within one file system, where it replaces the
  // target in one step.
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return errno;
  int error = writeAll(fd, bytes.data(), bytes.size());
  if (::fchmod(fd, 0644) != 0 && error == 0) error = errno;
  // close reports some write errors (quota, network file systems) only here.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temp.c_str());
  return error;
}

std::string errorText(int error) {
  if (error == kNotARegularFile) return "not a regular file";
  return std::strerror(error);
}

}  // namespace platform
