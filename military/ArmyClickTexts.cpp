// What a click on the map would do with the armies, in words for the information bar: the order it gives,
// or why it would be refused. It follows the map's dispatch: the codes without a selection (select, a move
// arrow, a foreign capital) come first, then the order codes of the selected province.
#include <algorithm>

#include "military/UArmyMgr.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/map/UMap.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TMilitaryUnit.h"

namespace {

std::string ProvinceName(int province)
{
    std::string name;
    if (gMapMgr && IsValidProvince(province)) gMapMgr->GetProvinceName(province, name);
    return name;
}

std::string CountryName(int country)
{
    std::string name;
    if (country >= 0 && country < kNumCountries) TCountry::GetDisplayName(gCountries[country], name);
    return name;
}

// The transport sizes of the power's units already bound by sea for the province.
int CommittedBySea(int power, int province)
{
    const TCountry* country = power >= 0 && power < kNumCountries ? gCountries[power] : nullptr;
    int committed = 0;
    if (country)
        for (const TMilitaryUnit* unit : country->fUnits)
            if (unit->fOrder == kOrderMove && unit->fTarget == province &&
                !gMapMgr->AreProvincesAdjacent(unit->fLocation, province))
                committed += unit->GetArmsCost();
    return committed;
}

} // namespace

ArmyClickInfo TArmyMgr::DescribeClick(int tile, int flags) const
{
    ArmyClickInfo info;
    const TileRec* record = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    if (!record) return info;
    const int s = fSelectedProvince;
    const int t = record->fProvince;
    const bool selected = s != -1;
    // The map offers a click to the army without a selection first: its codes stand.
    const int plain = ClassifyArmyClick(tile, flags);
    info.fCode = plain != 0 ? plain : ClassifyOrderClick(tile, flags);
    info.fFromSelection = plain == 0 && selected;
    const std::string from = ProvinceName(s);
    const std::string to = ProvinceName(t);
    const int ruler = gMapMgr->GetProvinceRuler(t);
    const std::string enemy = CountryName(ruler);
    const int power = selected ? gMapMgr->GetProvinceRuler(s) : -1;
    const bool mobile = selected && ProvinceHasIdleMobileUnit(s);
    const bool neighbour = selected && t != -1 && gMapMgr->AreProvincesAdjacent(s, t);
    const bool atWar = gDiplomacyMgr && power >= 0 && ruler >= 0 && gDiplomacyMgr->AreAtWar(power, ruler);
    auto text = [&](int item, std::initializer_list<std::string_view> args) {
        std::string templ;
        if (gSimMgr) gSimMgr->GetListString(kArmyClickTexts, item, templ);
        FormatText(info.fText, templ, args);
    };
    auto refuse = [&](int item, std::initializer_list<std::string_view> args) {
        info.fRefused = true;
        text(item, args);
    };
    switch (info.fCode) {
    case 2:
        // With a province selected, a bordering province of our side is marched into by a tile other than
        // its capital, which selects.
        if (mobile && neighbour && t != s)
            text(kArmyTextSelectNotMarch, {to});
        else
            text(kArmyTextSelect, {to});
        break;
    case 3: text(kArmyTextMarch, {from, to}); break;
    case 4: {
        const int need = GetSelectedTransportNeed();
        const auto* great = power >= 0 && power < kNumGreatPowers ? gGreatPowers[power] : nullptr;
        const int capacity = great ? great->fMilitaryTransport : 0;
        if (need > capacity)
            refuse(kArmyRefusedTransport, {from, to, std::to_string(capacity), std::to_string(need)});
        else
            text(kArmyTextTransport, {from, to, std::to_string(need), std::to_string(capacity)});
        break;
    }
    case 5:
        if (!neighbour) {
            const int need = GetSelectedTransportNeed();
            const int committed = CommittedBySea(power, t);
            const int capacity = gGetInvasionCapacity ? gGetInvasionCapacity(power, t) : 0;
            if (need + committed > capacity)
                refuse(kArmyRefusedInvasionFleet,
                       {from, to, std::to_string(std::max(0, capacity - committed)), std::to_string(need)});
            else
                text(kArmyTextInvade, {from, to});
        } else if (gDiplomacyMgr && !gDiplomacyMgr->AtWarBeforeThisTurn(power, ruler)) {
            text(kArmyTextAttackTurnsBack, {from, to, enemy});
        } else {
            text(kArmyTextAttack, {from, to});
        }
        break;
    case 6: {
        // The arrow points at the province its units march into.
        const TileRec* head = gMapMgr->GetTile(GetNeighborTile(tile, (record->fMoveArrow - 1) % 6));
        text(kArmyTextArrow, {ProvinceName(head ? head->fProvince : -1)});
        break;
    }
    case 7: text(kArmyTextGarrison, {to}); break;
    case 8:
        if (mobile && neighbour && atWar)
            text(kArmyTextIntelligenceNotAttack, {to});
        else
            text(kArmyTextIntelligence, {to});
        break;
    case 1:
        if (t == -1)
            refuse(kArmyRefusedSea, {from});
        else if (!mobile)
            refuse(kArmyRefusedNoMobileUnit, {from, to});
        else if (ruler != power && !atWar)
            refuse(kArmyRefusedNotAtWar, {from, to, enemy});
        else
            refuse(kArmyRefusedNotNeighbour, {from, to});
        break;
    default:
        if (selected && t == s) text(kArmyTextSelectedProvince, {from});
        break;
    }
    return info;
}

void TArmyMgr::ShowClickInfo(const ArmyClickInfo& info) const
{
    if (!info.fText.empty() && gArmyScreenHooks.fShowInfo) gArmyScreenHooks.fShowInfo(info.fText);
}

void TArmyMgr::ShowOrdered(int item, int province) const
{
    if (!gArmyScreenHooks.fShowInfo) return;
    std::string templ;
    std::string text;
    if (gSimMgr) gSimMgr->GetListString(kArmyClickTexts, item, templ);
    FormatText(text, templ, {ProvinceName(fSelectedProvince), ProvinceName(province)});
    gArmyScreenHooks.fShowInfo(text);
}
