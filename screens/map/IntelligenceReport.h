// The intelligence estimate of a foreign province, a small modal window: whose province it is, its name,
// what our source believes stands there, and who the source is.
#pragma once

#include <cstdint>
#include <string>

constexpr int16_t kIntelligenceReportTemplate = 9475;
constexpr int32_t kListIntelligenceReport = 10052;

// Shows the estimate of the province from the source (both as the army manager built them) until the
// person closes it.
void ShowIntelligenceReport(int province, const std::string& source, const std::string& estimate);
