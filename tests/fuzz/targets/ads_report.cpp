// The analytics file as --ads-report reads it: the totals stay sums of finite, non-negative
// amounts, and the report reaches the terminal with no control byte.
#include <cmath>
#include <sstream>

#include "FuzzCheck.h"
#include "platform/services/AdRevenueReport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in{std::string(fuzz::asText(data, size))};
  const platform::AdRevenueReport report = platform::summariseAdRevenue(in);
  FUZZ_CHECK(std::isfinite(report.total.revenue) && report.total.revenue >= 0.0);
  for (const auto* rows : {&report.byFormat, &report.byNetwork}) {
    int64_t impressions = 0;
    for (const auto& [name, totals] : *rows) {
      FUZZ_CHECK(std::isfinite(totals.revenue) && totals.revenue >= 0.0 && totals.impressions > 0);
      impressions += totals.impressions;
    }
    FUZZ_CHECK(impressions == report.total.impressions);
    FUZZ_CHECK(rows->size() <= platform::kMaxReportRows + 1);
  }
  FUZZ_CHECK(fuzz::terminalSafe(platform::formatAdRevenueReport(report)));
  return 0;
}
