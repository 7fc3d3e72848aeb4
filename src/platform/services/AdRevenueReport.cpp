#include "platform/services/AdRevenueReport.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace platform {

namespace {

/// The value of parameter `name` in the [name, value] pairs, or nullptr.
const nlohmann::json* parameter(const nlohmann::json& params, const char* name) {
  for (const auto& p : params)
    if (p.is_array() && p.size() == 2 && p[0] == name) return &p[1];
  return nullptr;
}

void add(AdRevenueTotals& t, double revenue) {
  ++t.impressions;
  t.revenue += revenue;
}

std::string row(const std::string& name, const AdRevenueTotals& t) {
  // The name comes from the file and may be of any length: it is never cut, nor its line.
  char figures[96];
  std::snprintf(figures, sizeof figures, " %6d impressions  %12.6f USD\n", t.impressions, t.revenue);
  return "  " + name + std::string(name.size() < 20 ? 20 - name.size() : 0, ' ') + figures;
}

}  // namespace

AdRevenueReport summariseAdRevenue(std::istream& lines) {
  AdRevenueReport r;
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    const auto event = nlohmann::json::parse(line, nullptr, false);
    if (event.is_discarded() || !event.is_object() || !event.contains("name") || !event["name"].is_string() ||
        !event.contains("parameters") || !event["parameters"].is_array()) {
      ++r.damagedLines;
      continue;
    }
    if (event["name"] != "ad_impression") {
      ++r.otherEvents;
      continue;
    }
    const auto* format = parameter(event["parameters"], "ad_format");
    const auto* source = parameter(event["parameters"], "ad_source");
    const auto* value = parameter(event["parameters"], "value");
    if (!format || !format->is_string() || !source || !source->is_string() || !value || !value->is_number()) {
      ++r.damagedLines;
      continue;
    }
    const double revenue = value->get<double>();
    add(r.byFormat[format->get<std::string>()], revenue);
    add(r.byNetwork[source->get<std::string>()], revenue);
    add(r.total, revenue);
  }
  return r;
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
