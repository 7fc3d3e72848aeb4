/*
 * Adds up the ad impressions of a JSON-lines file and prints them as a table. Both readers hand
 * raw pieces of bytes to a Summary, which joins them into lines, parses each line and counts it as
 * an impression, another event or a damaged line. finish() must come last, as it also takes in a
 * final line that has no newline. Memory stays bounded because the line length and the number of
 * rows are both capped.
 */
#include "platform/services/AdRevenueReport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/RegularFile.h"

namespace platform {

namespace {

/// The value of parameter `name` in the [name, value] pairs, or nullptr.
const nlohmann::json* parameter(const nlohmann::json& params, const char* name) {
  // Entries that are not pairs are skipped, and the first pair with the name wins.
  for (const auto& p : params)
    if (p.is_array() && p.size() == 2 && p[0] == name) return &p[1];
  return nullptr;
}

void add(AdRevenueTotals& t, double revenue) {
  ++t.impressions;
  t.revenue += revenue;
}

/// The row of `name`; past kMaxReportRows names, the row of the others.
AdRevenueTotals& rowOf(std::map<std::string, AdRevenueTotals>& rows, const std::string& name) {
  // A name that already has a row keeps it. The row of the others may itself be the one added at
  // the limit, so a map holds at most kMaxReportRows + 1 rows.
  if (rows.size() >= kMaxReportRows && !rows.count(name)) return rows[kOtherNamesRow];
  return rows[name];
}

std::string row(const std::string& name, const AdRevenueTotals& t) {
  // The name comes from the file: it reaches the terminal printable, and its row stays whole.
  const std::string shown = printable(name, kMaxReportNameBytes);
  char figures[96];
  std::snprintf(figures, sizeof figures, " %6lld impressions  %12.6f USD\n", static_cast<long long>(t.impressions), t.revenue);
  // Pads short names to 20 bytes so the figures line up: "INTER" gets 15 blanks. Longer names push
  // their figures to the right.
  return "  " + shown + std::string(shown.size() < 20 ? 20 - shown.size() : 0, ' ') + figures;
}

/// Adds up the lines of a file handed over in pieces of any size.
class Summary {
 public:
  // Given "ab\ncd", it completes the line "ab" and keeps "cd" for the next piece to continue.
  void feed(const char* data, size_t size) {
    for (size_t i = 0; i < size;) {
      const char* newline = static_cast<const char*>(std::memchr(data + i, '\n', size - i));
      const size_t end = newline ? size_t(newline - data) : size;
      take(data + i, end - i);
      if (newline) endLine();
      i = end + (newline ? 1 : 0);
    }
  }
  AdRevenueReport finish() {
    endLine();
    return r_;
  }

 private:
  // Once a line is too long, its text is dropped and the rest ignored until the newline, so it
  // counts as one damaged line however many pieces it spans.
  void take(const char* data, size_t size) {
    if (overlong_ || partial_.size() + size > kMaxAnalyticsLineBytes) {
      overlong_ = true;
      partial_.clear();
      return;
    }
    partial_.append(data, size);
  }
  // Empty lines count as nothing, so finish() after a closing newline adds no damaged line.
  void endLine() {
    if (overlong_) ++r_.damagedLines;
    else if (!partial_.empty()) line(partial_);
    overlong_ = false;
    partial_.clear();
  }
  void line(const std::string& line);

  std::string partial_;
  bool overlong_ = false;
  AdRevenueReport r_;
};

void Summary::line(const std::string& line) {
  AdRevenueReport& r = r_;
  // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
  const auto event = nlohmann::json::parse(line, nullptr, false);
  if (event.is_discarded() || !event.is_object() || !event.contains("name") || !event["name"].is_string() ||
      !event.contains("parameters") || !event["parameters"].is_array()) {
    ++r.damagedLines;
    return;
  }
  if (event["name"] != "ad_impression") {
    ++r.otherEvents;
    return;
  }
  const auto* format = parameter(event["parameters"], "ad_format");
  const auto* source = parameter(event["parameters"], "ad_source");
  const auto* value = parameter(event["parameters"], "value");
  // A missing or non-numeric value becomes -1, which the negative test below refuses.
  const double revenue = value && value->is_number() ? value->get<double>() : -1.0;
  if (!format || !format->is_string() || !source || !source->is_string() || !std::isfinite(revenue) ||
      revenue < 0.0 || !std::isfinite(r.total.revenue + revenue)) {
    ++r.damagedLines;
    return;
  }
  // Every check comes before the first add, so a refused impression changes none of the three
  // tallies and they keep counting the same impressions.
  add(rowOf(r.byFormat, format->get<std::string>()), revenue);
  add(rowOf(r.byNetwork, source->get<std::string>()), revenue);
  add(r.total, revenue);
}

}  // namespace

AdRevenueReport summariseAdRevenue(std::istream& lines) {
  Summary summary;
  // The last read usually falls short and reports failure, so gcount() is what still brings in the
  // tail.
  char buffer[16384];
  while (lines.read(buffer, sizeof buffer) || lines.gcount() > 0) summary.feed(buffer, size_t(lines.gcount()));
  return summary.finish();
}

// If opening fails, `out` is left alone; after a read error it holds what was summed up to there,
// alongside the error.
int summariseAdRevenueFile(const std::string& path, AdRevenueReport& out) {
  int fd = -1;
  if (int error = openRegularFile(path, O_RDONLY, fd)) return error;
  Summary summary;
  char buffer[65536];
  int error = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // Saved here because close() may change errno.
    if (n < 0) error = errno;
    if (n <= 0) break;
    summary.feed(buffer, size_t(n));
  }
  ::close(fd);
  out = summary.finish();
  return error;
}

std::string formatAdRevenueReport(const AdRevenueReport& r) {
  std::string out = "Ad impressions by format:\n";
  for (const auto& [name, t] : r.byFormat) out += row(name, t);
  out += "Ad impressions by network:\n";
  for (const auto& [name, t] : r.byNetwork) out += row(name, t);
  out += "Total:\n" + row("all", r.total);
  if (r.otherEvents > 0) out += "Other events: " + std::to_string(r.otherEvents) + "\n";
  if (r.damagedLines > 0) out += "Skipped damaged lines: " + std::to_string(r.damagedLines) + "\n";
  return out;
}

}  // namespace platform
