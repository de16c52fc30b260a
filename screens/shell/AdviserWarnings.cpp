// The advisers' hints and warnings.
#include "screens/shell/AdviserWarnings.h"

#include <algorithm>
#include <string>

#include "framework/UViewMgr.h"
#include "screens/shell/HelpMgr.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/WorldHooks.h"
#include "world/industry/UCity.h"
#include "world/industry/UPopulation.h"
#include "world/managers/TTechMgr.h"
#include "world/text/TLanguageMgr.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"

namespace {

// Per-turn notice flags: the screens the player has visited this turn.
constexpr uint32_t kVisitedDiplomacy = 0x1;
constexpr uint32_t kVisitedIndustry = 0x10;
constexpr uint32_t kVisitedTransport = 0x1000;

constexpr int16_t kNoticeWarDeclared = 305;
// The conquest message: its title, and its text with the conqueror named or, when it is gone, without.
constexpr int32_t kConquestTitle = 72;
constexpr int32_t kConquestByText = 73;
constexpr int32_t kConquestText = 74;
constexpr int32_t kOilTechnology = 19;

constexpr int32_t kCapitalTitle = 40;
constexpr int32_t kCapitalText = 41;            // no enemy named
constexpr int32_t kCapitalByOneText = 75;       // one enemy, with the strengths
constexpr int32_t kCapitalByTwoText = 76;       // two enemies
constexpr int32_t kCapitalBySeveralText = 77;   // the two that bring most, and their allies
// A threat told while turns run off is told again only when it has grown by a quarter over the strength
// told (5/4 of it): the threat's figure moves a little from turn to turn as the enemy's units recover.
constexpr int64_t kGrownNumerator = 5;
constexpr int64_t kGrownDenominator = 4;

int32_t sLastWarningTurn = 0;
int16_t sLastRivalHintTurn = 0;
AdviserMessageSink sSink;
// The capital's threat as last told; cleared when a turn's end finds the capital out of danger.
bool sThreatTold = false;
CapitalThreatRec sToldThreat;

std::string ListString(int32_t index)
{
    std::string out;
    if (gSimMgr) gSimMgr->GetListString(kListAdviserTexts, index, out);
    return out;
}

// The stored name (its grammar class letter first): the texts put it in the form their sentence needs.
std::string CountryName(int country)
{
    std::string out;
    TCountry::GetStoredName(country >= 0 && country < kNumCountries ? gCountries[country] : nullptr, out);
    return out;
}

void Show(const AdviserMessage& m)
{
    if (sSink) {
        sSink(m);
        return;
    }
    if (!gViewMgr) return;
    gViewMgr->ShowMessageOfKind(m.fKind, ListString(m.fTitle), AdviserMessageText(m), MessagePictureSpec{},
                                m.fAdviser, false);
}

TGreatPower* CurrentPower()
{
    if (!gSimMgr) return nullptr;
    const int16_t local = gSimMgr->GetCurrentPower();
    return local >= 0 && local < kNumGreatPowers ? gGreatPowers[local] : nullptr;
}

bool HasHungryWorkers(TGreatPower& power)
{
    if (!power.fCity || !power.fCity->fPopulation) return false;
    int32_t idled = 0, starving = 0;
    power.fCity->fPopulation->PreviewFood(idled, starving);
    return starving != 0;
}

// The diplomacy manager's new first great power with a minor nation: by relations or by weighted standing.
int16_t NewFavourite(int minor, bool byStanding)
{
    if (!gDiplomacyMgr || minor < kFirstMinor || minor >= kNumCountries) return -1;
    const size_t m = size_t(minor - kFirstMinor);
    return byStanding ? gDiplomacyMgr->fTradeFavourite[m] : gDiplomacyMgr->fDiplomaticFavourite[m];
}

// The figures the rival hint compares, by the turn's last digit.
int32_t BuildingCapacity(const TGreatPower& p, int building)
{
    return p.GetBuildingCapacity(building);
}
using RivalFigure = int32_t (*)(const TGreatPower&);
struct RivalRow {
    RivalFigure fFigure;
    int32_t fTitle;
    int32_t fAdviser;
};
const RivalRow kRivalRows[8] = {
    {[](const TGreatPower& p) { return int32_t(p.fTransportCapacity); }, 0, kDomesticAdviser},
    {[](const TGreatPower& p) { return int32_t(p.GetArmySize()); }, 18, kMilitaryAdviser},
    {[](const TGreatPower& p) { return BuildingCapacity(p, 0); }, 6, kDomesticAdviser},
    {[](const TGreatPower& p) { return int32_t(p.fMerchantCapacity); }, 2, kForeignAdviser},
    {[](const TGreatPower& p) { return int32_t(p.GetShipsMilitaryValue()); }, 20, kMilitaryAdviser},
    {[](const TGreatPower& p) { return BuildingCapacity(p, 2); }, 8, kDomesticAdviser},
    {[](const TGreatPower& p) { return int32_t(p.GetLaborValue()); }, 4, kDomesticAdviser},
    {[](const TGreatPower& p) { return BuildingCapacity(p, 4); }, 10, kDomesticAdviser},
};
int32_t OilRefineryCapacity(const TGreatPower& p)
{
    return BuildingCapacity(p, 6);
}

// The leader among the great powers in play: the strictly greatest figure, starting from (best, leader).
void FindLeader(RivalFigure figure, int32_t& best, int& leader)
{
    for (int i = 0; i < kNumGreatPowers; ++i) {
        if (!gSimMgr->IsCountryActive(i) || !gGreatPowers[i]) continue;
        const int32_t value = figure(*gGreatPowers[i]);
        if (value > best) {
            best = value;
            leader = i;
        }
    }
}

bool IsWarDeclaredOnUs(const DiplomaticNoticeRec& notice)
{
    return notice.fCode == kNoticeWarDeclared && IsGreatPowerId(notice.fCountry);
}

// The foreign minister's word of a war declared on us, naming the enemy.
AdviserMessage WarDeclaredMessage(const DiplomaticNoticeRec& notice)
{
    return AdviserMessage{kKindWarning, 28, 29, kForeignAdviser, {CountryName(notice.fCountry), {}}, {}};
}

// The Minister of War's warning of a threatened capital: who threatens it, with what strength against the
// forces that defend it (the general text when the measures name no enemy).
AdviserMessage CapitalThreatMessage(const CapitalThreatRec& threat)
{
    AdviserMessage m{kKindWarning, kCapitalTitle, kCapitalText, kMilitaryAdviser, {}, {}};
    if (threat.fLeader < 0) return m;
    m.fNames[0] = CountryName(threat.fLeader);
    int second = -1, count = 0;
    for (int enemy = 0; enemy < kNumGreatPowers; ++enemy) {
        if (!(threat.fEnemies & (1u << enemy))) continue;
        ++count;
        if (enemy != threat.fLeader && second < 0) second = enemy;
    }
    m.fText = count <= 1 ? kCapitalByOneText : count == 2 ? kCapitalByTwoText : kCapitalBySeveralText;
    if (second >= 0) m.fNames[1] = CountryName(second);
    m.fFigures = {std::to_string(threat.fStrength), std::to_string(threat.fDefence)};
    return m;
}

// Notes the capital's threat at a turn's end: false, and the memory of a told threat cleared, when there is
// none.
bool CapitalThreatened(TGreatPower& power, CapitalThreatRec& threat)
{
    if (!power.CheckThreat(0)) {
        sThreatTold = false;
        return false;
    }
    threat = power.GetCapitalThreat();
    return true;
}

// A threat not told yet: none was, it has grown by a quarter since, or a power that brought none now does.
bool IsNewThreat(const CapitalThreatRec& threat)
{
    if (!sThreatTold) return true;
    if (threat.fStrength > sToldThreat.fStrength &&
        threat.fStrength * kGrownDenominator >= sToldThreat.fStrength * kGrownNumerator)
        return true;
    return (threat.fEnemies & ~sToldThreat.fEnemies) != 0;
}

void TellCapitalThreat(const CapitalThreatRec& threat)
{
    sThreatTold = true;
    sToldThreat = threat;
    Show(CapitalThreatMessage(threat));
}

// Turns run off stop where the capital is threatened, and the Minister of War's warning says why whatever the
// hints say: a person away would learn of the threat only from the conquest. A threat already told does not
// stop them again while it lasts: only a new one does (one that grew, came back after it had lapsed, or that
// another power brings), once a turn.
bool EndRunOffForThreat()
{
    const int32_t turn = gSimMgr->GetTurn();
    TGreatPower* power = CurrentPower();
    if (turn == 1 || turn == sLastWarningTurn || !power) return false;
    CapitalThreatRec threat;
    if (!CapitalThreatened(*power, threat)) return false;
    sLastWarningTurn = turn;
    if (!IsNewThreat(threat)) return false;
    gAutoPlayTurns = 0;
    TellCapitalThreat(threat);
    return true;
}

} // namespace

