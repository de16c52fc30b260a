// Great powers: the one-time event notices and their rewards, the checks behind the advisors' turn
// warnings, the history of what the power produced and received, and the turn's short reports.
#include <algorithm>
#include <cstddef>
#include <string>

#include "world/countries/TTurnStartEvent.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/StrengthHooks.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/industry/UCity.h"
#include "world/industry/UPopulation.h"
#include "world/industry/UProductionOrders.h"
#include "world/managers/TTechMgr.h"
#include "world/map/TOcean.h"
#include "world/map/TTown.h"
#include "world/map/UMap.h"
#include "world/savedgame/ReadVersion.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

namespace {

// The order of these values matters: tests such as "below shown" take in both the unraised and the
// pending state, and everything from 51 up counts as shown.
constexpr uint8_t kNoticeNever = 0;
constexpr uint8_t kNoticePending = 50;
constexpr uint8_t kNoticeShown = 51;
constexpr uint8_t kNoticeSecondForm = 52;
constexpr int32_t kStartStateScriptVersion = -3; // gReadVersion while a start-state script plays

constexpr int kNoticeNewShip = 0;
constexpr int kNoticeNewGarrison = 1;
constexpr int kNoticeDiplomat = 2;
constexpr int kNoticeTechnology = 5;
constexpr int kNoticeExperts = 7;
constexpr int kNoticeEmpire = 10;
constexpr int kTechNotice = 15;
constexpr int kPaperStock = 10;
constexpr int kCivilianDiplomat = 7;
constexpr int kMerchantClassOfEmpire = 6;
// Shares the value field of history kind 3 with the unit kinds, and ShowLastTurnReport picks it
// out by this number.
constexpr int kAdmiralItem = 9480;
constexpr int kLastTurnReportSound = 3019;
constexpr int kFirstGoodsOrderSlot = 8; // fabric, lumber, paper, steel, fuel
constexpr int kLastGoodsOrderSlot = 12;

constexpr int kListItemsSingular = 10006;
constexpr int kListItemsPlural = 10010;
constexpr int kListCiviliansSingular = 10008;
constexpr int kListCiviliansPlural = 10056;
constexpr int kListUnitNames = 10052;
constexpr int kListUnitCount = 10055;
constexpr int kListReportHeader = 10057;
constexpr int kListCargo = 10041;

std::string ListText(int list, int index)
{
    std::string text;
    if (gSimMgr) gSimMgr->GetListString(list, index, text);
    return text;
}

int Turn()
{
    return gSimMgr ? gSimMgr->fTurn : 0;
}

bool Active(int c)
{
    return IsCountryInPlay(c);
}

// Only great powers still in play count; a war with a minor nation alone gives false.
bool AtWarWithActivePower(int self)
{
    if (!gDiplomacyMgr) return false;
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (p != self && gGreatPowers[p] && Active(p) && gDiplomacyMgr->AreAtWar(self, p)) return true;
    return false;
}

} // namespace

int TGreatPower::GetNoticeState(int kind) const
{
    // An unknown kind reads as 0, the same as a notice that was never raised.
    return kind >= 0 && kind < kNumNoticeKinds ? fNoticeState[size_t(kind)] : 0;
}

// Makes a notice pending whatever its earlier state, so callers that want it once must test the
// state first. There is one argument per kind: if two provinces raise the same notice in a turn,
// the later one is kept.
void TGreatPower::SetAlert(int kind, int argument)
{
    if (kind < 0 || kind >= kNumNoticeKinds || gReadVersion == kStartStateScriptVersion) return;
    fNoticeState[size_t(kind)] = kNoticePending;
    fNoticeArg[size_t(kind)] = int16_t(argument);
}

// Marks the notice as shown without showing it, for a power that already owns the technology.
void TGreatPower::SettleTechnologyNotice()
{
    if (gTechMgr && gTechMgr->Owns(fID, kTechNotice)) fNoticeState[kNoticeTechnology] = kNoticeShown;
}

