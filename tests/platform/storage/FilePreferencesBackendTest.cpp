/*
 * Checks that saved preferences survive damage, failed file operations, killed processes, a full
 * disk and odd things lying in the folder. A backend loads first and then saves: the new bytes go
 * to a .tmp file, the current file becomes .bak, and the .tmp takes its place. The tests put a
 * folder in some state, run a backend on it, then look at the files or ask loadFresh what the next
 * run would find. Faults come from file operations handed to the backend, and whatever must end or
 * limit a process happens in a child.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "StorageTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/FilePreferencesBackend.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/PreferencesFile.h"

using platform::FilePreferencesBackend;
using platform::Log;
using platform::LogCapture;
using platform::LogLevel;
using platform::PrefMap;
using storage_test::exists;
using storage_test::readBytes;
using storage_test::ScriptedFileOps;
using storage_test::TempFolder;
using storage_test::UnsyncedFileOps;
using storage_test::writeBytes;

namespace {

// The three saves differ in cash (1000, 1750, 2600), and kNew has two more keys, so comparing
// whole maps shows which save was read.
const PrefMap kOlder = {
    {"initialvalue", 1}, {"cash", 1000}, {"unlocklevel", 1}, {"steeringmode", std::string("wheel")}};
const PrefMap kOld = {{"initialvalue", 1}, {"cash", 1750}, {"unlocklevel", 3}, {"steeringmode", std::string("wheel")}};
const PrefMap kNew = {{"initialvalue", 1}, {"cash", 2600}, {"unlocklevel", 4},
                      {"car2", 1},         {"rateus", 2},  {"steeringmode", std::string("wheel")}};

int errorLines(const LogCapture& logs) {
  return int(std::count_if(logs.lines().begin(), logs.lines().end(),
                           [](const auto& l) { return l.level == LogLevel::Error; }));
}

/// What a new run of the game finds in the folder, and what it logged while looking.
struct Found {
  PrefMap values;
  std::vector<std::string> lines;
};
// Loading can change the folder, because a damaged file is renamed as it is found;
// DamagedCopiesAreNeverOverwrittenByLaterOnes calls this for that effect alone. The log is its
// own, so nothing from here counts in the fixture's logs.
Found loadFresh(const std::string& folder) {
  Log log;
  LogCapture logs(log);
  FilePreferencesBackend backend(folder, std::make_unique<UnsyncedFileOps>());
  Found found{backend.load(log), {}};
  found.lines = logs.texts();
  return found;
}

class FilePreferencesBackendTest : public ::testing::Test {
 protected:
  /// Saves each map in turn with a backend of its own, as successive runs would.
  void saveRuns(std::initializer_list<PrefMap> runs) {
    // Each save turns the previous file into the backup, so {a, b, c} ends with c as the main file
    // and b as the backup. A failed ASSERT leaves this helper only, and the calling test goes on.
    for (const auto& values : runs) {
      FilePreferencesBackend backend(folder.path());
      backend.load(log);
      ASSERT_TRUE(backend.save(values, log));
    }
  }
  std::string file(const std::string& name) const { return folder.path() + "/" + name; }

  // folder comes before main and backup because their initialisers call file(), which reads
  // folder.path(); members are set up in the order they are declared.
  TempFolder folder;
  Log log;
  LogCapture logs{log};
  const std::string main = file(FilePreferencesBackend::kFileName);
  const std::string backup = main + ".bak";
};

TEST_F(FilePreferencesBackendTest, PreferencesWrittenInOneProcessAreReadByTheNext) {
  // The writer never shuts down: what reached the disk is what the end of its frame saved.
  const int code = storage_test::runInChild([&] {
    platform::Engine engine(std::make_unique<FilePreferencesBackend>(folder.path()));
    engine.prefs().setInt("cash", 2600);
    engine.prefs().setInt("car2", 1);
    engine.prefs().setString("steeringmode", "wheel");
    engine.fixedFrame();
    return engine.prefs().dirty() ? 1 : 0;
  });
  ASSERT_EQ(code, 0);

  platform::Preferences prefs(std::make_unique<FilePreferencesBackend>(folder.path()), log);
  EXPECT_EQ(prefs.getInt("cash"), 2600);
  EXPECT_EQ(prefs.getInt("car2"), 1);
  EXPECT_EQ(prefs.getString("steeringmode"), "wheel");
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(FilePreferencesBackendTest, EachSaveKeepsThePreviousOneAsTheBackup) {
  saveRuns({kOlder, kOld, kNew});
  PrefMap previous;
  EXPECT_EQ(platform::PreferencesFile::decode(readBytes(backup), previous), "");
  EXPECT_EQ(previous, kOld);
  EXPECT_EQ(loadFresh(folder.path()).values, kNew);
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"preferences.dat", "preferences.dat.bak"}));
}

// Every way a file can come back damaged, each with and without a good backup beside it.
TEST_F(FilePreferencesBackendTest, ADamagedFileIsReportedOnceSetAsideAndTheBackupUsed) {
  saveRuns({kOld, kNew});
  const std::string good = readBytes(main);
  const std::string goodBackup = readBytes(backup);
  // The size and checksum are worked out afresh for the payload, so the version or the value's
  // type is the only thing wrong in the cases made with it.
  const auto withHeader = [](int version, const std::string& payload) {
    return platform::PreferencesFile::header(version, payload.size(), platform::PreferencesFile::crc32(payload)) +
           payload;
  };
  std::vector<std::pair<std::string, std::string>> cases = {
      {"empty", ""},
      {"zero bytes", std::string(good.size(), '\0')},
      {"wrong version", withHeader(2, good.substr(good.find('\n') + 1))},
      {"wrong type", withHeader(1, "{\"cash\":[]}\n")},
  };
  for (size_t n = 1; n < good.size(); ++n) cases.push_back({"cut at " + std::to_string(n), good.substr(0, n)});
  for (size_t i = 0; i < good.size(); ++i)
    for (int bit = 0; bit < 8; ++bit) {
      std::string flipped = good;
      // Flipping bit 0 of a digit '2' (0x32) gives '3' (0x33), which would still read as a number,
      // so a change like this has to be caught by the checksum.
      flipped[i] = char(flipped[i] ^ (1 << bit));
      cases.push_back({"bit " + std::to_string(bit) + " of byte " + std::to_string(i), flipped});
    }

  for (const bool withBackup : {true, false})
    for (const auto& [name, bytes] : cases) {
      SCOPED_TRACE(name + (withBackup ? ", with a backup" : ", alone"));
      folder.clear();
      writeBytes(main, bytes);
      if (withBackup) writeBytes(backup, goodBackup);
      logs.clear();

      FilePreferencesBackend backend(folder.path(), std::make_unique<UnsyncedFileOps>());
      EXPECT_EQ(backend.load(log), withBackup ? kOld : PrefMap{});
      ASSERT_EQ(logs.lines().size(), 1u);
      EXPECT_EQ(logs.lines()[0].level, LogLevel::Error);
      EXPECT_NE(logs.lines()[0].text.find(main + " is damaged ("), std::string::npos) << logs.lines()[0].text;
      EXPECT_EQ(readBytes(FilePreferencesBackend::damagedPath(main, 1)), bytes);
      EXPECT_FALSE(exists(main));

      // The next save neither loses the backup nor touches the damaged copy.
      ASSERT_TRUE(backend.save(kNew, log));
      // main was set aside by the load, so this save has no current file to turn into a backup,
      // and the good backup must stay as it was.
      EXPECT_EQ(exists(backup) ? readBytes(backup) : "", withBackup ? goodBackup : "");
      EXPECT_EQ(readBytes(FilePreferencesBackend::damagedPath(main, 1)), bytes);
      EXPECT_EQ(loadFresh(folder.path()).values, kNew);
    }
}

TEST_F(FilePreferencesBackendTest, DamagedCopiesAreNeverOverwrittenByLaterOnes) {
  saveRuns({kOld});
  const std::string damage[] = {"first damage", "second damage", "third damage"};
  // Each load moves main to the next free number, so the three rounds end up under 1, 2 and 3 with
  // their bytes in order.
  for (const auto& bytes : damage) {
    writeBytes(main, bytes);
    loadFresh(folder.path());
  }
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(readBytes(FilePreferencesBackend::damagedPath(main, n)), damage[n - 1]);
}

TEST_F(FilePreferencesBackendTest, WhichCopyIsUsedWhenOneOrBothAreDamagedOrMissing) {
  saveRuns({kOld, kNew});
  const std::string goodMain = readBytes(main), goodBackup = readBytes(backup);
  enum class Copy { Good, Damaged, Missing };
  // Both copies are checked on each load, so a damaged backup is reported and set aside even when
  // main is good and its values are used. A missing main with a good backup is no error: a save
  // stopped between its two renames leaves just that state. The errors column counts damage
  // reports, one for each damaged copy.
  struct Case {
    Copy main, backup;
    PrefMap expected;
    int errors;
  } cases[] = {
      {Copy::Good, Copy::Good, kNew, 0},     {Copy::Good, Copy::Damaged, kNew, 1},
      {Copy::Damaged, Copy::Good, kOld, 1},  {Copy::Damaged, Copy::Damaged, {}, 2},
      {Copy::Missing, Copy::Good, kOld, 0},  {Copy::Missing, Copy::Damaged, {}, 1},
      {Copy::Damaged, Copy::Missing, {}, 1}, {Copy::Missing, Copy::Missing, {}, 0},
  };
  const auto place = [](const std::string& path, Copy copy, const std::string& good) {
    if (copy != Copy::Missing) writeBytes(path, copy == Copy::Good ? good : good.substr(0, good.size() / 2));
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "main " << int(c.main) << ", backup " << int(c.backup));
    folder.clear();
    place(main, c.main, goodMain);
    place(backup, c.backup, goodBackup);
    const Found found = loadFresh(folder.path());
    EXPECT_EQ(found.values, c.expected);
    EXPECT_EQ(exists(FilePreferencesBackend::damagedPath(main, 1)), c.main == Copy::Damaged);
    EXPECT_EQ(exists(FilePreferencesBackend::damagedPath(backup, 1)), c.backup == Copy::Damaged);
    int errors = 0;
    for (const auto& line : found.lines) errors += line.find(" is damaged (") != std::string::npos;
    EXPECT_EQ(errors, c.errors);
  }
}

TEST_F(FilePreferencesBackendTest, AFileThatCannotBeSetAsideIsNeverReplaced) {
  saveRuns({kOld, kNew});
  writeBytes(main, "garbage");
  auto ops = std::make_unique<ScriptedFileOps>();
  // The backend takes ownership of the file operations, so script is a borrowed pointer, good for
  // as long as backend lives.
  auto* script = ops.get();
  script->arm(ScriptedFileOps::Fault::FailForGood, -1, "rename preferences.dat preferences.dat.damaged-1");
  FilePreferencesBackend backend(folder.path(), std::move(ops));
  EXPECT_EQ(backend.load(log), kOld);
  // Saving would rename the damaged main over the good backup, so as long as it cannot be set
  // aside the save is refused.
  EXPECT_FALSE(backend.save(kNew, log));
  EXPECT_EQ(readBytes(main), "garbage");
  EXPECT_EQ(errorLines(logs), 2);

  script->disarm();
  // The save itself tries again to set the file aside before it writes, so the same backend
  // recovers without a new load.
  ASSERT_TRUE(backend.save(kNew, log));
  EXPECT_EQ(readBytes(FilePreferencesBackend::damagedPath(main, 1)), "garbage");
  EXPECT_EQ(loadFresh(folder.path()).values, kNew);
}

// A save of kNew over kOld (with kOlder as its backup), interrupted at each of its file
// operations in turn, leaves exactly kOld or kNew, and kNew once the save said so.
class SaveInterruptedTest : public FilePreferencesBackendTest {
 protected:
  // Runs one save without faults to learn its eight file operations, which the tests then
  // interrupt by index. A fatal failure here makes gtest skip the test body, so no test walks a
  // list other than the one expected.
  void SetUp() override {
    saveRuns({kOlder, kOld});
    auto ops = std::make_unique<ScriptedFileOps>();
    auto* script = ops.get();
    FilePreferencesBackend counted(folder.path(), std::move(ops));
    counted.load(log);
    script->arm(ScriptedFileOps::Fault::None);
    ASSERT_TRUE(counted.save(kOld, log));
    operations = script->calls;
    // The new bytes are on the disk before they take the old file's name, and the names are on
    // the disk before the save reports success: no power cut can leave anything else.
    ASSERT_EQ(operations, (std::vector<std::string>{"makeFolders " + folder.name(), "openForWrite preferences.dat.tmp",
                                                    "writeAll", "syncFile", "closeFile",
                                                    "rename preferences.dat preferences.dat.bak",
                                                    "rename preferences.dat.tmp preferences.dat",
                                                    "syncFolder " + folder.name()}));
  }
  void startOver() {
    folder.clear();
    saveRuns({kOlder, kOld});
    logs.clear();
  }
  /// After the interruption: a new run finds one whole save, with nothing to report as damaged.
  void expectOldOrNew(bool saveSucceeded) {
    const Found found = loadFresh(folder.path());
    // A save that reported failure may still have put the new file in place, for example when
    // syncFolder fails after both renames, so either map is right then.
    if (saveSucceeded)
      EXPECT_EQ(found.values, kNew);
    else
      EXPECT_TRUE(found.values == kOld || found.values == kNew);
    for (const auto& line : found.lines) EXPECT_EQ(line.find("damaged"), std::string::npos) << line;
  }
  /// The next save after the trouble goes through and keeps a whole backup.
  void expectRecovers(FilePreferencesBackend& backend) {
    ASSERT_TRUE(backend.save(kNew, log));
    expectOldOrNew(true);
    PrefMap previous;
    EXPECT_EQ(platform::PreferencesFile::decode(readBytes(backup), previous), "");
    // If the interrupted save had already put kNew in place, this save makes that file the backup;
    // otherwise kOld is still there.
    EXPECT_TRUE(previous == kOld || previous == kNew);
  }

  std::vector<std::string> operations;  ///< the file operations of one save
};

TEST_F(SaveInterruptedTest, TheWriterKilledAtEachOperation) {
  // The list has eight operations, so k runs from 0 to 8; at 8 no operation is left to be killed
  // at, and the save must succeed with exit code 0.
  for (size_t k = 0; k <= operations.size(); ++k) {
    SCOPED_TRACE(k < operations.size() ? "killed at " + operations[k] : "killed after the save");
    startOver();
    // Ending a process loses nothing already handed to the system, so this loop cannot show a
    // missing sync. The order of operations checked in SetUp covers that.
    const int code = storage_test::runInChild([&] {
      auto ops = std::make_unique<ScriptedFileOps>();
      auto* script = ops.get();
      FilePreferencesBackend backend(folder.path(), std::move(ops));
      backend.load(log);
      script->arm(ScriptedFileOps::Fault::Kill, int(k));
      return backend.save(kNew, log) ? 0 : 1;
    });
    ASSERT_EQ(code, k < operations.size() ? ScriptedFileOps::kKilledExitCode : 0);
    expectOldOrNew(code == 0);
    FilePreferencesBackend next(folder.path());
    next.load(log);
    expectRecovers(next);
  }
}

TEST_F(SaveInterruptedTest, EachOperationFailingOnceOrForGood) {
  for (const auto fault : {ScriptedFileOps::Fault::FailOnce, ScriptedFileOps::Fault::FailForGood})
    for (size_t k = 0; k < operations.size(); ++k) {
      SCOPED_TRACE(operations[k] + (fault == ScriptedFileOps::Fault::FailOnce ? " failing once" : " failing for good"));
      startOver();
      auto ops = std::make_unique<ScriptedFileOps>();
      auto* script = ops.get();
      FilePreferencesBackend backend(folder.path(), std::move(ops));
      backend.load(log);
      script->arm(fault, int(k), operations[k]);
      // Even a fault that happens once fails this save; the retry is a later call, here the one in
      // expectRecovers.
      EXPECT_FALSE(backend.save(kNew, log));
      EXPECT_EQ(errorLines(logs), 1);
      EXPECT_FALSE(exists(main + ".tmp")) << "a failed save leaves its partial file behind";
      expectOldOrNew(false);
      if (fault == ScriptedFileOps::Fault::FailForGood) {
        EXPECT_FALSE(backend.save(kNew, log));
        expectOldOrNew(false);
        script->disarm();
      }
      // The same backend goes on here, where the killed writer is followed by a new one, so a
      // failure may leave no state in it that blocks later saves.
      expectRecovers(backend);
    }
}

TEST_F(FilePreferencesBackendTest, AFullDiskFailsTheSaveAndKeepsThePreviousOne) {
  saveRuns({kOld});
  const std::string before = readBytes(main);
  // Bits of the exit code, one per check that failed in the child.
  const int code = storage_test::runInChild([&] {
    int failed = 0;
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlim_t unlimited = limit.rlim_cur;
    // Writing past 4096 bytes raises SIGXFSZ, which ends a process by default; ignored, it lets
    // the write fail with EFBIG, the "File too large" looked for below. Limit and signal handling
    // belong to the whole process, hence the child.
    limit.rlim_cur = 4096;
    ::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 64;

    LogCapture childLogs(log);
    platform::Preferences prefs(std::make_unique<FilePreferencesBackend>(folder.path()), log);
    // Four values of 4000 characters make 16000, well past the limit, while each stays under the
    // 4096 that the file format takes for one string.
    for (int i = 0; i < 4; ++i) prefs.setString("note" + std::to_string(i), std::string(4000, 'n'));
    if (prefs.flush()) failed |= 1;
    if (errorLines(childLogs) != 1 || childLogs.lines()[0].text.find("File too large") == std::string::npos)
      failed |= 2;
    if (loadFresh(folder.path()).values != kOld) failed |= 4;

    // Once there is room again, the frames' own retries save it.
    limit.rlim_cur = unlimited;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // The loop ends as soon as nothing is left to save; the upper bound turns retries that never
    // succeed into bit 8 instead of an endless loop.
    for (int frame = 0; frame < 4 * platform::Preferences::kMaxRetryFrames && prefs.dirty(); ++frame)
      prefs.flushIfDirty();
    if (prefs.dirty() || loadFresh(folder.path()).values.count("note3") == 0) failed |= 8;
    return failed;
  });
  EXPECT_EQ(code, 0) << "1: reported as saved, 2: no single clear log line, 4: previous save not intact, "
                        "8: not saved once there was room";
}

// A link planted where the save writes its temporary file is replaced, never written through.
TEST_F(FilePreferencesBackendTest, ALinkAtTheTemporaryFileIsNeverFollowed) {
  TempFolder elsewhere;
  const std::string victim = elsewhere.path() + "/victim";
  const std::string absent = elsewhere.path() + "/absent";
  // Writing through the first link would change an existing file, and through the second, which
  // points at nothing, would create one.
  for (const std::string& target : {victim, absent}) {
    SCOPED_TRACE(target);
    folder.clear();
    elsewhere.clear();
    writeBytes(victim, "someone else's file");
    std::filesystem::create_symlink(target, main + ".tmp");
    saveRuns({kOld});
    EXPECT_EQ(readBytes(victim), "someone else's file");
    EXPECT_FALSE(exists(absent));
    EXPECT_FALSE(std::filesystem::is_symlink(main));
    EXPECT_EQ(loadFresh(folder.path()).values, kOld);
  }
}

/// The real file operations, with every read of one file refused as unreadable.
class UnreadableFileOps : public UnsyncedFileOps {
 public:
  explicit UnreadableFileOps(std::string path) : path_(std::move(path)) {}
  // EACCES is the errno that the log words as "Permission denied". The path is compared as text,
  // so it must be spelled just as the backend builds it.
  int readFile(const std::string& path, std::string& out, size_t maxBytes) override {
    return path == path_ ? EACCES : UnsyncedFileOps::readFile(path, out, maxBytes);
  }

 private:
  std::string path_;
};

// A whole save that cannot be read just now is not damage: it stays where it is, the game runs
// from the backup in memory, and no save replaces it.
TEST_F(FilePreferencesBackendTest, AnUnreadableSaveIsKeptWhereItIsAndNeverReplaced) {
  saveRuns({kOld, kNew});
  const std::string mainBytes = readBytes(main), backupBytes = readBytes(backup);
  FilePreferencesBackend backend(folder.path(), std::make_unique<UnreadableFileOps>(main));
  EXPECT_EQ(backend.load(log), kOld);
  ASSERT_EQ(errorLines(logs), 1);
  EXPECT_NE(logs.lines()[0].text.find(main + " cannot be read (Permission denied)"), std::string::npos)
      << logs.lines()[0].text;
  EXPECT_NE(logs.lines()[0].text.find("going on from the backup " + backup + " in memory"), std::string::npos)
      << logs.lines()[0].text;

  // main still holds kNew though memory holds kOld, so a save now would put older progress in the
  // place of newer; the loadFresh below shows that kNew is still there.
  EXPECT_FALSE(backend.save(kOlder, log));
  EXPECT_EQ(errorLines(logs), 2);
  EXPECT_EQ(readBytes(main), mainBytes);
  EXPECT_EQ(readBytes(backup), backupBytes);
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"preferences.dat", "preferences.dat.bak"}));
  EXPECT_EQ(loadFresh(folder.path()).values, kNew);
}

// A FIFO, folder or device in place of a save neither blocks the start nor is moved or replaced.
TEST_F(FilePreferencesBackendTest, SomethingOtherThanAFileInPlaceOfASaveIsReportedAndLeftAlone) {
  // Opening a FIFO to read normally waits for a writer, and reading /dev/zero never comes to an
  // end, so a plain read would hang on either.
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }},
      {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
      {"a link to a device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
  };
  for (const auto& c : cases)
    for (const bool asMain : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (asMain ? " as the save" : " as the backup"));
      folder.clear();
      saveRuns({kOld, kNew});
      const std::string path = asMain ? main : backup;
      std::filesystem::remove(path);
      c.make(path);
      const std::string other = readBytes(asMain ? backup : main);
      // In a child with a deadline: a start that blocks fails the case instead of the whole run.
      const int code = storage_test::runInChild([&] {
        ::alarm(20);
        Log childLog;
        LogCapture childLogs(childLog);
        FilePreferencesBackend backend(folder.path(), std::make_unique<UnsyncedFileOps>());
        int failed = 0;
        if (backend.load(childLog) != (asMain ? kOld : kNew)) failed |= 1;
        if (errorLines(childLogs) != 1 || childLogs.lines()[0].text.find(path + " cannot be read (not a regular file)") ==
                                              std::string::npos)
          failed |= 2;
        // This is refused even when the odd thing is only in the backup's place, because a save
        // renames main onto that name.
        if (backend.save(kOlder, childLog)) failed |= 4;
        return failed;
      });
      EXPECT_EQ(code, 0) << "1: wrong values, 2: not one clear report, 4: saved over it, -1: blocked";
      EXPECT_FALSE(std::filesystem::is_regular_file(path));
      EXPECT_EQ(readBytes(asMain ? backup : main), other);
      EXPECT_FALSE(exists(FilePreferencesBackend::damagedPath(path, 1)));
    }
}

}  // namespace
