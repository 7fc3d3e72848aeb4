#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <fcntl.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "StorageTestSupport.h"
#include "platform/storage/RegularFile.h"

using storage_test::readBytes;
using storage_test::TempFolder;
using storage_test::writeBytes;

namespace {

/// What stands at a path in place of a file, made fresh for each case.
struct NotAFile {
  const char* what;
  std::function<void(const std::string&)> make;
};
const NotAFile kNotFiles[] = {
    {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }},
    {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
    {"a link to /dev/zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
};

TEST(RegularFile, ReadsOnlyRegularFilesUpToTheirLimitAndNeverBlocks) {
  TempFolder folder;
  const std::string path = folder.path() + "/settings";
  std::string text;
  EXPECT_EQ(platform::readRegularFile(path, text), ENOENT);

  writeBytes(path, std::string(100, 'x'));
  EXPECT_EQ(platform::readRegularFile(path, text, 100), 0);
  EXPECT_EQ(text, std::string(100, 'x'));
  EXPECT_EQ(platform::readRegularFile(path, text, 99), EFBIG);
  EXPECT_EQ(text, "");

  for (const auto& c : kNotFiles) {
    SCOPED_TRACE(c.what);
    folder.clear();
    c.make(path);
    // In a child with a deadline, so that a read that blocks fails instead of hanging the run.
    const int code = storage_test::runInChild([&] {
      ::alarm(20);
      std::string out;
      return platform::readRegularFile(path, out) == platform::kNotARegularFile ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    const int writing = storage_test::runInChild([&] {
      ::alarm(20);
      int fd = -1;
      const int error = platform::openRegularFile(path, O_WRONLY | O_APPEND | O_CREAT, fd);
      return error == platform::kNotARegularFile || error == EISDIR ? 0 : 1;
    });
    EXPECT_EQ(writing, 0);
  }
  EXPECT_EQ(platform::errorText(platform::kNotARegularFile), "not a regular file");
}

TEST(RegularFile, AReplacementTakesThePlaceWholeOrLeavesWhatWasThere) {
  TempFolder folder;
  const std::string path = folder.path() + "/picture.png";
  ASSERT_EQ(platform::replaceFile(path, "first"), 0);
  ASSERT_EQ(platform::replaceFile(path, "second"), 0);
  EXPECT_EQ(readBytes(path), "second");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"picture.png"});

  // A file size limit: the write fails, is reported as such, and the old picture stays whole.
  const int code = storage_test::runInChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 4096;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    return platform::replaceFile(path, std::string(10000, 'p')) == EFBIG ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(readBytes(path), "second");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"picture.png"});

  for (const auto& c : kNotFiles) {
    SCOPED_TRACE(c.what);
    folder.clear();
    c.make(path);
    EXPECT_EQ(platform::replaceFile(path, "picture"), platform::kNotARegularFile);
    EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"picture.png"});
  }
  EXPECT_EQ(platform::replaceFile(folder.path() + "/missing/picture.png", "picture"), ENOENT);
}

}  // namespace
