// The diplomacy manager's part of the turn: whether an action is allowed, the diplomacy phase that
// carries out the great powers' pending actions and grants, the queue of new wars worked off one
// command at a time, and the council of nations that votes every decade.
#include <algorithm>
#include <cstddef>

#include "platform/RunTimeRandom.h"
#include "world/WorldHelpers.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/NetworkHooks.h"
#include "world/hooks/WorldHooks.h"
#include "world/managers/TNewsMgr.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"

const os::RuntimeClass TNextDiplomationCommand::kRuntimeClass =
    os::DeclareClass<TNextDiplomationCommand, TObject>("TNextDiplomationCommand");
static const os::ClassRegistrar sRegisterTNextDiplomationCommand(TNextDiplomationCommand::kRuntimeClass);

void (*gPostDiplomacyCommand)(TNextDiplomationCommand* command) = nullptr;

namespace {

constexpr int kNoticeCouncilAdvice = 11;
constexpr int kNoticeShown = 51;
constexpr int kAnswerLater = 2;
constexpr int kNewsWarDeclared = 0;
constexpr int kNewsWarReceived = 1;
constexpr int kBoughtTileVotes = 2;

bool Exists(int c) { return IsCountryId(c) && gCountries[c] != nullptr; }
int StatusOf(int c) { return Exists(c) ? gCountries[c]->fStatus : kStatusIndependent; }
int Turn() { return gSimMgr ? gSimMgr->GetTurn() : 0; }
bool IsClient() { return gSimMgr && gSimMgr->fNetworkRole == 2; }
bool IsHost() { return gSimMgr && gSimMgr->fNetworkRole == 1; }

bool InPlay(int c) { return IsCountryInPlay(c); }

TGreatPower* Power(int c)
{
    return IsGreatPowerId(c) ? gGreatPowers[c] : nullptr;
}
TGreatPower* ActivePower(int c) { return InPlay(c) ? Power(c) : nullptr; }

bool IsConquered(int c)
{
    const int status = StatusOf(c);
    return IsConqueredStatus(status);
}

// Whether a country is the candidate or belongs to the candidate's empire.
bool BoundTo(int country, int candidate)
{
    return country == candidate || (Exists(country) && gCountries[country]->IsInEmpireOf(candidate));
}

// The headless poster: a command posted while one runs waits for it to end, so a chain of commands
// is worked off in a loop.
bool sCommandRunning = false;
int sCommandsWaiting = 0;

} // namespace

// --- Checks of actions --------------------------------------------------------------------------

namespace {

// Why the great power cannot pay for a mission, or 0 when it can: the order asks what
// `TGreatPower::CanAfford` asks (the treasury and credit less the grants in force), and the bar and the click
// ask the same, so an order the bar offers is never refused by the click. When the grants in force are what
// leaves too little, the reason says so: the treasury shown may well hold the cost.
int MissionRefusal(int from, int32_t cost, int unpaid, int unpaidBesideGrants)
{
    const TGreatPower* power = Power(from);
    if (!power) return unpaid;
    if (power->CanAfford(cost)) return 0;
    return power->fCommittedGrants > 0 && power->CanAffordBeforeGrants(cost) ? unpaidBesideGrants : unpaid;
}

} // namespace

bool TDiplomacyMgr::CheckAction(int from, int to, int check)
{
    int reason = 0;
    if (from == to) {
        reason = 14;
    } else if (StatusOf(to) != kStatusIndependent) {
        reason = StatusOf(to) < kStatusEmpireBase ? 13 : 12;
    } else {
        const int level = GetEmbassyLevel(from, to);
        const bool great = IsGreatPower(to);
        const bool atWar = AreAtWar(from, to);
        const int state = GetTreatyState(from, to);
        switch (check) {
        case 2:
            if (level != 2) reason = 1;
            else if (atWar) reason = 2;
            else if (great) reason = 18;
            break;
        case 3:
            if (!great) reason = 3;
            else if (atWar) reason = 2;
            else if (state == kTreatyAlliance) reason = 17;
            // The power's own order takes an alliance only with an embassy there, as the empire and the
            // pact: the bar and the click ask it too.
            else if (level != 2) reason = 1;
            break;
        case 4:
            if (level != 2) reason = 1;
            else if (atWar) reason = 2;
            else if (state == kTreatyNonAggression) reason = 16;
            else if (great) reason = 15;
            break;
        case 5:
            if (!AtWarBeforeThisTurn(from, to)) reason = 5;
            break;
        case 6:
            if (atWar) reason = 6;
            break;
        case 7:
        case 8:
            if (level != 2) reason = 1;
            break;
        case 9:
        case 10:
            if (level == 0) reason = 7;
            break;
        case 11:
            if (state == kTreatyAlliance) reason = 8;
            break;
        case 14:
            if (level != 0) reason = 9;
            else if (atWar) reason = 2;
            else reason = MissionRefusal(from, kConsulateCost, 22, 24);
            break;
        case 15:
            if (level == 0) reason = 10;
            else if (level == 2) reason = 11;
            else if (atWar) reason = 2;
            else reason = MissionRefusal(from, kEmbassyCost, 21, 25);
            break;
        default: break;
        }
    }
    if (reason != 0) fRefusal = int16_t(reason);
    return reason == 0;
}

