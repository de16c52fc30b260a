// The headless driver: posted steps run in turn; waiting screens are closed as an absent player.
#include "world/turn/AutoPlay.h"

#include "world/turn/SeedClock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <span>
#include <thread>

#include "oslayer/ResMod.h"
#include "platform/RunTimeRandom.h"

#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/countries/UMinor.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/StrengthHooks.h"
#include "world/hooks/WorldHooks.h"
#include "world/managers/TNewsMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/UMap.h"
#include "world/savedgame/USavedGame.h"
#include "world/turn/TSimMgr.h"

bool (*gNetworkWaitPump)() = nullptr;

void SleepInNetworkWait(int64_t waitedMs)
{
    // A wait longer than this is one for people or for another machine's work, not the next message of an
    // exchange under way; each look then costs a syscall and a pump of the session, about 40 us in the
    // sanitizer build, so a look every millisecond kept 4% of a core busy on a host waiting for its players.
    constexpr int64_t kYoungWaitMs = 50;
    constexpr int64_t kLongWaitSleepMs = 16; // a tick of the game's clock
    std::this_thread::sleep_for(std::chrono::milliseconds(waitedMs < kYoungWaitMs ? 1 : kLongWaitSleepMs));
}

namespace {

int32_t sPending = 0; // steps posted and not yet run
std::vector<int32_t>* sScreens = nullptr;
THeadlessGame* sActive = nullptr;

void CountPost()
{
    ++sPending;
}
void NoteScreen(int screen, int)
{
    if (sScreens) sScreens->push_back(screen);
}
void NotePostedScreen(int screen)
{
    NoteScreen(screen, -1);
}

// No great power is left in play. The game's count of powers alone does not say so: the rules lower it twice
// for a power that falls (when it surrenders and again when it is removed), so it reached 0 while three or
// four powers still played, and the run stopped there. The powers in play are counted too.
bool NoPowerLeft(const TSimMgr& sim)
{
    if (sim.GetGreatPowerCount() > 0) return false;
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (sim.IsCountryActive(p)) return false;
    return true;
}

bool GameOver(const TSimMgr& sim)
{
    return sim.fPhase == kPhCouncilVictory || sim.fPhase == kPhCouncilDefeat || NoPowerLeft(sim);
}

std::string CountryName(int country)
{
    std::string name;
    if (gSimMgr && country >= 0 && country < kNumCountries) gSimMgr->GetCountryName(name, country);
    if (name.empty()) name = "country " + std::to_string(country);
    return name + " (" + std::to_string(country) + ")";
}

// The ending of a game over (GameOver holds): the council's vote, final or ordinary, or no power left.
void NoteGameOver(const TSimMgr& sim, AutoPlayResult& result)
{
    const int winner = gDiplomacyMgr ? gDiplomacyMgr->fWinner : -1;
    const int turn = sim.fTurn;
    if (sim.fPhase != kPhCouncilVictory && sim.fPhase != kPhCouncilDefeat) {
        result.fEnd = GameEnd::kNoPowerLeft;
        result.fEndReason = "no great power is left in play at turn " + std::to_string(turn);
        return;
    }
    const int decade = turn / kTurnsPerDecade;
    const bool final = decade >= 0 && decade < kNumDecades && sim.fDecadeVotes[size_t(decade)] == kCouncilFinal;
    result.fEnd = final ? GameEnd::kFinalVote : GameEnd::kOrdinaryVote;
    result.fEndReason = "the council of nations elected " + CountryName(winner) + " at the " +
                        (final ? "final" : "ordinary") + " vote of turn " + std::to_string(turn);
}

int RunTimeDraw()
{
    return RunTimeRand();
}
int (*sSavedMinorRandom)() = nullptr;
void (*sSavedPostNextPhase)() = nullptr;
TurnEngineHooks sSavedHooks;
uint8_t sSavedSkipOpeningMovie = 0;

// The game's own events the run counts pass through these hooks; the driver counts and passes them on.
constexpr int kNewsWarDeclared = 0;
constexpr int kNewsConsulateOpened = 18;
constexpr int kNewsEmbassyOpened = 20;
GameTotals* sTotals = nullptr;
void (*sSavedDealExecuted)(int, int, int, int32_t, int) = nullptr;
void (*sSavedNewsEventPosted)(int, int, int) = nullptr;
void (*sSavedPostTradeCommand)(TNextTradeCommand*) = nullptr;
void (*sSavedPostDiplomacyCommand)(TNextDiplomationCommand*) = nullptr;
void (*sSavedTransferProvince)(int, int) = nullptr;

void CountDeal(int buyer, int seller, int amount, int32_t price, int commodity)
{
    if (sTotals) {
        ++sTotals->fDeals;
        const size_t turn = size_t(std::max<int>(0, gSimMgr ? gSimMgr->GetTurn() : 0));
        if (sTotals->fDealsByTurn.size() <= turn) sTotals->fDealsByTurn.resize(turn + 1, 0);
        ++sTotals->fDealsByTurn[turn];
    }
    if (sSavedDealExecuted) sSavedDealExecuted(buyer, seller, amount, price, commodity);
}

void CountNewsEvent(int kind, int a, int b)
{
    if (sTotals && kind == kNewsWarDeclared) ++sTotals->fWarsDeclared;
    if (sTotals && (kind == kNewsConsulateOpened || kind == kNewsEmbassyOpened)) {
        ++sTotals->fEmbassies;
        if (sTotals->fFirstEmbassyTurn < 0) sTotals->fFirstEmbassyTurn = gSimMgr ? gSimMgr->GetTurn() : 0;
    }
    if (sSavedNewsEventPosted) sSavedNewsEventPosted(kind, a, b);
}

int ProvinceOwner(int province)
{
    const ProvinceRec* record = gMapMgr ? gMapMgr->GetProvince(province) : nullptr;
    return record ? record->fOwner : -1;
}

void CountProvinceChange(int province, int newOwner)
{
    const int before = ProvinceOwner(province);
    if (sSavedTransferProvince) sSavedTransferProvince(province, newOwner);
    if (sTotals && ProvinceOwner(province) != before) ++sTotals->fProvinceChanges;
}

} // namespace

