// The two fleet reports of the strategic map, each a small modal window: the report of one of the local
// power's task forces (where it lies, its ships, its orders and posture; its Cancel button calls the
// orders off) and the report of a foreign fleet sighted in a zone.
#pragma once

#include <cstdint>

class TTaskForce;
class TZone;

constexpr int16_t kTaskForceReportTemplate = 9474;
constexpr int16_t kForeignFleetReportTemplate = 9475;
constexpr int32_t kListFleetReports = 10082;

// The foreign fleet of the power in the zone, as the local power's admiral there sees it; `taskForce` is
// the clicked task force, none when the ships sail outside one.
void ShowForeignFleetReport(TZone* zone, int power, TTaskForce* taskForce);