// --- The diplomacy phase ------------------------------------------------------------------------

void TDiplomacyMgr::ResolveDiplomacyPhase()
{
    if (!IsClient()) {
        for (int p = kDipGreatPowers - 1; p >= 0; --p) {
            TGreatPower* power = ActivePower(p);
            if (power && !power->fHuman && !power->IsRemote()) power->RunForeignPolicy();
        }
    } else {
        // The machine's own power ends its diplomacy with its answers to the offers, as on every machine;
        // ended here as well, it renewed (and paid for) its renewed grants twice.
        for (int p = kDipGreatPowers - 1; p >= 0; --p)
            if (TGreatPower* power = Power(p); power && power->IsRemote()) power->EndDiplomacyTurn();
        return;
    }
    for (int p = 0; p < kDipGreatPowers; ++p)
        if (TGreatPower* power = ActivePower(p)) power->NotifyForeignMinister();
    for (int i = 0; i < kDipGreatPowers; ++i) {
        TGreatPower* power = ActivePower(i);
        if (!power) continue;
        for (int j = 0; j < kDipCountries; ++j) {
            if (j == i || !Exists(j)) continue;
            const int grant = power->fGrant[size_t(j)];
            if (grant != -1) {
                if (IsGreatPowerId(j)) gCountries[j]->ReceiveDiplomaticNotice(i, grant);
                power->PayGrant(j);
            }
            const int action = power->fDiplomaticAction[size_t(j)];
            if (action == -1) continue;
            switch (action) {
            case kActConsulate: SetEmbassyLevel(1, i, j); break;
            case kActEmbassy: SetEmbassyLevel(2, i, j); break;
            case kActWar:
                if (!AreAtWar(i, j)) power->DeclareWar(j, 4, -1);
                break;
            default: gCountries[j]->AddIncomingOffer(i, action); break;
            }
        }
    }
}

void TDiplomacyMgr::DeclareWar(int attacker, int target)
{
    if (!IsCountryId(attacker) || !IsCountryId(target) || attacker == target) return;
    fPendingWars.push_back({int16_t(attacker), int16_t(target)});
    SetTreatyState(attacker, target, kTreatyWar, 1);
}

void TDiplomacyMgr::ResolvePendingWar()
{
    if (fPendingWars.empty()) {
        if (IsHost()) {
            if (gSendProceed) gSendProceed();
        } else if (gPostNextPhase) {
            gPostNextPhase();
        }
        return;
    }
    const PendingWarRec war = fPendingWars.front();
    fPendingWars.erase(fPendingWars.begin());
    const int b = war.fAttacker;
    const int a = war.fTarget;
    if (!AreAtWar(a, b)) SetTreatyState(b, a, kTreatyWar, 0);
    if (Exists(a)) gCountries[a]->ReceiveDiplomaticNotice(b, kActWar);
    PostNewsEvent(kNewsWarReceived, a, b);
    PostNewsEvent(kNewsWarDeclared, b, a);
    if (IsGreatPowerId(a) && Exists(b)) gCountries[b]->ReceiveDiplomaticNotice(a, kNoticeWarDeclaredOnAlly);

    // Every question a person on another machine answers later is counted: the next war is resolved once,
    // when the last of them is in (going on at once as well, or at each answer, would resolve the queue
    // twice, and its end would close a later phase's wait too early).
    const auto ask = [this](uint8_t answer) {
        if (answer == kAnswerLater) ++fAnswersAwaited;
    };
    // A person on this machine reads a question while the loop runs on: an answer from another machine that
    // comes meanwhile only counts, and the queue goes on from here, once, after the last ally was asked (going
    // on from that answer resolved the next wars and sent the order to proceed before this person had
    // answered, then again after).
    const bool wasAsking = fAsking;
    fAsking = true;
    if (IsGreatPowerId(a)) {
        for (int i = 0; i < kDipGreatPowers; ++i) {
            TGreatPower* ally = ActivePower(i);
            if (ally && i != a && i != b && GetTreatyState(i, a) == kTreatyAlliance && !AreAtWar(i, b))
                ask(ally->AskPlayerToJoinWar(a, b, 0));
        }
        for (int i = 0; i < kDipGreatPowers; ++i) {
            TGreatPower* ally = ActivePower(i);
            if (ally && i != a && i != b && GetTreatyState(i, b) == kTreatyAlliance && !AreAtWar(i, a))
                ask(ally->AskPlayerToJoinWar(a, b, 1));
        }
    } else if (StatusOf(a) == kStatusIndependent) {
        const int protector = FindBestRelatedWithEmbassy(a, true, 2);
        if (TGreatPower* power = ActivePower(protector)) ask(power->AskPlayerOnNationAttacked(a, b));
    }
    fAsking = wasAsking;
    if (fAnswersAwaited > 0) return;
    TNextDiplomationCommand::InitAndPost();
}