// Closes the pending notices. It has to run after ShowPendingNotices and GrantNoticeRewards, since
// both act on the pending state that is cleared here.
void TGreatPower::MarkNoticesShown()
{
    auto& state = fNoticeState;
    if (gTechMgr && gTechMgr->Owns(fID, kTechNotice) && state[kNoticeTechnology] < kNoticeShown)
        state[kNoticeTechnology] = kNoticeShown;
    for (int kind : {2, 6, 8, 9, 10, 11, 12})
        if (state[size_t(kind)] == kNoticePending) state[size_t(kind)] = kNoticeShown;
    // This notice has two forms. Argument 2 ends at 51, while argument 3 ends at 52 with its
    // argument reset to -1; with other arguments the state stays as it was.
    if (state[kNoticeExperts] == kNoticePending) {
        if (fNoticeArg[kNoticeExperts] == 2) {
            state[kNoticeExperts] = kNoticeShown;
        } else if (fNoticeArg[kNoticeExperts] == 3) {
            state[kNoticeExperts] = kNoticeSecondForm;
            fNoticeArg[kNoticeExperts] = -1;
        }
    }
    // The argument is kept inside the state: an argument of 2 gives 51 + 2 = 53. The clamp holds
    // the sum within the byte.
    for (int kind : {kNoticeNewShip, kNoticeNewGarrison})
        if (state[size_t(kind)] == kNoticePending)
            state[size_t(kind)] = uint8_t(std::clamp(kNoticeShown + fNoticeArg[size_t(kind)], 0, 255));
    // The province notices go back to 0 instead of 51, so they can be raised again for other
    // provinces.
    for (int kind : {3, 4})
        if (state[size_t(kind)] == kNoticePending) state[size_t(kind)] = kNoticeNever;
}

void TGreatPower::ShowPendingNotices()
{
    TWorldPromptHooks& prompts = WorldPromptHooks();
    auto pending = [&](int kind) { return fNoticeState[size_t(kind)] == kNoticePending; };
    auto show = [&](int kind, int argument) { prompts.ShowEventNotice(fID, kind, argument); };

    // This notice depends on owning the technology and not on the pending state, so it appears
    // even if no alert was set.
    if (fNoticeState[kNoticeTechnology] < kNoticeShown && gTechMgr && gTechMgr->Owns(fID, kTechNotice))
        show(kNoticeTechnology, fNoticeArg[kNoticeTechnology]);
    if (pending(6)) show(6, fNoticeArg[6]);
    if (pending(kNoticeExperts)) {
        const int argument = fNoticeArg[kNoticeExperts];
        // The paper is handed over here and not in GrantNoticeRewards. The state stays pending
        // until MarkNoticesShown, so a second call before that would add another 10.
        if ((argument == 2 || argument == 3) && fCity) fCity->AddToStock(kPaperStock, 10);
        show(kNoticeExperts, argument == 3 ? -1 : argument);
    }
    for (int kind : {8, 9, 10, 11, 12})
        if (pending(kind)) show(kind, fNoticeArg[size_t(kind)]);
    // The ship class is looked up at the time of showing; the notice's stored argument is not
    // used.
    if (pending(kNoticeNewShip)) show(kNoticeNewShip, gTechMgr ? gTechMgr->fNewestHeavyWarship : 0);
    for (int kind : {1, 2, 3, 4})
        if (pending(kind)) show(kind, fNoticeArg[size_t(kind)]);
}

void TGreatPower::QueueTurnStartEvent(TTurnStartEvent* event)
{
    // The list takes over the event: ShowTurnStartEvents frees it after showing it.
    if (event) fTurnStartEvents.push_back(event);
}

void TGreatPower::ShowTurnStartEvents()
{
    // Taken out of the list first: an event that queues another while it is shown cannot disturb it.
    std::vector<TTurnStartEvent*> events;
    events.swap(fTurnStartEvents);
    // Events queued while these are shown land in the emptied member list and wait for the next
    // call.
    for (TTurnStartEvent* event : events) {
        event->Show();
        TObject::Free(event);
    }
}

