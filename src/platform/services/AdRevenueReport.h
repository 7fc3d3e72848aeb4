#pragma once
#include <istream>
#include <map>
#include <string>

namespace platform {

struct AdRevenueTotals {
  int impressions = 0;
  double revenue = 0.0;  ///< US dollars
};

/// The "ad_impression" events of an analytics file, added up.
struct AdRevenueReport {
  std::map<std::string, AdRevenueTotals> byFormat;
  std::map<std::string, AdRevenueTotals> byNetwork;
  AdRevenueTotals total;
  int otherEvents = 0;   ///< whole lines of other events
  int damagedLines = 0;  ///< lines that are not an event, or an impression without its fields
};

/// Reads the JSON lines that LocalAnalytics writes; a damaged line is counted and skipped.
AdRevenueReport summariseAdRevenue(std::istream& lines);
std::string formatAdRevenueReport(const AdRevenueReport& report);

}  // namespace platform