void TDiplomacyMgr::TakeLateAnswer()
{
    // An answer nobody waits for (the queue already went on) must not resolve it a second time.
    if (fAnswersAwaited == 0 || --fAnswersAwaited > 0) return;
    // The allies are still being asked: the queue goes on when they have been.
    if (fAsking) return;
    TNextDiplomationCommand::InitAndPost();
}

void TNextDiplomationCommand::InitAndPost()
{
    auto* command = new TNextDiplomationCommand;
    command->fNumber = kCommandNumber;
    if (gPostDiplomacyCommand) {
        gPostDiplomacyCommand(command);
        return;
    }
    command->Free();
    ++sCommandsWaiting;
    if (sCommandRunning) return;
    sCommandRunning = true;
    while (sCommandsWaiting > 0) {
        --sCommandsWaiting;
        if (gDiplomacyMgr) gDiplomacyMgr->ResolvePendingWar();
    }
    sCommandRunning = false;
}

void TNextDiplomationCommand::Execute()
{
    if (fNumber == kCommandNumber && gDiplomacyMgr) gDiplomacyMgr->ResolvePendingWar();
}

// --- The council of nations ---------------------------------------------------------------------

void TDiplomacyMgr::RollProvinceThresholds()
{
    if (!gMapMgr || !gMapMgr->IsAllocated()) return;
    for (int p = 0; p < kDipProvinces; ++p) {
        const int firstOwner = gMapMgr->fProvinces[size_t(p)].fFirstOwner;
        if (firstOwner < 0) continue;
        int threshold = 0;
        if (firstOwner >= kFirstMinor) {
            threshold = 8;
            for (int k = 0; k < 3; ++k) threshold += RunTimeRand() % 4;
        } else {
            threshold = 14;
            for (int k = 0; k < 3; ++k) threshold += RunTimeRand() % 6;
        }
        fProvinceThreshold[size_t(p)] = int16_t(threshold);
    }
}

int TDiplomacyMgr::DecideCouncilWinner(int mode, int candidate1, int candidate2, int votes1, int votes2, int total)
{
    const int twoThirds = 2 * total / 3;
    if (mode == kCouncilFinal) return votes2 > votes1 ? candidate2 : candidate1;
    if (votes1 > votes2 && votes1 >= twoThirds) return candidate1;
    if (votes2 > votes1 && votes2 >= twoThirds) return candidate2;
    return -1;
}