// Turns pending notices into units and ships. It should run before ShowPendingNotices so that the
// diplomat's notice raised here appears with the rest, and before MarkNoticesShown, which ends the
// pending state.
void TGreatPower::GrantNoticeRewards()
{
    if (!fCity) return;
    fCity->DeliverUnitsAndShips();
    auto pending = [&](int kind) { return fNoticeState[size_t(kind)] == kNoticePending; };

    if (pending(kNoticeNewGarrison)) {
        const int kind = gTechMgr ? gTechMgr->GetNewestUnitKind(fID, 0) : 0;
        auto* unit = new TMilitaryUnit;
        unit->Init(kind, GetCapitalProvince(), this, 0);
        RecordHistory(3, kind, 1);
    }
    if (pending(kNoticeNewShip)) {
        const int shipClass = gTechMgr ? gTechMgr->fNewestHeavyWarship : 0;
        const TPortZone* port = FindPortZoneByOwnerTile(fID);
        // The reward ship comes with a new admiral of the power in command.
        if (gCreateFlagship && port) gCreateFlagship(shipClass, GetZoneNumber(port), fID);
        // The class comes from the technology manager, so it is checked against the table before
        // it is used as an index.
        if (shipClass >= 0 && shipClass < int(fCity->fShipCounts.size()))
            ++fCity->fShipCounts[size_t(shipClass)];
        RecordHistory(3, kAdmiralItem, 1);
        RecordHistory(0, shipClass, 1);
    }
    // Raised once: a notice still waiting to be shown does not bring a second diplomat.
    if (fNoticeState[kNoticeDiplomat] < kNoticePending && gDiplomacyMgr) {
        bool wanted = false;
        for (int m = kFirstMinor; m < kNumCountries && !wanted; ++m) {
            // A relation of 170 or more is needed; 169 is not enough.
            if (gDiplomacyMgr->GetRelation(fID, m) <= 169) continue;
            const TCountry* nation = gCountries[m];
            // A minor nation this power has conquered itself does not earn the diplomat, however
            // good the relation. The loop stops at the first nation that does.
            wanted = !nation || nation->fStatus != kStatusConqueredBase + fID;
        }
        if (wanted) {
            int tile = -1;
            if (gMapMgr && IsValidTile(fCapitalTile)) {
                int16_t around[kNumDirections];
                gMapMgr->GetTileNeighbors(fCapitalTile, around);
                // Takes the first neighbouring land tile the power owns and falls back to the
                // capital's own tile. Without a valid capital tile the unit starts with -1.
                for (int16_t t : around)
                    if (const TileRec* rec = gMapMgr->GetTile(t);
                        rec && rec->fTerrain != kSeaTerrain && rec->fOwner == fID) {
                        tile = t;
                        break;
                    }
                if (tile < 0) tile = fCapitalTile;
            }
            auto* unit = new TCivUnit;
            unit->Init(kCivilianDiplomat, tile, this);
            // Sets the state to pending, which also makes the test above fail on later calls, so
            // only one diplomat is given.
            SetAlert(kNoticeDiplomat, -1);
        }
    }
    if (pending(kNoticeEmpire)) {
        // The two ships are added straight to the count, with a history entry of kind 1 so that
        // the report also mentions cargo.
        fCity->fShipCounts[kMerchantClassOfEmpire] = int16_t(fCity->fShipCounts[kMerchantClassOfEmpire] + 2);
        RecordHistory(1, kMerchantClassOfEmpire, 2);
    }
    // Comes last so that the units created above are already there.
    NameNewUnits();
}

bool TGreatPower::HasCivilianKind7() const
{
    return std::any_of(fCivilians.begin(), fCivilians.end(),
                       [](const TCivUnit* u) { return u->fKind == kCivilianDiplomat; });
}

void TGreatPower::ShowHomeReport(const std::string& text)
{
    // Turns 0 to 3 give 0 in this division, so no report appears before turn 4. The three report
    // methods differ only in the picture number.
    if (Turn() / 4 != 0) WorldPromptHooks().ShowMessageBox(text, 2);
}

void TGreatPower::ShowMilitaryReport(const std::string& text)
{
    if (Turn() / 4 != 0) WorldPromptHooks().ShowMessageBox(text, 1);
}

void TGreatPower::ShowForeignReport(const std::string& text)
{
    if (Turn() / 4 != 0) WorldPromptHooks().ShowMessageBox(text, 0);
}

