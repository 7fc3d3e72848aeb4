#pragma once
#include <cstdint>
#include <istream>
#include <map>
#include <string>

namespace platform {

struct AdRevenueTotals {
  int64_t impressions = 0;
  double revenue = 0.0;  ///< US dollars
};

/// The "ad_impression" events of an analytics file, added up.
struct AdRevenueReport {
  std::map<std::string, AdRevenueTotals> byFormat;
  std::map<std::string, AdRevenueTotals> byNetwork;
  AdRevenueTotals total;
  int64_t otherEvents = 0;   ///< whole lines of other events
  int64_t damagedLines = 0;  ///< lines that are not an event, or an impression without its fields
};

/// Reads the JSON lines that LocalAnalytics writes; a damaged line is counted and skipped: one
/// that is no JSON object of an event, longer than kMaxAnalyticsLineBytes, or an impression whose
/// value is not a finite, non-negative number of dollars. Reads in pieces, so a file of any
/// size needs little memory.
AdRevenueReport summariseAdRevenue(std::istream& lines);
/// The same from a file, which must be a regular one; returns 0 or an error for errorText().
int summariseAdRevenueFile(const std::string& path, AdRevenueReport& out);
constexpr size_t kMaxAnalyticsLineBytes = 64 * 1024;
/// Names from the file are shown made printable and cut at this length.
constexpr size_t kMaxReportNameBytes = 1000;
/// Formats or networks beyond this many are added up in one row of their own.
constexpr size_t kMaxReportRows = 1000;
constexpr const char* kOtherNamesRow = "(other names)";
std::string formatAdRevenueReport(const AdRevenueReport& report);

}  // namespace platform