void SetAdviserMessageSink(AdviserMessageSink sink)
{
    sSink = std::move(sink);
}

void ResetTurnWarnings()
{
    sLastWarningTurn = 0;
    sLastRivalHintTurn = 0;
    sThreatTold = false;
    sToldThreat = {};
}

std::string AdviserMessageText(const AdviserMessage& m)
{
    std::string text;
    FormatText(text, ListString(m.fText), {m.fNames[0], m.fNames[1], m.fFigures[0], m.fFigures[1]},
               LanguageWordForms());
    return text + m.fAppended;
}

void ShowTurnStartHints()
{
    // A screen shown again when the game menu's screen closes told its hints the first time.
    if (!gSimMgr || gSimMgr->fOptions[kOptionHints] == 0 || gSimMgr->fShowingAgain) return;
    switch (gSimMgr->fRunningPhase) {
    case kPhNewspaper:
        if (ShowTurnStartNotices() < 2) ShowTechnologyHint();
        break;
    case kOptPhCity:
        if (sLastRivalHintTurn < gSimMgr->GetTurn() && ShowRivalHint())
            sLastRivalHintTurn = gSimMgr->GetTurn();
        break;
    default:
        break;
    }
}

int16_t ShowTurnStartNotices()
{
    TGreatPower* power = CurrentPower();
    if (!power) return 0;
    int16_t count = 0;
    const int self = power->fID;
    for (const DiplomaticNoticeRec& notice : power->fNotices) {
        AdviserMessage m{kKindWarning, 0, 0, kForeignAdviser, {}, {}};
        if (IsWarDeclaredOnUs(notice)) {
            m = WarDeclaredMessage(notice);
        } else if (notice.fCode == kNoticeLostDiplomaticFavour || notice.fCode == kNoticeLostTradeFavour) {
            const bool byStanding = notice.fCode == kNoticeLostTradeFavour;
            if (!IsMinorId(notice.fCountry)) continue;
            const int16_t rival = NewFavourite(notice.fCountry, byStanding);
            // No great power first (none left in play): nobody to name, nothing to tell.
            if (rival == self || !IsGreatPowerId(rival) || !gCountries[size_t(rival)]) continue;
            m.fTitle = byStanding ? 30 : 26;
            m.fNames = byStanding
                           ? std::array<std::string, 2>{CountryName(rival), CountryName(notice.fCountry)}
                           : std::array<std::string, 2>{CountryName(notice.fCountry), CountryName(rival)};
        } else {
            continue;
        }
        m.fText = m.fTitle + 1;
        Show(m);
        ++count;
    }
    std::string list;
    if (power->ListHostileZones(list)) Show(AdviserMessage{kKindWarning, 60, 61, kMilitaryAdviser, {}, list});
    list.clear();
    if (power->ListCutOffPorts(list)) Show(AdviserMessage{kKindWarning, 66, 67, kMilitaryAdviser, {}, list});
    if (power->fCity && power->fCity->fMillsIdle != 0 && power->fCity->fLabourLeft == 0) {
        Show(AdviserMessage{kKindAdvice, 22, 23, kDomesticAdviser, {}, {}});
        ++count;
    }
    return count;
}