THeadlessGame::THeadlessGame()
{
    // The nations draw from the run-time generator, which the world's seed text seeds: the game repeats.
    sSavedMinorRandom = gMinorRandom;
    gMinorRandom = &RunTimeDraw;
    // Everything the driver points elsewhere is put back when it ends.
    sSavedPostNextPhase = gPostNextPhase;
    sSavedHooks = gTurnEngineHooks;
    sSavedSkipOpeningMovie = gSkipOpeningMovie;
    sActive = this;
    sPending = 0;
    gPostNextPhase = &CountPost;
    gTurnEngineHooks.fShowScreen = &NoteScreen;
    gTurnEngineHooks.fPostShowScreen = &NotePostedScreen;
    gTurnEngineHooks.fAutosave = nullptr;
    gTurnEngineHooks.fShowTurnWarnings = nullptr;
    gTurnEngineHooks.fNewsEndsRunOff = nullptr;
    sTotals = &fTotals;
    sSavedDealExecuted = gTradeDealExecuted;
    gTradeDealExecuted = &CountDeal;
    sSavedNewsEventPosted = gNewsEventPosted;
    // The driver pumps no message loop: the trade round's and the diplomacy phase's commands run at once.
    sSavedPostTradeCommand = gPostTradeCommand;
    gPostTradeCommand = nullptr;
    sSavedPostDiplomacyCommand = gPostDiplomacyCommand;
    gPostDiplomacyCommand = nullptr;
    gNewsEventPosted = &CountNewsEvent;
    sSavedTransferProvince = gTransferProvince;
    gTransferProvince = &CountProvinceChange;
}

bool THeadlessGame::Running()
{
    return sActive != nullptr;
}