bool TGreatPower::IsTransportIdle() const
{
    // When the whole capacity is in use the answer is settled without looking at the goods.
    if (fTransportCapacity == fTransportUsed) return false;
    for (int c = 0; c < kNumCountries; ++c)
        if (fTransport[size_t(c)] < fSupply[size_t(c)]) return true;
    return false;
}

bool TGreatPower::CanRaiseProduction() const
{
    // At least 2 units of free labour are needed; with 1 the answer is no, whatever the orders
    // allow.
    if (!fCity || !fCity->fPopulation || fCity->fPopulation->fFreeLabour <= 1) return false;
    for (int slot = kFirstGoodsOrderSlot; slot <= kLastGoodsOrderSlot; ++slot)
        if (TProductionOrder* order = fCity->GetOrder(slot);
            order && order->GetMaxQuantity() > order->fQuantity)
            return true;
    return false;
}

int TGreatPower::GetEconomyAdvice() const
{
    // The turn the person last opened the diplomacy screen (0 never).
    const int seenTurn = gDiplomacyMgr ? gDiplomacyMgr->fDiplomacySeenTurn : 0;
    // This advice can come only on turn 3, and only if the screen has not been opened by then.
    if (seenTurn == 0 && Turn() == 3) return 37;
    // The game tests the turn seen against the current turn in this order; a turn seen never lies
    // ahead, so the advice is kept only for its shape.
    if (fTreasury >= 10000 && seenTurn - Turn() > 4) return 39;
    return 0;
}

// Compares hostile with own strength, at the capital's province for 0 and in the first sea zone
// next to the home port otherwise. Equal strengths are no threat, and a missing hook, province or
// zone gives false.
bool TGreatPower::CheckThreat(int sea) const
{
    if (!sea) {
        const int province = GetCapitalProvince();
        if (province < 0 || !gProvinceThreatStrength || !gProvinceArmyStrength) return false;
        return gProvinceThreatStrength(province, fID) > gProvinceArmyStrength(province, fID);
    }
    const TPortZone* home = FindPortZoneByOwnerTile(fID);
    if (!home || home->fNeighbours.empty() || !home->fNeighbours.front()) return false;
    if (!gHostileNavyStrengthInZone || !gOwnNavyStrengthInZone) return false;
    const int zone = GetZoneNumber(home->fNeighbours.front());
    return gHostileNavyStrengthInZone(zone, fID) > gOwnNavyStrengthInZone(zone, fID);
}

// Gives the details behind the land check in CheckThreat: both strengths, a bit for each
// threatening power and the strongest of them. Without a capital province or the hooks the record
// keeps its default values.
CapitalThreatRec TGreatPower::GetCapitalThreat() const
{
    CapitalThreatRec threat;
    const int province = GetCapitalProvince();
    if (province < 0 || !gProvinceThreatStrength || !gProvinceArmyStrength) return threat;
    threat.fStrength = gProvinceThreatStrength(province, fID);
    threat.fDefence = gProvinceArmyStrength(province, fID);
    int32_t most = 0;
    // The hook is tested in the loop condition, so without it the totals are still filled in but
    // no enemy is named.
    for (int enemy = 0; enemy < kNumGreatPowers && gProvinceThreatStrengthFrom; ++enemy) {
        if (enemy == fID) continue;
        const int32_t part = gProvinceThreatStrengthFrom(province, enemy);
        if (part <= 0) continue;
        threat.fEnemies |= 1u << enemy;
        // On a tie the lower power number stays leader. If powers 1 and 3 each contribute 5, the
        // leader is 1 and the bits are 2 + 8 = 10.
        if (part > most) {
            most = part;
            threat.fLeader = int16_t(enemy);
        }
    }
    return threat;
}

