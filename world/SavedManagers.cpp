// The saved forms of the simulation, trade and technology managers as they stand in the saved game.
#include <algorithm>

#include "platform/McAppStream.h"
#include "world/TSimMgr.h"
#include "world/TTechMgr.h"
#include "world/TTradeMgr.h"

namespace {

// Moves the state of three managers to and from a stream as plain runs of fields with no tags
// between them, so each Read must take its fields in the order and width in which the matching
// Write puts them. The simulation manager's Read checks its values before it changes a member; the
// other two fill their members as they go, so a stream that fails midway can leave them partly
// overwritten.
constexpr int32_t kMaxStoredNameLength = 255;
constexpr int16_t kNumTurnPhases = 200;     // phase numbers lie below this

} // namespace

void TSimMgr::Write(TStream& s) const
{
    s.WriteShort(fTurn);
    s.WriteShort(fCurrentPower);
    s.WriteShort(fDifficulty);
    s.WriteChar(fScenario ? 1 : 0);
    s.WriteShort(fActiveGreatPowers);
    s.WriteShort(fRunningPhase);
    for (const std::string& name : fCountryNames) s.WriteString(name);
}

void TSimMgr::Read(TStream& s)
{
    // Values go into locals first, so a stream that fails or holds a bad value leaves the current
    // calendar, settings and names as they were.
    const int16_t turn = s.ReadShort();
    const int16_t power = s.ReadShort();
    const int16_t difficulty = s.ReadShort();
    const bool scenario = s.ReadChar() != 0;
    const int16_t active = s.ReadShort();
    const int16_t phase = s.ReadShort();
    std::array<std::string, kNumStoredCountryNames> names;
    for (std::string& name : names) s.ReadBoundedString(name, kMaxStoredNameLength);
    if (s.Failed()) return;
    // Each of these indexes a table somewhere: out of range means a damaged file.
    if (turn < 0 || power < -1 || power > 6 || difficulty < 0 || difficulty > 4 || active < 0 || active > 7 ||
        phase < -1 || phase >= kNumTurnPhases) {
        // A power of 7 or a phase of 200 ends here, while -1 passes for both because it means
        // none.
        s.SetFailed();
        return;
    }
    fTurn = turn;
    fCurrentPower = power;
    fDifficulty = difficulty;
    fScenario = scenario;
    fActiveGreatPowers = active;
    fRunningPhase = phase;
    fCountryNames = std::move(names);
}

void TTradeMgr::Write(TStream& s) const
{
    // No count is written: the lengths of the two arrays alone fix how many values follow, so
    // resizing either one changes the saved form.
    for (int16_t v : fPrice) s.WriteShort(v);
    for (int16_t v : fTotalOffered) s.WriteShort(v);
}

void TTradeMgr::Read(TStream& s)
{
    for (int16_t& v : fPrice) v = s.ReadShort();
    for (int16_t& v : fTotalOffered) v = s.ReadShort();
}

void TTechMgr::Write(TStream& s) const
{
    for (const auto& row : fUnitKindUnlocked)
        for (bool b : row) s.WriteChar(b ? 1 : 0);
    for (bool b : fTechInWorld) s.WriteChar(b ? 1 : 0);
    s.WriteLong(fUpkeepRate);
    // The length passed is the number of elements, which equals the number of bytes only while a
    // status takes one byte.
    for (const auto& row : fTechStatus) s.WriteBytes(row.data(), int32_t(row.size()));
    for (bool b : fShipClassInWorld) s.WriteChar(b ? 1 : 0);
    for (int16_t v : fNewestGarrisonKind) s.WriteShort(v);
    s.WriteShort(fCurrentShipClass);
}

void TTechMgr::Read(TStream& s)
{
    for (auto& row : fUnitKindUnlocked)
        for (bool& b : row) b = s.ReadChar() != 0;
    for (bool& b : fTechInWorld) b = s.ReadChar() != 0;
    fUpkeepRate = s.ReadLong();
    for (auto& row : fTechStatus) s.ReadBytes(row.data(), int32_t(row.size()));
    for (bool& b : fShipClassInWorld) b = s.ReadChar() != 0;
    for (int16_t& v : fNewestGarrisonKind) v = s.ReadShort();
    fCurrentShipClass = s.ReadShort();
    // Kinds and classes index the unit and ship tables.
    for (int16_t v : fNewestGarrisonKind)
        if (v < 0 || v >= 30) s.SetFailed();
    // The fields already hold the refused values at this point, so callers must test the stream
    // before they use the manager.
    if (fCurrentShipClass < 0 || fCurrentShipClass >= 14) s.SetFailed();
}
