/*
 * Covers both ends of the analytics file. On the writing side, logEvent() holds events back until
 * defaultInstance() starts the log, after which they go to the file as one JSON line each. On the
 * reading side, summariseAdRevenue() takes such lines, adds up the ad impressions by format and
 * network and counts the lines it can't use, and formatAdRevenueReport() turns the sums into text.
 * LocalAnalytics::formatLine() joins the two, since several report tests build their input with
 * it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/AdRevenueReport.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/storage/StorageTestSupport.h"

using platform::AnalyticsParameter;
using platform::DependencyStatus;
using platform::LocalAnalytics;

namespace {

class LocalAnalyticsTest : public ::testing::Test {
 public:
  LocalAnalyticsTest() {
    // The running test's name goes into the folder name, so tests of this fixture don't share a
    // file. Clearing the folder first removes what an interrupted run may have left, which would
    // otherwise be read as extra events.
    dir = std::filesystem::path(::testing::TempDir()) /
          ("analytics-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    path = (dir / "analytics.jsonl").string();
  }
  ~LocalAnalyticsTest() override { std::filesystem::remove_all(dir); }

  // Reads the file afresh on each call. A missing file gives an empty list, because the stream
  // fails to open and the loop never starts.
  std::vector<nlohmann::json> lines() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));  // throws on a torn line
    return out;
  }

  std::filesystem::path dir;
  std::string path;
};

TEST_F(LocalAnalyticsTest, EventsBeforeStartUpAreWrittenOnceItIsUpWithTheirParametersInOrder) {
  LocalAnalytics analytics(path);
  // The names are deliberately out of alphabetical order, so sorting them would be noticed below.
  analytics.logEvent("early", {{"b", std::string("x")}, {"a", 0.0}});
  // Logging alone must not create the file; the event waits in memory until start-up.
  EXPECT_FALSE(std::filesystem::exists(path));
  analytics.defaultInstance();
  analytics.logEvent("late", {{"value", 0.25}, {"currency", std::string("USD")}});
  analytics.defaultInstance();  // a second call starts nothing again
  const auto got = lines();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0]["name"], "early");
  // Parameters are an array of pairs because a JSON object in this library sorts its keys. The
  // double 0.0 keeps its decimal point in the text.
  EXPECT_EQ(got[0]["parameters"].dump(), R"([["b","x"],["a",0.0]])");
  EXPECT_EQ(got[1]["parameters"].dump(), R"([["value",0.25],["currency","USD"]])");
  EXPECT_TRUE(got[1]["time"].is_string());
}

TEST_F(LocalAnalyticsTest, ManyThreadsWriteOnlyWholeLinesAndLoseNone) {
  constexpr int kThreads = 8, kEach = 400;
  LocalAnalytics analytics(path);
  // Holds the threads back until all have been created, so that their writes really overlap.
  std::atomic<int> go{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      while (!go) std::this_thread::yield();
      for (int i = 0; i < kEach; ++i) {
        // Only thread 0 starts the log, at its 200th index, while the others may be in the middle
        // of logging. This puts the change from buffering to writing under load, where an event
        // could be lost or written out of order.
        if (t == 0 && i == kEach / 2) analytics.defaultInstance();  // start-up in the middle of it all
        // The padding makes each line longer than 200 bytes, which makes mixed-up writes from
        // several threads easier to catch.
        analytics.logEvent("e", {{"thread", double(t)}, {"i", double(i)}, {"pad", std::string(200, 'p')}});
      }
    });
  go = 1;
  for (auto& t : threads) t.join();
  // analytics is still alive here, so the lines must have reached the file without help from its
  // destructor.
  const auto got = lines();
  ASSERT_EQ(got.size(), size_t(kThreads * kEach));
  // next[t] is the index expected from thread t's next line. Lines of different threads may
  // alternate freely, but those of one thread must run 0, 1, 2 and so on up to 399.
  std::vector<int> next(kThreads, 0);
  for (const auto& e : got) {
    // Each parameter is a name and value pair, so [0][1] is the value of "thread" and [1][1] that
    // of "i".
    const int t = int(e["parameters"][0][1].get<double>());
    EXPECT_EQ(int(e["parameters"][1][1].get<double>()), next[size_t(t)]++);  // each thread's order kept
  }
}

TEST_F(LocalAnalyticsTest, DependencyCheckCompletesOnAnotherThreadWithItsStatus) {
  struct Case {
    std::string path;
    // Without a value the check finds out the status itself; with one it reports that status.
    std::optional<DependencyStatus> forced;
    DependencyStatus expected;
  };
  // The second path lies in a folder that doesn't exist, so the file can't be created. The third
  // uses the good path again, so its status can come only from the forced value.
  const Case cases[] = {
      {path, std::nullopt, DependencyStatus::Available},
      {(dir / "missing" / "analytics.jsonl").string(), std::nullopt, DependencyStatus::UnavailablePermission},
      {path, DependencyStatus::UnavailableDisabled, DependencyStatus::UnavailableDisabled},
  };
  for (const auto& c : cases) {
    LocalAnalytics analytics(c.path, c.forced);
    // Both variables are written by the callback on another thread with no lock. Reading them is
    // valid only after stop(), which has to have waited for the callback.
    std::optional<DependencyStatus> status;
    std::thread::id ranOn;
    analytics.checkAndFixDependenciesAsync([&](DependencyStatus s) {
      status = s;
      ranOn = std::this_thread::get_id();
    });
    analytics.stop();
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, c.expected);
    EXPECT_NE(ranOn, std::this_thread::get_id());
  }
}

TEST(AdRevenueReportTest, AddsUpImpressionsAndSkipsDamagedLines) {
  // formatLine() returns the line without its line break, so one is added here.
  auto impression = [](const char* format, const char* source, double value) {
    return LocalAnalytics::formatLine("t", "ad_impression",
                                      {{"ad_platform", std::string("AppLovin")},
                                       {"ad_source", std::string(source)},
                                       {"ad_unit_name", std::string("u")},
                                       {"ad_format", std::string(format)},
                                       {"value", value},
                                       {"currency", std::string("USD")}}) +
           "\n";
  };
  // Kept in a variable because its first half is used again below as the torn line.
  const std::string whole = impression("BANNER", "N1", 0.5);
  std::stringstream file;
  file << impression("INTER", "N1", 0.25) << impression("REWARDED", "N2", 1.0) << whole << impression("BANNER", "N2", 0)
       << LocalAnalytics::formatLine("t", "other", {}) << "\n"
       << whole.substr(0, whole.size() / 2) << "\n"                                    // torn
       << "not json\n"                                                                  // garbage
       << R"({"time":"t","name":"ad_impression","parameters":[["ad_format","INTER"]]})" << "\n"  // fields missing
       << R"({"time":"t","name":"ad_impression","parameters":[["ad_format","INTER"],["ad_source","N1"],["value","1"]]})"
       << "\n";
  // The good lines are worth 0.25 + 1.0 + 0.5 + 0 = 1.75 in four impressions, the last one
  // counting although it earned nothing.
  const auto r = platform::summariseAdRevenue(file);
  // The four are the torn half, the plain text, the line without source and value, and the line
  // whose value is the string "1" instead of a number.
  EXPECT_EQ(r.damagedLines, 4);
  // A well-formed event of another name is not damage and has its own count.
  EXPECT_EQ(r.otherEvents, 1);
  EXPECT_EQ(r.total.impressions, 4);
  EXPECT_DOUBLE_EQ(r.total.revenue, 1.75);
  EXPECT_EQ(r.byFormat.at("BANNER").impressions, 2);
  EXPECT_DOUBLE_EQ(r.byFormat.at("BANNER").revenue, 0.5);
  EXPECT_DOUBLE_EQ(r.byNetwork.at("N2").revenue, 1.0);
  const std::string text = platform::formatAdRevenueReport(r);
  EXPECT_NE(text.find("Skipped damaged lines: 4\n"), std::string::npos) << text;
  // Compares the whole row, so the indent, the column widths and the six decimals are all fixed by
  // this line.
  EXPECT_NE(text.find("  REWARDED                  1 impressions      1.000000 USD\n"), std::string::npos) << text;
}

TEST(AdRevenueReportTest, ANetworkNameOfAnyLengthKeepsItsWholeRow) {
  const std::string network(300, 'n');
  // Platform, unit name and currency are left out: format, source and value are enough for an
  // impression to count.
  std::stringstream file(LocalAnalytics::formatLine("t", "ad_impression",
                                                    {{"ad_source", network},
                                                     {"ad_format", std::string("INTER")},
                                                     {"value", 0.25}}) +
                         "\n");
  const std::string text = platform::formatAdRevenueReport(platform::summariseAdRevenue(file));
  // The row must widen to fit the 300 characters. Matching on into "Total:" shows that the end of
  // the row and its line break survive as well.
  EXPECT_NE(text.find("  " + network + "      1 impressions      0.250000 USD\nTotal:\n"), std::string::npos) << text;
}

// A FIFO in place of the file would block the check and the exit for ever: it is refused.
TEST_F(LocalAnalyticsTest, AFifoInPlaceOfTheFileIsRefusedWithoutBlocking) {
  // Opening a FIFO for writing normally waits until some process opens it for reading, and here
  // none ever does.
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  // Run in a child process so that a blocked open can't hang the test program; the alarm ends the
  // child after 20 seconds.
  const int code = storage_test::runInChild([&] {
    ::alarm(20);
    // Failures are gathered as bits and handed back as the result, so 3 means that both checks
    // failed.
    int failed = 0;
    LocalAnalytics analytics(path);
    std::optional<DependencyStatus> status;
    analytics.checkAndFixDependenciesAsync([&](DependencyStatus s) { status = s; });
    analytics.stop();
    if (status != DependencyStatus::UnavailablePermission) failed |= 1;
    analytics.defaultInstance();
    analytics.logEvent("e", {});
    // After the refusal the log hasn't started, and the one event is still held in the buffer.
    if (analytics.started() || analytics.buffered() != 1) failed |= 2;
    return failed;
  });
  EXPECT_EQ(code, 0) << "1: wrong status, 2: started on the FIFO, -1: blocked";
}

// The value is inserted as raw JSON text, so a caller can pass a number, a quoted string or null.
// Format and source are not escaped either, which lets JSON escapes in them reach the parser.
std::string impressionLine(const std::string& format, const std::string& source, const std::string& value) {
  return R"({"time":"t","name":"ad_impression","parameters":[["ad_format",")" + format + R"("],["ad_source",")" +
         source + R"("],["value",)" + value + "]]}\n";
}

// Revenue that is not a finite, non-negative amount, and lines too long to be events, are
// counted as damaged instead of added up.
TEST(AdRevenueReportTest, ValuesThatAreNoAmountAndOverlongLinesAreCountedAsDamaged) {
  struct Case {
    std::string value;
    bool counted;
  } cases[] = {{"0.5", true}, {"0", true}, {"-0.5", false}, {"1e999", false}, {"-1e999", false},
               {"\"0.5\"", false}, {"null", false}, {"1e308", true}};
  std::string file;
  double expected = 0.0;
  int damaged = 0;
  for (const auto& c : cases) {
    file += impressionLine("INTER", "net", c.value);
    // Only accepted values are converted, because std::stod throws on one out of range such as
    // 1e999.
    if (c.counted) expected += std::stod(c.value);
    damaged += !c.counted;
  }
  // The total already holds 1e308, and 2e308 is beyond the largest double, about 1.8e308. The line
  // is valid by itself but is refused for what it would do to the sum.
  file += impressionLine("INTER", "net", "1e308");  // would make the total infinite
  // The format name alone fills the limit, so the surrounding JSON pushes the line over it.
  file += impressionLine(std::string(platform::kMaxAnalyticsLineBytes, 'f'), "net", "1");
  std::stringstream in(file);
  const auto r = platform::summariseAdRevenue(in);
  // Five of the cases are not amounts, which with the two lines above makes 7. The three
  // impressions are 0.5, 0 and 1e308.
  EXPECT_EQ(r.damagedLines, damaged + 2);
  EXPECT_EQ(r.total.impressions, 3);
  EXPECT_DOUBLE_EQ(r.total.revenue, expected);
  EXPECT_EQ(platform::formatAdRevenueReport(r).find("inf"), std::string::npos);
}

TEST(AdRevenueReportTest, NamesFromTheFileReachTheTerminalPrintable) {
  // The escapes are decoded by the JSON parser, so the names really hold the control characters
  // ESC, BEL and U+009B. The last one takes two bytes in UTF-8, c2 9b, and the report shows each
  // of them in hexadecimal.
  std::stringstream in(impressionLine("\\u001b]0;owned\\u0007", "net\\u009b31m", "0.25") +
                       impressionLine(std::string(5000, 'x'), "net", "0.25"));
  const std::string text = platform::formatAdRevenueReport(platform::summariseAdRevenue(in));
  EXPECT_NE(text.find("\\x1b]0;owned\\x07"), std::string::npos) << text;
  EXPECT_NE(text.find("net\\xc2\\x9b31m"), std::string::npos) << text;
  // The cast matters where char is signed: a byte from 0x80 up would be negative there and fail
  // the comparison.
  for (const char c : text) EXPECT_TRUE(c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)) << int(c);
  // A name that is too long keeps its first kMaxReportNameBytes bytes and is followed by its full
  // length.
  EXPECT_NE(text.find(std::string(platform::kMaxReportNameBytes, 'x') + "... (5000 bytes in all)"), std::string::npos);
}

TEST(AdRevenueReportTest, TheFileMustBeARegularOne) {
  storage_test::TempFolder folder;
  const std::string path = folder.path() + "/analytics.jsonl";
  platform::AdRevenueReport r;
  // A failure to open comes back as the errno value, and 0 means success.
  EXPECT_EQ(platform::summariseAdRevenueFile(path, r), ENOENT);
  storage_test::writeBytes(path, impressionLine("BANNER", "net", "0.5") + impressionLine("BANNER", "net", "0.25"));
  EXPECT_EQ(platform::summariseAdRevenueFile(path, r), 0);
  EXPECT_EQ(r.byFormat["BANNER"].impressions, 2);
  // /dev/zero never ends, so reading it for a line would not finish; it is refused for its file
  // type.
  EXPECT_EQ(platform::summariseAdRevenueFile("/dev/zero", r), platform::kNotARegularFile);
}

}  // namespace

// The line's fields keep their order (time, name, parameters), each parameter a pair in the order
// given; text is escaped as JSON, bad UTF-8 replaced, and a number that JSON cannot hold is null.
TEST(LocalAnalyticsLineTest, AnEventIsOneJsonLineOfItsFieldsInOrder) {
  // The last case checks the replacements: the stray byte ff and the unfinished sequence c3 each
  // become U+FFFD, bytes ef bf bd, and NaN becomes null. In the case before it, 3.0 keeps its
  // decimal point and -0.0 its sign.
  const struct {
    std::string time, name;
    std::vector<platform::AnalyticsParameter> parameters;
    std::string line;
  } cases[] = {
      {"2026-12-24T04:40:00Z", "level_start", {}, R"({"time":"2026-12-24T04:40:00Z","name":"level_start","parameters":[]})"},
      {"t", "ad_impression",
       {{"ad_format", std::string("INTER")}, {"value", 0.1}, {"n", 3.0}, {"big", 1e300}, {"neg", -0.0}},
       R"({"time":"t","name":"ad_impression","parameters":[["ad_format","INTER"],["value",0.1],["n",3.0],["big",1e+300],["neg",-0.0]]})"},
      {"t\"q", "a\\b\n\x01", {{"bad\xff", std::string("x\xc3")}, {"nan", std::nan("")}},
       "{\"time\":\"t\\\"q\",\"name\":\"a\\\\b\\n\\u0001\",\"parameters\":[[\"bad\xEF\xBF\xBD\",\"x\xEF\xBF\xBD\"],[\"nan\",null]]}"},
  };
  for (const auto& c : cases) EXPECT_EQ(LocalAnalytics::formatLine(c.time, c.name, c.parameters), c.line) << c.line;
}