void ShowTechnologyHint()
{
    TGreatPower* power = CurrentPower();
    if (!power || !gTechMgr) return;
    const int turn = gSimMgr->GetTurn();
    if (turn % 10 != 0 && turn % 10 != 5) return;
    if (gTechMgr->GetStatus(power->fID, gTechMgr->fLatestTech) == 0)
        Show(AdviserMessage{kKindAdvice, 24, 25, kDomesticAdviser, {}, {}});
}

bool ShowRivalHint()
{
    TGreatPower* power = CurrentPower();
    if (!power) return false;
    const int digit = gSimMgr->GetTurn() % 10;
    auto speak = [&](int32_t title, int32_t adviser, int leader) {
        Show(AdviserMessage{kKindAdvice, title, title + 1, adviser, {CountryName(leader), {}}, {}});
        return true;
    };
    auto compare = [&](RivalFigure figure, int32_t title, int32_t adviser) {
        const int32_t own = figure(*power);
        int32_t best = own;
        int leader = power->fID;
        FindLeader(figure, best, leader);
        return best > 2 * own ? speak(title, adviser, leader) : false;
    };
    if (digit <= 7)
        return compare(kRivalRows[digit].fFigure, kRivalRows[digit].fTitle, kRivalRows[digit].fAdviser);
    if (digit == 9 || !gTechMgr || !gTechMgr->ExistsInWorld(kOilTechnology)) return false;
    if (OilRefineryCapacity(*power) != 0) return compare(&OilRefineryCapacity, 16, kDomesticAdviser);
    int32_t best = 0;
    int leader = power->fID;
    FindLeader(&OilRefineryCapacity, best, leader);
    if (best <= 4) return false;
    return speak(gTechMgr->GetStatus(power->fID, kOilTechnology) != 0 ? 12 : 14, kDomesticAdviser, leader);
}

