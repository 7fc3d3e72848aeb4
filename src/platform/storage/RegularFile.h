#pragma once
#include <cstddef>
#include <string>

namespace platform {

/// Files that the game reads and writes beside its saves (settings, analytics, pictures) are
/// opened only when they are regular files: a FIFO, a device or a folder in their place could
/// block the game for ever or feed it without end, so it is refused without blocking.

/// The error the calls below return for something that is not a regular file.
constexpr int kNotARegularFile = -1;

/// The largest file the game reads whole: 16 MiB.
constexpr size_t kMaxReadBytes = size_t(16) << 20;

/// Opens `path` with `flags` (O_RDONLY, or O_WRONLY | O_APPEND | O_CREAT, ...) and mode 0644
/// when it creates it; fd receives a blocking descriptor. Returns 0 or an errno value, or
/// kNotARegularFile (the file is closed again, untouched).
int openRegularFile(const std::string& path, int flags, int& fd);

/// Reads the whole regular file, refusing one larger than maxBytes (EFBIG).
int readRegularFile(const std::string& path, std::string& out, size_t maxBytes = kMaxReadBytes);

/// Writes all `size` bytes, going on after short writes; returns 0 or an errno value.
int writeAll(int fd, const char* data, size_t size);

/// Writes `bytes` to a new file beside `path` and renames it over `path`, so that a failed
/// write (full disk, file size limit) leaves what stood there whole and no partial file behind.
/// Refuses a path that holds something other than a regular file (kNotARegularFile).
int replaceFile(const std::string& path, const std::string& bytes);

/// "No space left on device", from an errno value or kNotARegularFile.
std::string errorText(int error);

}  // namespace platform
