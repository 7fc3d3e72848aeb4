#pragma once
#include <cstddef>
#include <string>

#include "platform/storage/RegularFile.h"

namespace platform {

/// The file operations a preferences save and load are made of, one call each, so that tests
/// can fail or interrupt any one of them. Every call returns 0 or an errno value
/// (or kNotARegularFile).
class FileOps {
 public:
  virtual ~FileOps() = default;

  /// Creates the folder and its missing parents.
  virtual int makeFolders(const std::string& path);
  virtual bool exists(const std::string& path);
  /// Reads the whole file, refusing one larger than maxBytes (EFBIG) and anything that is not a
  /// regular file (kNotARegularFile), without blocking on a FIFO.
  virtual int readFile(const std::string& path, std::string& out, size_t maxBytes);

  /// Creates the file anew for writing, removing what stood at the path first and never
  /// following a link there; fd receives the descriptor.
  virtual int openForWrite(const std::string& path, int& fd);
  /// Writes all size bytes, going on after short writes.
  virtual int writeAll(int fd, const char* data, size_t size);
  virtual int syncFile(int fd);
  virtual int closeFile(int fd);
  /// Replaces `to` atomically when it exists.
  virtual int rename(const std::string& from, const std::string& to);
  /// Makes the folder's entries (created and renamed files) durable.
  virtual int syncFolder(const std::string& path);
  virtual int remove(const std::string& path);
};

}  // namespace platform