void ShowConquestMessage(int power)
{
    const TCountry* country = power >= 0 && power < kNumGreatPowers ? gCountries[size_t(power)] : nullptr;
    if (!country || !IsConqueredStatus(country->fStatus)) return;
    const int conqueror = country->fStatus - kStatusConqueredBase;
    AdviserMessage m{kKindWarning, kConquestTitle, kConquestText, kMilitaryAdviser, {}, {}};
    m.fNames[1] = CountryName(power);
    if (conqueror >= 0 && conqueror < kNumCountries && gCountries[size_t(conqueror)]) {
        m.fText = kConquestByText;
        m.fNames[0] = CountryName(conqueror);
    }
    Show(m);
}

bool NewsEndsRunOff()
{
    TGreatPower* power = CurrentPower();
    if (!power || !IsAutoPlayRunning()) return false;
    if (std::none_of(power->fNotices.begin(), power->fNotices.end(), IsWarDeclaredOnUs)) return false;
    gAutoPlayTurns = 0;
    // The newspaper was shown while the run went on, without the notices of the turn's start.
    if (gSimMgr->fOptions[kOptionHints] != 0) {
        ShowTurnStartHints();
        return true;
    }
    for (const DiplomaticNoticeRec& notice : power->fNotices)
        if (IsWarDeclaredOnUs(notice)) Show(WarDeclaredMessage(notice));
    return true;
}

bool ShowTurnWarnings()
{
    if (!gSimMgr) return false;
    if (IsAutoPlayRunning()) return EndRunOffForThreat();
    if (gSimMgr->fOptions[kOptionHints] == 0) return false;
    const int32_t turn = gSimMgr->GetTurn();
    if (turn == sLastWarningTurn || turn == 1) return false;
    TGreatPower* power = CurrentPower();
    if (!power) return false;

    bool shown = false;
    auto warn = [&](int32_t kind, int32_t title, int32_t adviser) {
        Show(AdviserMessage{kind, title, title + 1, adviser, {}, {}});
        shown = true;
    };
    if (CapitalThreatRec threat; CapitalThreatened(*power, threat)) {
        TellCapitalThreat(threat);
        shown = true;
    }
    if (power->CheckThreat(1)) warn(kKindWarning, 42, kMilitaryAdviser);
    if (!shown) {
        if (!gSimMgr->IsTurnFlagSet(kVisitedDiplomacy))
            if (const int reminder = power->GetEconomyAdvice(); reminder != 0)
                Show(AdviserMessage{kKindAdvice, reminder - 1, reminder, kForeignAdviser, {}, {}}),
                    shown = true;
        if (!gSimMgr->IsTurnFlagSet(kVisitedIndustry) && power->CanRaiseProduction())
            warn(kKindAdvice, 70, kDomesticAdviser);
        if (!gSimMgr->IsTurnFlagSet(kVisitedTransport) && power->IsTransportIdle())
            warn(kKindAdvice, 34, kDomesticAdviser);
        if (HasHungryWorkers(*power)) warn(kKindAdvice, 32, kDomesticAdviser);
    }
    sLastWarningTurn = turn;
    return shown;
}

CivilianTipRule CivilianTipFor(int32_t unitKind, int32_t sound)
{
    struct Row {
        int32_t fKind;  // -1 any other kind
        int32_t fSound; // -1 any sound
        CivilianTipRule fRule;
    };
    static const Row kRows[] = {
        {1, 9007, {0, 1, 44}}, {1, -1, {}}, {4, 9001, {1, 3, 46}}, {4, 9002, {2, 1, 50}},
        {4, 9003, {3, 1, 52}}, {4, -1, {}}, {-1, -1, {4, 1, 48}},
    };
    for (const Row& row : kRows)
        if ((row.fKind == unitKind || row.fKind == -1) && (row.fSound == sound || row.fSound == -1))
            return row.fRule;
    return {};
}

void THelpMgr::ShowCivilianTip(int32_t unitKind, int32_t sound)
{
    const CivilianTipRule rule = CivilianTipFor(unitKind, sound);
    if (rule.fCounter < 0) return;
    int16_t& counter = fTipCounts[size_t(rule.fCounter)];
    counter = int16_t(counter + 1);
    if (counter == rule.fShowAt)
        Show(AdviserMessage{kKindAdvice, rule.fTitle, rule.fTitle + 1, kDomesticAdviser, {}, {}});
}