THeadlessGame::~THeadlessGame()
{
    gMinorRandom = sSavedMinorRandom;
    gPostNextPhase = sSavedPostNextPhase;
    const auto maker = gTurnEngineHooks.fMakeRandomMap;
    gTurnEngineHooks = sSavedHooks;
    gTurnEngineHooks.fMakeRandomMap = maker;
    gSkipOpeningMovie = sSavedSkipOpeningMovie;
    gTradeDealExecuted = sSavedDealExecuted;
    gNewsEventPosted = sSavedNewsEventPosted;
    gPostTradeCommand = sSavedPostTradeCommand;
    gPostDiplomacyCommand = sSavedPostDiplomacyCommand;
    gTransferProvince = sSavedTransferProvince;
    sTotals = nullptr;
    sScreens = nullptr;
    sPending = 0;
    sActive = nullptr;
    gAutoPlayTurns = 0;
}

int32_t THeadlessGame::PendingSteps() const
{
    return sPending;
}

const GameTotals& THeadlessGame::Totals() const
{
    return fTotals;
}

bool THeadlessGame::NewGame(const std::string& seedText, int16_t difficulty, std::string* error,
                            int personPower, bool historicalNames)
{
    FreeRunningGame();
    fTotals = {};
    fSeatEnd = GameEnd::kTurnsRunOut;
    fSeatEndReason.clear();
    if (gTakeBattleDeeds) gTakeBattleDeeds(); // deeds of an earlier game are not this one's
    // A repeatable game's clock is its seed text's: each text its own years and names.
    FixSeedClockForSeedText(seedText);
    gSimMgr = new TSimMgr;
    TSimMgr& sim = *gSimMgr;
    sim.ResetGameFields();
    sim.SetDifficulty(difficulty);
    sim.fHistoricalNames = historicalNames ? 1 : 0;
    gSkipOpeningMovie = 1;
    // Phase 1 shows the start menu; the set-up screens then make the world and post.
    sPending = 0;
    sim.Step();
    sim.CreateWorldManagers(true);
    for (int16_t& kind : sim.fStartBlock.fPlayerKind) kind = kPlayerComputer;
    if (personPower >= 0 && personPower < kNumGreatPowers)
        sim.fStartBlock.fPlayerKind[size_t(personPower)] = kPlayerPerson;
    sim.fStartBlock.fScenario = 0;
    sim.fScenario = false;
    if (!sim.CreateRandomWorld(true, seedText, false)) {
        if (error) *error = "no world could be made from the seed text \"" + seedText + "\"";
        return false;
    }
    sim.SetCurrentPower(-1);
    TSimMgr::PostStep();
    return RunUntilTurnStart(nullptr, nullptr);
}

bool THeadlessGame::NewScenarioGame(int16_t scenario, int16_t difficulty, std::string* error, int personPower)
{
    FreeRunningGame();
    fTotals = {};
    fSeatEnd = GameEnd::kTurnsRunOut;
    fSeatEndReason.clear();
    if (gTakeBattleDeeds) gTakeBattleDeeds(); // deeds of an earlier game are not this one's
    // The scenario's number gives its repeatable clock, as a seed text does for a random world.
    FixSeedClockForSeedText("Scenario " + std::to_string(scenario));
    gSimMgr = new TSimMgr;
    TSimMgr& sim = *gSimMgr;
    sim.ResetGameFields();
    sim.SetDifficulty(difficulty);
    gSkipOpeningMovie = 1;
    sPending = 0;
    sim.Step();
    sim.CreateWorldManagers(true);
    for (int16_t& kind : sim.fStartBlock.fPlayerKind) kind = kPlayerComputer;
    if (personPower >= 0 && personPower < kNumGreatPowers)
        sim.fStartBlock.fPlayerKind[size_t(personPower)] = kPlayerPerson;
    if (!sim.CreateScenarioWorld(scenario)) {
        if (error)
            *error =
                "no world could be made for scenario " + std::to_string(scenario) + ": " + sim.fScenarioError;
        return false;
    }
    sim.SetCurrentPower(int16_t(personPower >= 0 && personPower < kNumGreatPowers ? personPower : -1));
    TSimMgr::PostStep();
    if (!RunUntilTurnStart(nullptr, nullptr)) return false;
    if (!sim.fScenarioError.empty()) {
        if (error) *error = sim.fScenarioError;
        return false;
    }
    return true;
}