void TDiplomacyMgr::HoldCouncilVote(int mode)
{
    if (!gMapMgr || !gMapMgr->IsAllocated()) return;
    if (fProvinceThreshold[0] == 0) RollProvinceThresholds();
    if (mode == kCouncilFinal) fProvinceThreshold.fill(0);

    int first = 0;
    int second = 1;
    RankPowers(first, second);
    fCandidate1 = int16_t(first);
    fCandidate2 = int16_t(second);
    const int candidates[2] = {first, second};

    std::array<std::array<int, kDipCountries>, 2> support{};
    for (int c = 0; c < kDipCountries; ++c)
        for (int k = 0; k < 2; ++k) {
            const int candidate = candidates[k];
            int s = 0;
            if (Exists(c) && !IsConquered(c)) {
                s = (GetRelation(candidate, c) * 100 / 255 + fStandings[size_t(candidate)][1]) / 2;
            } else if (Exists(c)) {
                const TileRec* capital = gMapMgr->GetTile(gCountries[c]->fCapitalTile);
                s = capital && capital->fOwner == candidate ? 1 : 50 + RunTimeRand() % 50;
            } else {
                s = 50 + RunTimeRand() % 50;
            }
            support[size_t(k)][size_t(c)] = s;
        }
    support[0][size_t(first)] = 100;
    support[1][size_t(second)] = 100;

    int total = 0;
    int votes1 = 0;
    int votes2 = 0;
    for (int p = 0; p < kDipProvinces; ++p) {
        const ProvinceRec& province = gMapMgr->fProvinces[size_t(p)];
        const int g = province.fOwner;
        fProvinceVote[size_t(p)] = kAbstained;
        fProvinceVoteFigure[size_t(p)] = -1;
        if (!IsCountryId(g)) continue;
        ++total;
        int v1 = 0;
        int v2 = 0;
        if (province.fFirstOwner >= kFirstMinor) {
            v1 = support[0][size_t(g)];
            v2 = support[1][size_t(g)];
            if (g >= kFirstMinor)
                for (int i = 0; i < std::min<int>(province.fTileCount, kMaxProvinceTiles); ++i) {
                    const TileRec* tile = gMapMgr->GetTile(province.fTiles[size_t(i)]);
                    if (!tile) continue;
                    if (tile->fLandBuyer == first) v1 += kBoughtTileVotes;
                    else if (tile->fLandBuyer == second) v2 += kBoughtTileVotes;
                }
        } else {
            v1 = (fStandings[size_t(first)][0] + fStandings[size_t(first)][3]) / 2;
            v2 = (fStandings[size_t(second)][0] + fStandings[size_t(second)][3]) / 2;
        }
        const int threshold = fProvinceThreshold[size_t(p)];
        if (BoundTo(g, first)) {
            fProvinceVote[size_t(p)] = uint8_t(first);
            fProvinceVoteFigure[size_t(p)] = 0;
        } else if (BoundTo(g, second)) {
            fProvinceVote[size_t(p)] = uint8_t(second);
            fProvinceVoteFigure[size_t(p)] = 0;
        } else if (v1 >= v2 && v1 - v2 >= threshold) {
            fProvinceVote[size_t(p)] = uint8_t(first);
            fProvinceVoteFigure[size_t(p)] = int16_t(v1 - v2 - threshold);
        } else if (v2 > v1 && v2 - v1 >= threshold) {
            fProvinceVote[size_t(p)] = uint8_t(second);
            fProvinceVoteFigure[size_t(p)] = int16_t(v2 - v1 - threshold);
        }
        if (fProvinceVote[size_t(p)] == uint8_t(first)) ++votes1;
        else if (fProvinceVote[size_t(p)] == uint8_t(second)) ++votes2;
    }

    int largest = 0;
    for (int16_t f : fProvinceVoteFigure) largest = std::max<int>(largest, f);
    for (int16_t& f : fProvinceVoteFigure) {
        if (f == 0) f = int16_t(1 + RunTimeRand() % 15);
        else if (f > 0) f = int16_t(largest - f + 15);
    }

    fVotes1 = int16_t(votes1);
    fVotes2 = int16_t(votes2);
    fAbstentions = int16_t(total - votes1 - votes2);
    const int winner = DecideCouncilWinner(mode, first, second, votes1, votes2, total);
    if (winner != -1) fWinner = int16_t(winner);
    if (mode == kCouncilOrdinary && winner == -1 && votes1 != votes2) {
        const int leader = votes1 > votes2 ? first : second;
        TGreatPower* power = ActivePower(leader);
        if (power && power->GetNoticeState(kNoticeCouncilAdvice) < kNoticeShown) power->SetAlert(kNoticeCouncilAdvice, -1);
    }
    // The next newspaper reports a vote that elected nobody (one that elects a leader ends the game).
    if (winner == -1) PostNewsEvent(kNewsCouncilVote, first, second);
    if (IsHost() && gSendDiplomacyTables) gSendDiplomacyTables();
}

void TDiplomacyMgr::NoteTurnSeen() { fDiplomacySeenTurn = int16_t(Turn()); }