// Appends to the text the sea zones along the power's own coast where an enemy power is present
// and it is not itself. Returns false and leaves the text alone if there are none.
bool TGreatPower::ListHostileZones(std::string& text) const
{
    // A true result also proves that the diplomacy manager exists, which the loop below relies on.
    if (!AtWarWithActivePower(fID) || !gOcean) return false;
    bool listed = false;
    for (const auto& zone : gOcean->fZones) {
        if (!zone || (zone->fPresence & (1u << fID))) continue;
        bool hostile = false;
        for (int p = 0; p < kNumGreatPowers && !hostile; ++p)
            hostile = p != fID && (zone->fPresence & (1u << p)) && gDiplomacyMgr->AreAtWar(fID, p);
        if (!hostile) continue;
        const bool touches = std::any_of(
            zone->fCoastalProvinces.begin(), zone->fCoastalProvinces.end(), [&](int16_t province) {
                return std::find(fProvinces.begin(), fProvinces.end(), province) != fProvinces.end();
            });
        if (!touches) continue;
        std::string name;
        zone->GetName(name);
        text += "\n     " + name;
        listed = true;
    }
    return listed;
}

// Relies on the fConnected flags from the last MarkConnectedTowns, so the list is only as fresh as
// that call. Towns are listed under the name of their province.
bool TGreatPower::ListCutOffPorts(std::string& text) const
{
    if (!AtWarWithActivePower(fID)) return false;
    bool listed = false;
    for (const TTown* town : fTowns) {
        // A town not yet placed on the map (the capital before its site is chosen) is cut off from nothing.
        const TileRec* tile = gMapMgr ? gMapMgr->GetTile(town->fTile) : nullptr;
        if (!town->fHasPort || town->fConnected || !tile) continue;
        std::string name;
        gMapMgr->GetProvinceName(tile->fProvince, name);
        text += "\n     " + name;
        listed = true;
    }
    return listed;
}

// The ending plays on the movie screen (screen 4600), which the prompts open.
void TGreatPower::ShowGameOver()
{
    WorldPromptHooks().ShowGameOver(fID);
}

// Stamps the entry with the current turn, which is how ShowLastTurnReport finds it one turn later.
// The values are stored in 16 bits.
void TGreatPower::RecordHistory(int kind, int value, int count)
{
    fHistory.push_back({int16_t(Turn()), int16_t(kind), int16_t(value), int16_t(count)});
}

void TGreatPower::ShowLastTurnReport()
{
    if (fHistory.empty()) return;
    std::string report = ListText(kListReportHeader, 9);
    bool wroteLine = false;
    int addedCargo = 0;
    // Only entries of the turn just ended are reported; older ones stay in the history and are
    // skipped.
    const int lastTurn = Turn() - 1;
    for (const HistoryRec& record : fHistory) {
        if (record.fTurn != lastTurn) continue;
        const bool single = record.fArgument < 2;
        std::string what;
        switch (record.fKind) {
        case 0:
        case 1:
            what = ListText(single ? kListItemsSingular : kListItemsPlural, record.fValue);
            // The sum only decides whether the cargo line is added below. The figure printed there
            // is the power's whole merchant capacity, not the increase.
            if (record.fKind == 1) addedCargo += record.fArgument * GetShipClassCargo(record.fValue);
            break;
        case 2:
            what = ListText(single ? kListCiviliansSingular : kListCiviliansPlural, record.fValue);
            break;
        case 3:
            // A single unit of kinds 27 to 29 gets one common name; two or more go through the
            // general plural form.
            if (single && record.fValue >= 27 && record.fValue <= 29) {
                what = ListText(kListUnitNames, 0);
            } else if (single && record.fValue == kAdmiralItem) {
                what = ListText(kListUnitNames, 2);
            } else {
                // The unit's name with its singular or plural form.
                std::string templ = ListText(kListUnitCount, single ? 0 : 1);
                FormatText(what, templ, {ListText(kListUnitKinds, record.fValue)});
            }
            break;
        default:
            // Goes on to the next record, so an unknown kind adds no line and does not count as
            // something to report.
            continue;
        }
        report += '\r';
        report += "      " + std::to_string(record.fArgument) + " " + what;
        wroteLine = true;
    }
    if (addedCargo != 0) {
        std::string line;
        FormatText(line, ListText(kListCargo, 1), {std::to_string(fMerchantCapacity)});
        report += "\r\r" + line;
    }
    // Without a single line there is neither sound nor message, even though the header has already
    // been built.
    if (!wroteLine) return;
    WorldPromptHooks().PlaySound(kLastTurnReportSound);
    WorldPromptHooks().ShowMessageBox(report, 2);
}