namespace {

// Kinds of the battle reports counted apart: fleets that fought, and raiders that caught shipping.
constexpr int16_t kFleetBattleReport = 1;
constexpr int16_t kRaidReport = 2;

// The turn's battles as the reports stand after the report phase, and the deeds done in them.
void CountBattles(GameTotals& totals)
{
    const int count = gCountBattleReports ? gCountBattleReports() : 0;
    totals.fBattles += count;
    NewsBattleRec report;
    for (int i = 0; i < count; ++i) {
        if (!gGetBattleReport || !gGetBattleReport(i, report)) continue;
        if (report.fKind == kFleetBattleReport) ++totals.fSeaBattles;
        if (report.fKind == kRaidReport) ++totals.fRaids;
    }
    if (gTakeBattleDeeds) {
        const BattleDeedsRec deeds = gTakeBattleDeeds();
        totals.fRallies += deeds.fRallies;
        totals.fEngineerWorks += deeds.fEngineerWorks;
    }
}

} // namespace

bool THeadlessGame::SeatGameOver(int32_t phaseRun)
{
    const TSimMgr& sim = *gSimMgr;
    const int seat = sim.fCurrentPower;
    // On one machine only: in a network game the session decides what becomes of a machine whose power fell.
    if (fSeatEnd != GameEnd::kTurnsRunOut) return true;
    if (sim.fNetworkRole != 0 || seat < 0 || seat >= kNumGreatPowers || sPending != 0) return false;
    // The step waits on the game-over the person is shown: the check for losses (the seat's power conquered,
    // or it alone left in play) or the money lenders (the seat's power ruined; nothing else stops that step).
    if (phaseRun == kPhCheckForLosses) {
        const TCountry* power = gCountries[seat];
        if (IsCountryInPlay(seat)) {
            fSeatEnd = GameEnd::kSeatAlone;
            fSeatEndReason = CountryName(seat) + ", the power in the person's seat, is the last great power in "
                                                 "play at turn " + std::to_string(sim.fTurn);
        } else {
            fSeatEnd = GameEnd::kSeatFallen;
            const int by = power && IsConqueredStatus(power->fStatus) ? power->fStatus - kStatusConqueredBase : -1;
            fSeatEndReason = CountryName(seat) + ", the power in the person's seat, was conquered" +
                             (by >= 0 && by < kNumGreatPowers ? " by " + CountryName(by) : std::string()) +
                             " at turn " + std::to_string(sim.fTurn);
        }
    } else if (phaseRun == kPhMoneyLenders) {
        fSeatEnd = GameEnd::kSeatFallen;
        fSeatEndReason = CountryName(seat) + ", the power in the person's seat, was ruined by the money lenders "
                                             "at turn " + std::to_string(sim.fTurn);
    }
    return fSeatEnd != GameEnd::kTurnsRunOut;
}

bool THeadlessGame::RunUntilTurnStart(AutoPlayResult* result, const AutoPlayOptions* options)
{
    if (!gSimMgr) return false;
    std::optional<std::chrono::steady_clock::time_point> waitingSince; // while the other machines are awaited
    for (;;) {
        TSimMgr& sim = *gSimMgr;
        if (GameOver(sim) || fSeatEnd != GameEnd::kTurnsRunOut) {
            if (result) {
                result->fGameOver = true;
                if (fSeatEnd != GameEnd::kTurnsRunOut) {
                    result->fEnd = fSeatEnd;
                    result->fEndReason = fSeatEndReason;
                } else {
                    NoteGameOver(sim, *result);
                }
            }
            return true;
        }
        if (sim.fPhase == kPhStartTurn && gAutoPlayTurns <= 0) return true;
        if (sPending == 0 && gNetworkWaitPump && gNetworkWaitPump()) {
            // The other machines have not finished the phase: nobody here can close that wait, but the
            // session may end it (the host left).
            if (options && options->fWhileWaiting && !options->fWhileWaiting()) return true;
            const auto now = std::chrono::steady_clock::now();
            if (!waitingSince) waitingSince = now;
            SleepInNetworkWait(std::chrono::duration_cast<std::chrono::milliseconds>(now - *waitingSince).count());
            continue;
        }
        waitingSince.reset();
        if (sPending == 0) {
            // The machine waits on a screen: the absent player closes it. After a vote's movie the
            // council screen shows the vote and posts; the technology page grants the next technology
            // and may come back; every other screen posts when closed.
            if (sim.fRunningPhase == kPhTechnology) {
                while (sPending == 0) sim.CloseTechnologyPage();
            } else if (gTradeMgr && gTradeMgr->IsWaitingForAnswer()) {
                // The offer put to the person is turned down, and the round goes on with the next deal.
                const DealRec offer = gTradeMgr->WaitingOffer();
                gTradeMgr->ExecuteDeal(offer.fBuyer, offer.fSeller, 0, offer.fPrice, offer.fCommodity, false,
                                       false);
                TNextTradeCommand::InitAndPost();
                continue;
            } else {
                TSimMgr::PostStep();
            }
        }
        --sPending;
        const int32_t before = sim.fPhase;
        sim.Step();
        // The turn's battle reports stand complete once the report phase has run.
        if (before == kPhStratBatReport) CountBattles(fTotals);
        if (result) {
            ++result->fSteps;
            // A turn begun, not the meeting that opened before its start (the step then ran none).
            if (before == kPhStartTurn && sim.fRunningPhase == kPhStartTurn) ++result->fTurnsPlayed;
            if (options && options->fLogPhases) result->fPhases.push_back(before);
        }
        if (options && options->fAfterStep && !options->fAfterStep(before)) return true;
        if (SeatGameOver(before)) continue; // ends the run at the top of the loop
    }
}

void THeadlessGame::RunTurns(int32_t turns, AutoPlayResult& result, const AutoPlayOptions& options)
{
    sScreens = &result.fScreens;
    gAutoPlayTurns = int16_t(turns);
    RunUntilTurnStart(&result, &options);
    sScreens = nullptr;
    result.fOk = true;
    result.fFinalTurn = gSimMgr ? gSimMgr->GetTurn() : 0;
    if (!result.fGameOver) {
        const bool played = gSimMgr && gSimMgr->fPhase == kPhStartTurn && gAutoPlayTurns <= 0;
        result.fEnd = played ? GameEnd::kTurnsRunOut : GameEnd::kStopped;
        result.fEndReason = played ? "the " + std::to_string(result.fTurnsPlayed) +
                                         " turns asked for were played, to turn " + std::to_string(result.fFinalTurn)
                                   : "the run was stopped at turn " + std::to_string(result.fFinalTurn) +
                                         " before its turns were played";
    }
    result.fTotals = fTotals;
    if (gGatherComputerPlayerFacts) gGatherComputerPlayerFacts(result.fComputer);
}

AutoPlayResult RunComputerOnlyGame(const std::string& seedText, const AutoPlayOptions& options)
{
    AutoPlayResult result;
    {
        THeadlessGame game;
        const bool made = options.fScenario >= 0
                              ? game.NewScenarioGame(options.fScenario, options.fDifficulty, &result.fError)
                              : game.NewGame(seedText, options.fDifficulty, &result.fError);
        if (!made) {
            FreeRunningGame();
            return result;
        }
        game.RunTurns(options.fTurns, result, options);
        result.fStateHash = HashGameState();
        // The scores are worked out for the summary after the hash, which therefore does not see them.
        result.fPowers = SummarisePowers();
    }
    FreeRunningGame();
    return result;
}

std::vector<PowerSummary> SummarisePowers()
{
    std::vector<PowerSummary> powers;
    for (int p = 0; p < kNumGreatPowers; ++p) {
        TGreatPower* power = gGreatPowers[p];
        if (!power) continue;
        PowerSummary summary;
        summary.fId = p;
        if (gSimMgr) gSimMgr->GetCountryName(summary.fName, p);
        summary.fCapitalTile = power->fCapitalTile;
        summary.fProvinces = int(power->fProvinces.size());
        summary.fTreasury = power->fTreasury;
        summary.fArmyUnits = int(power->fUnits.size());
        if (gListShipsOf) {
            std::vector<ShipFigureRec> ships;
            gListShipsOf(p, ships);
            summary.fShips = int(ships.size());
        }
        for (int c = 0; c < kNumCountries; ++c)
            if (c != p && gCountries[c] && gDiplomacyMgr && gDiplomacyMgr->AreAtWar(p, c))
                summary.fAtWarWith.push_back(c);
        power->ComputeScore();
        summary.fScore = power->fScore;
        powers.push_back(std::move(summary));
    }
    return powers;
}

namespace {

// A game text (Windows-1252) as a JSON string.
std::string JsonText(const std::string& text)
{
    std::string out = "\"";
    for (uint16_t c : os::Cp1252ToUtf16(text)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
            out += escaped;
        } else if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out + "\"";
}

std::string JoinNumbers(std::span<const int32_t> numbers)
{
    std::string out;
    for (size_t i = 0; i < numbers.size(); ++i) out += (i ? ", " : "") + std::to_string(numbers[i]);
    return out;
}

} // namespace

void (*gGatherComputerPlayerFacts)(ComputerPlayerFacts& out) = nullptr;

const char* GameEndName(GameEnd end)
{
    switch (end) {
    case GameEnd::kTurnsRunOut: return "turns run out";
    case GameEnd::kFinalVote: return "final vote";
    case GameEnd::kOrdinaryVote: return "ordinary vote";
    case GameEnd::kSeatFallen: return "seat's power fallen";
    case GameEnd::kSeatAlone: return "seat's power alone";
    case GameEnd::kNoPowerLeft: return "no power left";
    case GameEnd::kStopped: return "stopped";
    }
    return "stopped";
}

std::string FormatAutoPlayReport(const AutoPlayResult& result)
{
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(result.fStateHash));
    std::string out = "{\n  \"turn\": " + std::to_string(result.fFinalTurn) + ",\n  \"hash\": \"" + hash +
                      "\",\n  \"game_over\": " + (result.fGameOver ? "true" : "false") +
                      ",\n  \"end\": {\"how\": " + JsonText(GameEndName(result.fEnd)) +
                      ", \"why\": " + JsonText(result.fEndReason) + "},\n  \"powers\": [";
    for (size_t i = 0; i < result.fPowers.size(); ++i) {
        const PowerSummary& p = result.fPowers[i];
        std::string atWar;
        for (size_t w = 0; w < p.fAtWarWith.size(); ++w)
            atWar += (w ? ", " : "") + std::to_string(p.fAtWarWith[w]);
        out += std::string(i ? "," : "") + "\n    {\"id\": " + std::to_string(p.fId) +
               ", \"name\": " + JsonText(p.fName) + ", \"capital_tile\": " + std::to_string(p.fCapitalTile) +
               ", \"provinces\": " + std::to_string(p.fProvinces) +
               ", \"treasury\": " + std::to_string(p.fTreasury) +
               ", \"army_units\": " + std::to_string(p.fArmyUnits) +
               ", \"ships\": " + std::to_string(p.fShips) + ", \"at_war_with\": [" + atWar +
               "], \"score\": " + std::to_string(p.fScore) + "}";
    }
    const GameTotals& t = result.fTotals;
    out += std::string(result.fPowers.empty() ? "" : "\n  ") +
           "],\n  \"totals\": {\"deals\": " + std::to_string(t.fDeals) +
           ", \"battles\": " + std::to_string(t.fBattles) +
           ", \"sea_battles\": " + std::to_string(t.fSeaBattles) +
           ", \"raids\": " + std::to_string(t.fRaids) +
           ", \"rallies\": " + std::to_string(t.fRallies) +
           ", \"engineer_works\": " + std::to_string(t.fEngineerWorks) +
           ", \"province_changes\": " + std::to_string(t.fProvinceChanges) +
           ", \"wars_declared\": " + std::to_string(t.fWarsDeclared) +
           ", \"embassies\": " + std::to_string(t.fEmbassies) +
           ", \"first_embassy_turn\": " + std::to_string(t.fFirstEmbassyTurn) +
           ", \"deals_by_turn\": [" + JoinNumbers(t.fDealsByTurn) + "]}";
    const ComputerPlayerFacts& c = result.fComputer;
    out += ",\n  \"computer\": {\"purchases_by_turn\": [" + JoinNumbers(c.fPurchasesByTurn) +
           "], \"provinces_without_one_defence\": " + std::to_string(c.fProvincesWithoutOneDefence) +
           ", \"free_forces_wanted\": " + std::to_string(c.fFreeForcesWanted) +
           ", \"missions_staffed\": " + std::to_string(c.fMissionsStaffed) +
           ", \"turns_below_money_floor\": " + std::to_string(c.fTurnsBelowMoneyFloor) +
           ", \"longest_purchase_list\": " + std::to_string(c.fLongestPurchaseList) +
           ", \"defence_unit_turns\": " + std::to_string(c.fDefenceUnitTurns) +
           ", \"defence_unit_turns_far\": " + std::to_string(c.fDefenceUnitTurnsFar) +
           ", \"longest_far_run\": " + std::to_string(c.fLongestFarRun) +
           ", \"mark_turns_without_mission\": " + std::to_string(c.fMarkTurnsWithoutMission) +
           ", \"longest_mark_without_mission\": " + std::to_string(c.fLongestMarkWithoutMission) +
           ", \"longest_rich_arms_hold\": " + std::to_string(c.fLongestRichArmsHold) +
           ", \"longest_last_province_hold\": " + std::to_string(c.fLongestLastProvinceHold) +
           ", \"longest_idle_by_kind\": [" +
           JoinNumbers(c.fLongestIdleByKind) +
           "], \"civilian_jobs\": " + std::to_string(c.fCivilianJobs) +
           ", \"civilian_jobs_off_own_land\": " + std::to_string(c.fJobsOffOwnLand) +
           ", \"civilian_jobs_on_rival_land\": " + std::to_string(c.fJobsOnRivalLand) +
           ", \"civilian_turns_on_rival_land\": " + std::to_string(c.fCivilianTurnsOnRivalLand) +
           ", \"longest_stand_on_rival_land\": " + std::to_string(c.fLongestStandOnRivalLand) +
           ", \"checkpoints\": [";
    bool first = true;
    for (const ComputerPlayerFacts::Checkpoint& cp : c.fCheckpoints) {
        if (cp.fTurn < 0) continue;
        out += std::string(first ? "" : ",") + "\n    {\"turn\": " + std::to_string(cp.fTurn) +
               ", \"powers_in_play\": " + std::to_string(cp.fPowersInPlay) +
               ", \"towns\": " + std::to_string(cp.fTowns) +
               ", \"rail_tiles\": " + std::to_string(cp.fRailTiles) +
               ", \"goods\": " + std::to_string(cp.fGoods) +
               ", \"warships\": " + std::to_string(cp.fWarships) +
               ", \"powers_without_warship\": " + std::to_string(cp.fPowersWithoutWarship) +
               ", \"powers_building_no_warship\": " + std::to_string(cp.fPowersBuildingNoWarship) +
               ", \"army_units\": " + std::to_string(cp.fArmyUnits) +
               ", \"mineral_tiles\": " + std::to_string(cp.fMineralTiles) +
               ", \"mineral_tiles_open\": " + std::to_string(cp.fMineralTilesOpen) + "}";
        first = false;
    }
    out += std::string(first ? "" : "\n  ") + "]}\n}\n";
    return out;
}

uint64_t HashBytes(const std::vector<uint8_t>& bytes)
{
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

uint64_t HashGameState()
{
    return gSimMgr ? HashBytes(MakeSavedGameBytes()) : 0;
}

void FreeRunningGame()
{
    if (gSimMgr) {
        gSimMgr->DestroyWorld();
    } else {
        for (TCountry*& c : gCountries) {
            if (c) c->Free();
            c = nullptr;
        }
        for (auto*& p : gGreatPowers) p = nullptr;
        for (auto*& m : gMinors) m = nullptr;
    }
    TObject::Free(gNewsMgr);
    gNewsMgr = nullptr;
}
