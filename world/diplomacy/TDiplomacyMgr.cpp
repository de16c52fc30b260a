// The diplomacy manager's tables: relations, treaty states and embassies, the new-game set-up,
// the changes of treaties and their consequences, standings and favourites, and the saved form.
#include "world/diplomacy/TDiplomacyMgr.h"

#include <algorithm>
#include <cstddef>

#include "oslayer/Bytes.h"
#include "platform/McAppStream.h"
#include "platform/RunTimeRandom.h"
#include "world/WorldHelpers.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/DeltaMessage.h"
#include "world/industry/UCity.h"
#include "world/managers/TNewsMgr.h"
#include "world/savedgame/ReadVersion.h"
#include "world/turn/TSimMgr.h"

// Keeps country-by-country tables of relation, treaty state, turn of the last treaty change and
// embassy level, and derives standings and the minor nations' favourites from them. SetTreatyState
// is the centre: it writes the new state first and then works out what follows for relations,
// embassies, trade policies and news, since SetRelation asks the state table how low a relation
// may go. Relations of an empire's nations are copied from their overlord after a change. The
// tables leave the object in two forms, the flat list of 16-bit values for network messages and
// the versioned saved record, and each form's reader must follow its writer's order exactly.
const os::RuntimeClass TDiplomacyMgr::kRuntimeClass = os::DeclareClass<TDiplomacyMgr, TObject>("TDiplomacyMgr");
// Statics of one source file are initialised from top to bottom, so the registrar has to stand
// below the class record it is given.
static const os::ClassRegistrar sRegisterTDiplomacyMgr(TDiplomacyMgr::kRuntimeClass);
const os::RuntimeClass TSortedByRelationshipList::kRuntimeClass =
    os::DeclareClass<TSortedByRelationshipList, TSortedPtrList>("TSortedByRelationshipList");
static const os::ClassRegistrar sRegisterTSortedByRelationshipList(TSortedByRelationshipList::kRuntimeClass);

TDiplomacyMgr* gDiplomacyMgr = nullptr;

namespace {

constexpr int16_t kRelationMax = 255;
constexpr int16_t kRelationFloor = 50;      // outside war no relation falls below this
constexpr int16_t kRelationStart = 90;
constexpr int16_t kRelationHarderComputer = 100;
constexpr int16_t kRelationHardestComputer = 105;
constexpr int16_t kRelationTradePartners = 150;
constexpr int16_t kRelationNeighbours = 110;
constexpr int16_t kRelationFavoured = 110;
// Starting figures a power has to beat in UpdateMinorFavourites. A relation of 140 wins the
// diplomatic favour outright and 139 only ties; for trade, a policy figure of 100 with relation 90
// gives (200 - 100) * 90 = 9000, again only a tie.
constexpr int kFavouriteDiplomaticStart = 139;
constexpr int kFavouriteTradeStart = 9000;
constexpr int kNewsConsulate = 18;
constexpr int kNewsEmbassy = 20;
constexpr int kNewsWarBetweenIndependents = 25;
constexpr int kNewsAlliance = 26;
constexpr int kNewsPeace = 24;

int Turn()
{
    return gSimMgr ? gSimMgr->GetTurn() : 0;
}
bool InPlay(int c) { return IsCountryInPlay(c); }

bool Exists(int c) { return IsCountryId(c) && gCountries[c] != nullptr; }
int StatusOf(int c) { return Exists(c) ? gCountries[c]->fStatus : kStatusIndependent; }

TGreatPower* Power(int c)
{
    return IsGreatPowerId(c) ? gGreatPowers[c] : nullptr;
}

// A power played on another machine counts as human here and in IsHumanPower. Both answer false
// for an absent power or a minor nation, so neither is simply the opposite of the other.
bool IsComputerPower(int c)
{
    const TGreatPower* p = Power(c);
    return p && !p->fHuman && !p->IsRemote();
}

bool IsHumanPower(int c)
{
    const TGreatPower* p = Power(c);
    return p && (p->fHuman || p->IsRemote());
}

bool CountsAsTradePartner(int a, int b) { return Exists(a) && gCountries[a]->IsTradePartner(b); }

// No range check is made: callers test the ids with IsCountryId first or take them from a loop
// over the table.
int16_t& At(PairTable& t, int a, int b) { return t[size_t(a)][size_t(b)]; }
int16_t At(const PairTable& t, int a, int b) { return t[size_t(a)][size_t(b)]; }

// Writes the table and nothing else: no news, turn stamp, clamping or copying to an empire's
// nations. Code that needs those goes through SetRelation, SetTreatyState or SetEmbassyLevel.
void SetBoth(PairTable& t, int a, int b, int value)
{
    At(t, a, b) = int16_t(value);
    At(t, b, a) = int16_t(value);
}

// The coin of the favourites and tie-breaks: one step of the game's generator from the seed.
bool SeededCoin(int32_t seed)
{
    // Unsigned arithmetic lets the product wrap without undefined behaviour. The answer is bit 12
    // of the result: seed 1 gives 22695478, whose bit 12 is 0 (false), and seed 2 gives 45390955,
    // whose bit 12 is 1 (true). The shared generator is not advanced, so equal seeds give equal
    // answers however often they are asked.
    const uint32_t x = 22695477u * uint32_t(seed) + 1u;
    return ((x >> 12) & 0x7fff) & 1;
}

} // namespace

// --- The sorted list ----------------------------------------------------------------------------

int16_t TSortedByRelationshipList::Compare(const void* a, const void* b)
{
    // Reads the relation from the second half of the record that Insert packs: country at byte 0,
    // relation at byte 2, both little-endian.
    const int16_t ra = os::LoadI16LE(static_cast<const uint8_t*>(a) + 2);
    const int16_t rb = os::LoadI16LE(static_cast<const uint8_t*>(b) + 2);
    if (ra > rb) return 1;
    if (ra < rb) return -1;
    // Equal relations are never reported as equal; a draw decides their order. Building a list
    // with ties therefore uses up numbers of the game's generator, and two lists from the same
    // tables can come out in different orders.
    return (RunTimeRand() & 1) ? 1 : -1;
}

void TSortedByRelationshipList::Insert(int country, int relation)
{
    uint8_t record[4];
    os::StoreU16LE(record, uint16_t(country));
    os::StoreU16LE(record + 2, uint16_t(relation));
    InsertSorted(record);
}

RelationRec TSortedByRelationshipList::Get(int32_t index) const
{
    const auto* record = static_cast<const uint8_t*>(At(index));
    // An index without a record gives country -1, which is no valid id, with relation 0.
    if (!record) return {-1, 0};
    return {os::LoadI16LE(record), os::LoadI16LE(record + 2)};
}

// --- Set-up -------------------------------------------------------------------------------------

TDiplomacyMgr::TDiplomacyMgr()
{
    // Gives the tables harmless values before a game is set up or read: normal treaties, no turn
    // stamps, no votes and no favourites. A country's relation with itself is 255, and
    // CopyRelations depends on that diagonal.
    for (auto& row : fTreatyState) row.fill(kTreatyNormal);
    for (auto& row : fTreatyTurn) row.fill(-1);
    for (int c = 0; c < kDipCountries; ++c) At(fRelation, c, c) = kRelationMax;
    fProvinceVote.fill(kAbstained);
    fProvinceVoteFigure.fill(-1);
    fDiplomaticFavourite.fill(-1);
    fTradeFavourite.fill(-1);
}

// Clears the war queue, the council's figures and the treaty turn stamps. Relations, treaty
// states, embassies and favourites are left to InitRelations. Thresholds of 0 also matter later:
// HoldCouncilVote takes a 0 in the first one as the sign to roll them.
void TDiplomacyMgr::Init()
{
    fPendingWars.clear();
    fProvinceThreshold.fill(0);
    fProvinceVote.fill(kAbstained);
    fProvinceVoteFigure.fill(-1);
    fCandidate1 = fCandidate2 = -1;
    fVotes1 = fVotes2 = fAbstentions = 0;
    fRefusal = 0;
    for (auto& row : fTreatyTurn) row.fill(-1);
}

// Fills the tables for a new game in passes, from the general to the particular, where later
// passes overwrite earlier ones. The countries must already exist with their players and trading
// groups known, because those decide the starting values.
void TDiplomacyMgr::InitRelations()
{
    const int difficulty = GameDifficulty();
    for (int a = 0; a < kDipCountries; ++a)
        for (int b = 0; b < kDipCountries; ++b) {
            At(fEmbassy, a, b) = 0;
            At(fTreatyState, a, b) = kTreatyNormal;
            int relation = kRelationStart;
            // The higher start goes only into the computer power's own row, so the two directions
            // can differ: at difficulty 3 a computer power holds 100 towards a human one, which
            // holds 90 towards it. The first SetRelation on the pair makes both directions equal.
            if (InPlay(a) && InPlay(b) && IsComputerPower(a)) {
                if (difficulty == 3) relation = kRelationHarderComputer;
                else if (difficulty == 4) relation = kRelationHardestComputer;
            }
            if (IsMinorId(a) && IsMinorId(b) && InPlay(a) && InPlay(b))
                relation = CountsAsTradePartner(a, b) ? kRelationTradePartners : kRelationNeighbours;
            At(fRelation, a, b) = int16_t(relation);
        }
    // The loop above also wrote the diagonal, so it is put back to the maximum here.
    for (int c = 0; c < kDipCountries; ++c) At(fRelation, c, c) = kRelationMax;
    for (int a = 0; a < kDipGreatPowers; ++a)
        for (int b = 0; b < kDipGreatPowers; ++b)
            if (a != b) At(fEmbassy, a, b) = 2;
    fDiplomaticFavourite.fill(-1);
    fTradeFavourite.fill(-1);

    if (difficulty == 0) {
        for (int p = 0; p < kDipGreatPowers; ++p) {
            if (!Exists(p) || !IsHumanPower(p)) continue;
            // Picks one of four blocks of four neighbouring ids: a draw of 2 gives 7 + 4 * 2 = 15,
            // so nations 15 to 18 get a consulate and relation 110. Each human power draws for
            // itself, and two of them may get the same block.
            const int first = kFirstMinor + 4 * (RunTimeRand() % 4);
            for (int m = first; m < first + 4; ++m) {
                SetBoth(fEmbassy, p, m, 1);
                PostNewsEvent(kNewsConsulate, p, m);
                SetBoth(fRelation, p, m, kRelationFavoured);
            }
        }
    }
    if (difficulty >= 3) {
        for (int p = 0; p < kDipGreatPowers; ++p) {
            if (!IsComputerPower(p)) continue;
            // One nation per computer power, drawn independently, so several powers may start with
            // the same one.
            const int m = kFirstMinor + RunTimeRand() % kDipMinors;
            SetBoth(fEmbassy, p, m, 1);
            SetBoth(fRelation, p, m, kRelationFavoured);
            PostNewsEvent(kNewsConsulate, p, m);
        }
    }
    // Runs over both orders of each pair, so the two directions are raised alike, replacing the
    // 105 of the first pass.
    if (difficulty == 4)
        for (int a = 0; a < kDipGreatPowers; ++a)
            for (int b = 0; b < kDipGreatPowers; ++b)
                if (a != b && IsComputerPower(a) && IsComputerPower(b)) At(fRelation, a, b) = kRelationFavoured;
}

// --- Relations ----------------------------------------------------------------------------------

int TDiplomacyMgr::GetRelation(int a, int b) const
{
    return IsCountryId(a) && IsCountryId(b) ? At(fRelation, a, b) : 0;
}

// Sets both directions of a relation, held to 0 to 255 between different countries. Outside war
// the value is also raised to 50: asking for 30 stores 50 in peace and 30 in war. A caller that
// wants a low relation must therefore have set the war state first.
void TDiplomacyMgr::SetRelation(int a, int b, int value)
{
    if (!IsCountryId(a) || !IsCountryId(b) || At(fRelation, a, b) == value) return;
    if (value < 0) value = 0;
    if (value > kRelationMax && a != b) value = kRelationMax;
    if (value < kRelationFloor && !AreAtWar(a, b)) value = kRelationFloor;
    SetBoth(fRelation, a, b, std::min(value, 32767));
    // An empire's nations always share their overlord's relations.
    for (int power : {a, b})
        if (IsGreatPowerId(power))
            for (int m = kFirstMinor; m < kDipCountries; ++m)
                if (Exists(m) && gCountries[m]->IsInEmpireOf(power)) CopyRelations(m, power);
}

// Gives one country another's whole row and column. The entry between the two takes the source's
// diagonal value, so a nation and its overlord end at the maximum. It writes the table directly,
// which keeps SetRelation from calling itself again for each nation of an empire.
void TDiplomacyMgr::CopyRelations(int to, int from)
{
    if (!IsCountryId(to) || !IsCountryId(from) || to == from) return;
    for (int i = 0; i < kDipCountries; ++i) {
        At(fRelation, to, i) = At(fRelation, from, i);
        At(fRelation, i, to) = At(fRelation, i, from);
    }
    // The loop overwrote this entry when it passed the receiving country itself.
    At(fRelation, to, to) = kRelationMax;
}

// Sorts a relation into nine bands by inclusive upper limits. The break between 49 and 50 is the
// floor SetRelation keeps outside war, so bands 0 and 1 go with war, and the usual start of 90
// falls in band 3. Invalid ids have relation 0 and so band 0.
int TDiplomacyMgr::GetRelationBand(int a, int b) const
{
    const int r = GetRelation(a, b);
    if (r <= 20) return 0;
    if (r <= 49) return 1;
    if (r <= 79) return 2;
    if (r <= 100) return 3;
    if (r <= 135) return 4;
    if (r <= 170) return 5;
    if (r <= 205) return 6;
    if (r <= 240) return 7;
    return 8;
}

// Moves the relation of the two countries, then that of the first with each independent third
// country in play, according to how that country stands with the second. The second country's
// other relations are not moved for its part. For a war the treaty state must already say so, or
// SetRelation would hold the new value at 50.
void TDiplomacyMgr::AdjustRelationsAfterConflict(int a, int b, int isWar)
{
    if (!IsCountryId(a) || !IsCountryId(b)) return;
    // Taken before the pair's own relation changes, because the third countries are weighed by the
    // old value.
    const int e = At(fRelation, a, b);
    if (isWar) {
        // War costs 50 and always ends below 50: 90 becomes 40, and 150 becomes 49 rather than
        // 100.
        SetRelation(a, b, std::min(e - 50, 49));
    } else {
        // Peace only cools a relation above 90: 150 gives (90 - 150) * 150 / 200 = -45 and so 105.
        // At 90 or less the figure is not negative and the relation stays.
        const int d = (90 - e) * e / 200;
        if (d < 0) SetRelation(a, b, e + d);
    }
    for (int i = 0; i < kDipCountries; ++i) {
        if (i == a || i == b || !InPlay(i) || StatusOf(i) != kStatusIndependent) continue;
        // A larger weight means a weaker reaction. A minor nation reacts most strongly to a
        // conflict with its trade partner (2), and a pair of one great power and one minor nation
        // reacts least (8).
        int w = 0;
        const bool bGreat = IsGreatPowerId(b);
        const bool iGreat = IsGreatPowerId(i);
        if (bGreat && iGreat) w = 4;
        else if (bGreat || iGreat) w = 8;
        else w = CountsAsTradePartner(i, b) ? 2 : 4;
        // Friends of the second country turn against the first and its enemies warm to it. With an
        // old relation of 90 between two great powers, a third that holds 150 with the second
        // gives -60 * 90 / 200 = -27, and one that holds 40 gives +22. Peace moves them by half.
        // With -27 a relation of 60 stops at 50, and with +22 a relation of 40 stops at 49.
        int delta = (90 - At(fRelation, b, i)) * e / (50 * w);
        if (!isWar) delta /= 2;
        const int r = At(fRelation, a, i);
        // A relation moved by a conflict never crosses 50.
        if (r >= 50 && r + delta < 50) delta = 50 - r;
        else if (r < 50 && delta > 0 && r + delta > 49) delta = 49 - r;
        SetRelation(a, i, r + delta);
    }
}

// --- Treaties -----------------------------------------------------------------------------------

int TDiplomacyMgr::GetTreatyState(int a, int b) const
{
    return IsCountryId(a) && IsCountryId(b) ? At(fTreatyState, a, b) : kTreatyNormal;
}

void TDiplomacyMgr::GetTreatyStateName(int a, int b, std::string& text) const
{
    const int state = GetTreatyState(a, b);
    if (state == 2 || state == 3 || state == 4 || state == 6)
        if (gSimMgr) gSimMgr->GetListString(kListTreatyStateNames, state, text);
}

// Changes the treaty of a pair and carries out what follows. A state already in force returns at
// once, so its consequences do not run twice and its turn stamp keeps the turn it began. The last
// argument matters only for war, where 1 lets the relations of the pair and of third countries
// move.
void TDiplomacyMgr::SetTreatyState(int a, int b, int state, int withConsequences)
{
    if (!IsCountryId(a) || !IsCountryId(b) || a == b || At(fTreatyState, a, b) == state) return;
    // Read before the table is overwritten, since peace must be told apart from a return to normal
    // out of another treaty.
    const bool endsWar = At(fTreatyState, a, b) == kTreatyWar;
    // State and stamp come before the consequences: SetRelation looks up the war state to choose
    // its floor, and AtWarBeforeThisTurn compares the stamp.
    SetBoth(fTreatyState, a, b, state);
    SetBoth(fTreatyTurn, a, b, Turn());
    if (TGreatPower* p = Power(a)) p->SetEmpireTreatyState(b, state);
    if (TGreatPower* p = Power(b)) p->SetEmpireTreatyState(a, state);
    switch (state) {
    case kTreatyAlliance: PostNewsEvent(kNewsAlliance, a, b); break;
    case kTreatyNonAggression: SetRelation(a, b, At(fRelation, a, b) + 10); break;
    case kTreatyNormal:
        // A relation that fell below 50 during the war is lifted to the peacetime floor.
        if (At(fRelation, a, b) <= 49) SetRelation(a, b, 50);
        if (TGreatPower* p = Power(a)) p->DropWarTarget(b);
        if (TGreatPower* p = Power(b)) p->DropWarTarget(a);
        if (endsWar) {
            if (TGreatPower* p = Power(a)) p->MadePeaceWith(b);
            if (TGreatPower* p = Power(b)) p->MadePeaceWith(a);
        }
        // War closed the embassies and put embargoes in force. Between two great powers both are
        // undone here; a peace with a minor nation leaves its embassy level at 0.
        if (Power(a) && Power(b)) {
            SetBoth(fEmbassy, a, b, 2);
            Power(a)->SetTradePolicy(b, kTradePolicyNormal);
            Power(b)->SetTradePolicy(a, kTradePolicyNormal);
        }
        break;
    case kTreatyEmpire: SetRelation(a, b, kRelationMax); break;
    case kTreatyWar:
        // The news is posted only when the first country is independent and the second is not part
        // of an empire.
        if (StatusOf(a) == kStatusIndependent && StatusOf(b) < kStatusEmpireBase)
            PostNewsEvent(kNewsWarBetweenIndependents, a, b);
        if (Exists(a)) gCountries[a]->SetTradePolicy(b, kTradePolicyEmbargo);
        if (Exists(b)) gCountries[b]->SetTradePolicy(a, kTradePolicyEmbargo);
        SetBoth(fEmbassy, a, b, 0);
        if (TGreatPower* p = Power(a)) p->UpdateMissions();
        if (TGreatPower* p = Power(b)) p->UpdateMissions();
        if (withConsequences == 1) AdjustRelationsAfterConflict(a, b, 1);
        break;
    default: break;
    }
}

void TDiplomacyMgr::SetTreatyStateFully(int a, int b, int state) { SetTreatyState(a, b, state, 1); }

// The treaty changes before the relations are adjusted, so AdjustRelationsAfterConflict starts
// from a relation already lifted to at least 50. From 50, a great power that holds 150 with the
// other side moves by -60 * 50 / 200 = -15, halved to -7.
void TDiplomacyMgr::MakePeace(int a, int b, int withRelations)
{
    if (!IsCountryId(a) || !IsCountryId(b)) return;
    SetTreatyStateFully(a, b, kTreatyNormal);
    if (withRelations == 1) AdjustRelationsAfterConflict(a, b, 0);
    if (Exists(b)) gCountries[b]->ReceiveDiplomaticNotice(a, kNoticePeaceMade);
    PostNewsEvent(kNewsPeace, b, a);
}

bool TDiplomacyMgr::AreAtWar(int a, int b) const
{
    // Both countries must still exist, so an old war entry of a vanished country does not count.
    return Exists(a) && Exists(b) && At(fTreatyState, a, b) == kTreatyWar;
}

// A war begun this turn does not count yet. CheckAction uses this for its check 5, so that order
// is refused in the turn the war began.
bool TDiplomacyMgr::AtWarBeforeThisTurn(int a, int b) const
{
    return AreAtWar(a, b) && At(fTreatyTurn, a, b) != Turn();
}

bool TDiplomacyMgr::AtWarWithAnyone(int a) const
{
    for (int c = 0; c < kDipCountries; ++c)
        if (AreAtWar(a, c)) return true;
    return false;
}

bool TDiplomacyMgr::AtWarBeforeThisTurnWithAnyone(int a) const
{
    for (int c = 0; c < kDipCountries; ++c)
        if (AtWarBeforeThisTurn(a, c)) return true;
    return false;
}

// Looks only at wars with great powers. When the second country is itself a great power at war
// with the first, the answer is true, since no country is at war with itself.
bool TDiplomacyMgr::HasWarNotSharedBy(int a, int b) const
{
    for (int i = 0; i < kDipGreatPowers; ++i)
        if (AreAtWar(a, i) && !AreAtWar(b, i)) return true;
    return false;
}

// An embargo by either side is enough.
bool TDiplomacyMgr::IsEmbargoed(int a, int b) const
{
    if (!Exists(a) || !Exists(b)) return false;
    return gCountries[a]->fTradePolicy[size_t(b)] == kTradePolicyEmbargo ||
           gCountries[b]->fTradePolicy[size_t(a)] == kTradePolicyEmbargo;
}

bool TDiplomacyMgr::IsDiplomaticFavourite(int power, int minor) const
{
    return IsMinorId(minor) && fDiplomaticFavourite[size_t(minor - kFirstMinor)] == power;
}

bool TDiplomacyMgr::IsTradeFavourite(int power, int minor) const
{
    return IsMinorId(minor) && fTradeFavourite[size_t(minor - kFirstMinor)] == power;
}

// --- Embassies and whole countries --------------------------------------------------------------

int TDiplomacyMgr::GetEmbassyLevel(int a, int b) const
{
    return IsCountryId(a) && IsCountryId(b) ? At(fEmbassy, a, b) : 0;
}

// Any level other than 2 is announced as a consulate. Code that closes embassies writes the table
// through SetBoth instead and posts no news.
void TDiplomacyMgr::SetEmbassyLevel(int level, int a, int b)
{
    if (!IsCountryId(a) || !IsCountryId(b)) return;
    SetBoth(fEmbassy, a, b, level);
    PostNewsEvent(level == 2 ? kNewsEmbassy : kNewsConsulate, a, b);
}

// Puts a country's treaties back to normal by writing the tables directly, so no news, notices or
// turn stamps follow. Relations with great powers are kept unless there was a war and the country
// no longer exists; a war of an existing country with a great power goes on. Towards the minor
// nations both relation and treaty start afresh, even out of a war.
void TDiplomacyMgr::ResetRelationsOf(int power)
{
    if (!IsCountryId(power)) return;
    for (int p = 0; p < kDipGreatPowers; ++p) {
        if (p == power) continue;
        if (At(fTreatyState, power, p) != kTreatyWar) {
            SetBoth(fTreatyState, power, p, kTreatyNormal);
        } else if (!Exists(power)) {
            SetBoth(fTreatyState, power, p, kTreatyNormal);
            SetBoth(fRelation, power, p, kRelationStart);
        }
    }
    for (int m = kFirstMinor; m < kDipCountries; ++m) {
        if (m == power) continue;
        SetBoth(fRelation, power, m, kRelationStart);
        SetBoth(fTreatyState, power, m, kTreatyNormal);
    }
}

// Closes the embassies in both directions, then gives a nation in an empire its embassy with the
// overlord back. The overlord's id is read from the status, so the status must be up to date
// before the call.
void TDiplomacyMgr::ResetEmbassiesOf(int country)
{
    if (!IsCountryId(country)) return;
    for (int other = 0; other < kDipCountries; ++other) SetBoth(fEmbassy, country, other, 0);
    const int status = StatusOf(country);
    if (IsEmpireStatus(status)) SetBoth(fEmbassy, country, status - kStatusEmpireBase, 2);
}

void TDiplomacyMgr::FreeEmpireOf(int power)
{
    if (!IsGreatPowerId(power)) return;
    for (int n = kFirstMinor; n < kDipCountries; ++n) {
        if (!Exists(n) || !gCountries[n]->IsInEmpireOf(power)) continue;
        // The nation regains its independence while it still knows its overlord, whose units in
        // its provinces it takes back.
        gCountries[n]->RestoreIndependence();
        gCountries[n]->fStatus = kStatusIndependent;
        for (int c = 0; c < kDipCountries; ++c) {
            // Great powers have the lower ids and are handled first, so the nation's entry with
            // its old overlord is already 90 and normal when its fellow nations come up. Fellows
            // still in the empire take those values for now. Once such a fellow is freed in its
            // turn, it finds this nation independent and sets the pair to 150 or 110.
            if (c == n) continue;
            int relation = kRelationStart;
            int state = kTreatyNormal;
            if (IsMinorId(c) && InPlay(c)) {
                const int status = StatusOf(c);
                if (IsEmpireStatus(status)) {
                    // A nation inside an empire follows its overlord, so the freed nation meets it
                    // with the relation and treaty it has with that overlord.
                    relation = At(fRelation, n, status - kStatusEmpireBase);
                    state = At(fTreatyState, n, status - kStatusEmpireBase);
                } else {
                    relation = CountsAsTradePartner(n, c) ? kRelationTradePartners : kRelationNeighbours;
                }
            }
            SetBoth(fRelation, n, c, relation);
            SetBoth(fTreatyState, n, c, state);
        }
        for (int p = 0; p < kDipGreatPowers; ++p)
            if (InPlay(p) && Power(p)) Power(p)->SetTradePolicy(n, kTradePolicyNormal);
    }
}

// --- Lists of countries by relation -------------------------------------------------------------

void TDiplomacyMgr::CollectByRelation(int a, bool greatPowersOnly, TSortedByRelationshipList& list) const
{
    const int first = greatPowersOnly ? 0 : kFirstMinor;
    const int last = greatPowersOnly ? kDipGreatPowers : kDipCountries;
    for (int id = first; id < last; ++id)
        if (id != a && Exists(id) && StatusOf(id) == kStatusIndependent) list.Insert(id, GetRelation(a, id));
}

int TDiplomacyMgr::CountTreatyPartners(int a) const
{
    int count = 0;
    for (int p = 0; p < kDipGreatPowers; ++p)
        if (p != a && GetTreatyState(a, p) == kTreatyAlliance) ++count;
    return count;
}

// Counts allies from 0 in id order; the count drops only when an ally is met, because the
// conditions before it must hold first. Keep n below CountTreatyPartners, as the answer past the
// last ally is 6 and not -1.
int TDiplomacyMgr::GetTreatyPartner(int n, int a) const
{
    for (int p = 0; p < kDipGreatPowers; ++p)
        if (p != a && GetTreatyState(a, p) == kTreatyAlliance && n-- == 0) return p;
    return 6;
}

int TDiplomacyMgr::FindBestRelated(int a, bool greatPowersOnly) const { return FindBestRelatedWithEmbassy(a, greatPowersOnly, 0); }

// Walks the list from its last place, 1-based, where the highest relation stands. The level must
// match exactly: asking for 2 passes over a country with only a consulate, and 0 asks for nothing.
// Gives -1 when no country fits. Ties fall by the draw in Compare, so repeated calls may name
// different countries.
int TDiplomacyMgr::FindBestRelatedWithEmbassy(int a, bool greatPowersOnly, int level) const
{
    TSortedByRelationshipList list;
    CollectByRelation(a, greatPowersOnly, list);
    for (int32_t i = list.GetCount(); i >= 1; --i) {
        const RelationRec r = list.Get(i);
        if (level == 0 || GetEmbassyLevel(a, r.fCountry) == level) return r.fCountry;
    }
    return -1;
}

// --- Standings and favourites -------------------------------------------------------------------

void TDiplomacyMgr::ComputeStandings()
{
    fStandings = StandingsNow();
}

// Rates each power in play against the best one in each field, so the leader of a field gets 100
// there. Absent powers keep zeros. Nothing is stored, which lets a caller ask without touching the
// standings saved from the last council; ComputeStandings is the one that stores them.
StandingsTable TDiplomacyMgr::StandingsNow() const
{
    StandingsTable standings{};
    std::array<std::array<int64_t, 5>, kDipGreatPowers> raw{};   // military, relation, provinces, workers, orders
    std::array<int64_t, 5> largest{};
    for (int p = 0; p < kDipGreatPowers; ++p) {
        const TGreatPower* power = Power(p);
        if (!power || !InPlay(p)) continue;
        raw[size_t(p)][0] = int64_t(power->GetMilitaryValue()) + 500;
        raw[size_t(p)][1] = power->GetMeanRelation();
        raw[size_t(p)][2] = int64_t(power->fProvinces.size());
        raw[size_t(p)][3] = power->fCity && power->fCity->fPopulation ? power->fCity->fPopulation->fAll.GetCount() : 0;
        raw[size_t(p)][4] = power->GetOrderSum();
        for (size_t k = 0; k < 5; ++k) largest[k] = std::max(largest[k], raw[size_t(p)][k]);
    }
    // A field where no power has anything would otherwise divide by zero.
    for (int64_t& l : largest) l = std::max<int64_t>(l, 1);
    for (int p = 0; p < kDipGreatPowers; ++p) {
        auto& s = standings[size_t(p)];
        if (!Power(p) || !InPlay(p)) continue;
        const auto& r = raw[size_t(p)];
        s[0] = int32_t(r[0] * 100 / largest[0]);
        s[1] = int32_t(r[1] * 100 / largest[1]);
        // Provinces and workers give up to 50 each, and each half is rounded down by itself: 8 of
        // 16 provinces give 25 and 30 of 40 workers give 37, together 62.
        s[2] = int32_t(r[2] * 50 / largest[2] + r[3] * 50 / largest[3]);
        s[3] = int32_t(r[4] * 100 / largest[4]);
    }
    return standings;
}

// Recomputes and stores the standings, then orders the powers by the sum of their figures.
// HoldCouncilVote relies on this, as it reads fStandings right after the call.
void TDiplomacyMgr::RankPowers(int& first, int& second)
{
    ComputeStandings();
    std::array<int, kDipGreatPowers> order{};
    std::array<int64_t, kDipGreatPowers> sum{};
    for (int p = 0; p < kDipGreatPowers; ++p) {
        order[size_t(p)] = p;
        if (Power(p))
            for (int32_t v : fStandings[size_t(p)]) sum[size_t(p)] += v;
    }
    for (size_t i = 0; i < order.size(); ++i)
        for (size_t j = i + 1; j < order.size(); ++j) {
            const int64_t a = sum[size_t(order[i])];
            const int64_t b = sum[size_t(order[j])];
            // The generator is drawn from only for equal sums, so the number of draws depends on
            // the ties.
            if (b > a || (b == a && (RunTimeRand() & 1))) std::swap(order[i], order[j]);
        }
    first = order[0];
    second = order[1];
}

// Weighs each power by its trade policy towards the nation and their relation: a policy figure of
// 100 and relation 110 give 11000, and a figure above 200 never wins. Embassies play no part here,
// unlike in UpdateMinorFavourites. The coin's seed holds the turn, so unchanged tables give the
// same answer all through a turn.
int TDiplomacyMgr::ChooseTradeFavourite(int minor) const
{
    if (!IsMinorId(minor)) return -1;
    int best = 0;
    int chosen = -1;
    for (int i = 0; i < kDipGreatPowers; ++i) {
        if (!InPlay(i) || !Power(i)) continue;
        const int value = (200 - Power(i)->fTradePolicy[size_t(minor)]) * GetRelation(minor, i);
        if (value > best) {
            best = value;
            chosen = i;
        } else if (value == best) {
            if (Exists(minor) && gCountries[minor]->IsInEmpireOf(i)) chosen = i;
            else if (SeededCoin(7 * minor + Turn() + i + value)) chosen = i;
        }
    }
    return chosen;
}

// Clears the great powers' incoming offers, then chooses each minor nation's diplomatic and trade
// favourite. A machine with network role 2 stops after emptying its war queue; the favourites are
// among the values ApplySyncMessage brings.
void TDiplomacyMgr::UpdateMinorFavourites()
{
    for (int p = 0; p < kDipGreatPowers; ++p)
        if (TGreatPower* power = Power(p)) power->ClearIncomingOffers();
    if (gSimMgr && gSimMgr->fNetworkRole == 2) {
        fPendingWars.clear();
        return;
    }
    const int turn = Turn();
    for (int m = kFirstMinor; m < kDipCountries; ++m) {
        struct Choice {
            int best;
            int candidate = -1;
            bool tie = false;
        };
        Choice diplomatic{kFavouriteDiplomaticStart};
        Choice trade{kFavouriteTradeStart};
        for (int k = 0; k < kDipGreatPowers; ++k) {
            if (!InPlay(k) || !Power(k)) continue;
            const int relation = GetRelation(m, k);
            const bool hasPost = GetEmbassyLevel(k, m) != 0;
            const bool ownEmpire = Exists(m) && gCountries[m]->IsInEmpireOf(k);
            // A higher figure takes the lead and wipes out an earlier tie. An equal one marks the
            // tie, and the overlord or the coin then takes the place; this also holds for a figure
            // that only equals the starting one.
            auto consider = [&](Choice& choice, int figure) {
                if (figure > choice.best) {
                    choice.candidate = k;
                    choice.best = figure;
                    choice.tie = false;
                } else if (figure == choice.best) {
                    choice.tie = true;
                    if (ownEmpire || SeededCoin(relation + 7 * m + turn + k)) choice.candidate = k;
                }
            };
            if (hasPost) consider(diplomatic, relation);
            // Without a consulate or embassy the trade figure is 0, which cannot reach the
            // starting 9000.
            consider(trade, hasPost ? (200 - Power(k)->fTradePolicy[size_t(m)]) * relation : 0);
        }
        auto settle = [&](const Choice& choice, int16_t& favourite, int16_t notice) {
            // When no power reached the starting figure, the old favourite stays.
            if (choice.candidate == -1) return;
            const int previous = favourite;
            // The old favourite hears of its loss only after a clear win by another power, and
            // only if it is still in play with a post in the nation. It must be read before the
            // new one is stored.
            if (!choice.tie && previous != choice.candidate && IsGreatPowerId(previous) && InPlay(previous) &&
                Power(previous) && GetEmbassyLevel(previous, m) > 0)
                Power(previous)->ReceiveDiplomaticNotice(m, notice);
            favourite = int16_t(choice.candidate);
        };
        settle(diplomatic, fDiplomaticFavourite[size_t(m - kFirstMinor)], kNoticeLostDiplomaticFavour);
        settle(trade, fTradeFavourite[size_t(m - kFirstMinor)], kNoticeLostTradeFavour);
    }
}

// --- Network copies -----------------------------------------------------------------------------

void TDiplomacyMgr::GatherSyncValues(std::vector<int16_t>& values) const
{
    values.clear();
    values.reserve(kSyncValueCount);
    for (const PairTable* table : {&fRelation, &fTreatyState, &fTreatyTurn, &fEmbassy})
        for (const auto& row : *table) values.insert(values.end(), row.begin(), row.end());
    for (const auto& row : fStandings)
        for (int32_t v : row) {
            // A 32-bit standing travels as its low half, then its high half: 70000 becomes 4464
            // and 1.
            values.push_back(int16_t(uint32_t(v) & 0xFFFF));
            values.push_back(int16_t(uint32_t(v) >> 16));
        }
    values.insert(values.end(), fDiplomaticFavourite.begin(), fDiplomaticFavourite.end());
    values.insert(values.end(), fTradeFavourite.begin(), fTradeFavourite.end());
}

void TDiplomacyMgr::ScatterSyncValues(const std::vector<int16_t>& values)
{
    if (values.size() != size_t(kSyncValueCount)) return;
    size_t i = 0;
    for (PairTable* table : {&fRelation, &fTreatyState, &fTreatyTurn, &fEmbassy})
        for (auto& row : *table)
            for (int16_t& v : row) v = values[i++];
    for (auto& row : fStandings)
        for (int32_t& v : row) {
            // Going through uint16_t keeps a negative half from spreading its sign over the upper
            // bits when the two are joined.
            const uint32_t low = uint16_t(values[i++]);
            const uint32_t high = uint16_t(values[i++]);
            v = int32_t(low | (high << 16));
        }
    for (int16_t& v : fDiplomaticFavourite) v = values[i++];
    for (int16_t& v : fTradeFavourite) v = values[i++];
}

// Builds the message against the values of the previous one and then remembers the present values.
// Each message made is thus taken as delivered: if one were dropped, later records would leave out
// its changes until a whole table is sent.
std::vector<uint8_t> TDiplomacyMgr::MakeSyncMessage(int16_t phaseCode, bool whole)
{
    std::vector<int16_t> values;
    GatherSyncValues(values);
    // Without a copy yet (or after a rejoin cleared it) every value travels: the receiver's tables need
    // not start out as the sender's.
    if (whole || fSyncCopy.size() != values.size()) fSyncCopy.clear();
    std::vector<uint8_t> message = BuildStateDelta16(values, fSyncCopy, phaseCode);
    fSyncCopy = values;
    return message;
}

bool TDiplomacyMgr::ApplySyncMessage(std::span<const uint8_t> message)
{
    std::vector<int16_t> values;
    // The present values are the starting point, since a record message names only the entries
    // that changed. A refused message leaves the tables as they were.
    GatherSyncValues(values);
    if (!ApplyStateDelta16(message, values)) return false;
    ScatterSyncValues(values);
    return true;
}

// --- Persistence --------------------------------------------------------------------------------

namespace {

void WritePairTable(TStream& s, const PairTable& t)
{
    for (const auto& row : t) WriteBigEndianShorts(s, row.data(), kDipCountries);
}

void ReadPairTable(TStream& s, PairTable& t)
{
    for (auto& row : t) ReadBigEndianShorts(s, row.data(), kDipCountries);
}

} // namespace

// The order of these parts is the file format, and Read must follow it field by field. The war
// queue, the last refusal and the network copy are not saved.
void TDiplomacyMgr::Write(TStream& s) const
{
    WritePairTable(s, fRelation);
    WritePairTable(s, fTreatyState);
    WritePairTable(s, fTreatyTurn);
    WriteBigEndianShorts(s, fProvinceThreshold.data(), kDipProvinces);
    s.WriteBytes(fProvinceVote.data(), kDipProvinces);
    s.WriteShort(fCouncilTurn);
    WritePairTable(s, fEmbassy);
    const int16_t candidates[2] = {fCandidate1, fCandidate2};
    WriteBigEndianShorts(s, candidates, 2);
    const int16_t votes[3] = {fVotes1, fVotes2, fAbstentions};
    WriteBigEndianShorts(s, votes, 3);
    WriteBigEndianShorts(s, fDiplomaticFavourite.data(), kDipMinors);
    WriteBigEndianShorts(s, fTradeFavourite.data(), kDipMinors);
    // The standings of the council's last vote (the screens reckon their own and leave these alone).
    for (const auto& row : fStandings)
        for (int32_t v : row) s.WriteLong(v);
    WriteBigEndianShorts(s, fProvinceVoteFigure.data(), kDipProvinces);
    s.WriteShort(fWinner);
}

// The saved parts are read into a copy and taken over only when the whole record read cleanly and
// every value lies in its range, so a damaged file leaves the manager as it was.
void TDiplomacyMgr::Read(TStream& s)
{
    const int32_t version = EffectiveReadVersion();
    if (!IsReadableVersion(gReadVersion)) {
        s.SetFailed();
        return;
    }
    // The copies start from the present values, so a part that an older file lacks keeps what the
    // manager holds, except for the council standings, which are reset below.
    PairTable relation = fRelation;
    PairTable treaty = fTreatyState;
    PairTable treatyTurn = fTreatyTurn;
    PairTable embassy = fEmbassy;
    auto threshold = fProvinceThreshold;
    auto vote = fProvinceVote;
    int16_t candidates[2] = {fCandidate1, fCandidate2};
    int16_t votes[3] = {fVotes1, fVotes2, fAbstentions};
    auto diplomatic = fDiplomaticFavourite;
    auto trade = fTradeFavourite;
    auto standings = fStandings;
    auto voteFigure = fProvinceVoteFigure;
    int16_t winner = fWinner;

    ReadPairTable(s, relation);
    ReadPairTable(s, treaty);
    if (version >= kVersionTreatyTurns) ReadPairTable(s, treatyTurn);
    ReadBigEndianShorts(s, threshold.data(), kDipProvinces);
    s.ReadBytes(vote.data(), kDipProvinces);
    const int16_t councilTurn = s.ReadShort();
    if (version >= kVersionEmbassies) ReadPairTable(s, embassy);
    if (version >= kVersionCouncilCount) {
        ReadBigEndianShorts(s, candidates, 2);
        ReadBigEndianShorts(s, votes, 3);
    }
    if (version >= kVersionDiplomaticFavourites) ReadBigEndianShorts(s, diplomatic.data(), kDipMinors);
    if (version >= kVersionTradeFavourites) ReadBigEndianShorts(s, trade.data(), kDipMinors);
    if (version >= kVersionCouncilStandings) {
        for (auto& row : standings)
            for (int32_t& v : row) v = s.ReadLong();
        ReadBigEndianShorts(s, voteFigure.data(), kDipProvinces);
        winner = s.ReadShort();
    } else {
        // An older file knows none: the next vote makes them.
        for (auto& row : standings) row.fill(0);
        voteFigure.fill(-1);
        winner = -1;
    }
    // Checked once after all the reads, before any value is judged or stored.
    if (s.Failed()) return;

    bool sound = true;
    for (int a = 0; a < kDipCountries; ++a)
        for (int b = 0; b < kDipCountries; ++b) {
            const int r = At(relation, a, b);
            const int e = At(embassy, a, b);
            // An upper limit above kRelationMax is accepted here, so a relation of 256 in a file
            // does not refuse it.
            sound = sound && r >= 0 && r <= 256 && e >= 0 && e <= 2;
        }
    auto powerOrNone = [](int16_t v) { return v == -1 || IsGreatPowerId(v); };
    sound = sound && powerOrNone(candidates[0]) && powerOrNone(candidates[1]);
    for (int16_t v : diplomatic) sound = sound && powerOrNone(v);
    for (int16_t v : trade) sound = sound && powerOrNone(v);
    for (uint8_t v : vote) sound = sound && (v == kAbstained || IsGreatPowerId(v));
    sound = sound && powerOrNone(winner);
    for (const auto& row : standings)
        for (int32_t v : row) sound = sound && v >= INT16_MIN && v <= INT16_MAX;
    // Marking the stream as failed tells the caller that the record was refused, though its bytes
    // could be read.
    if (!sound) {
        s.SetFailed();
        return;
    }
    fRelation = relation;
    fTreatyState = treaty;
    fTreatyTurn = treatyTurn;
    fProvinceThreshold = threshold;
    fProvinceVote = vote;
    fCouncilTurn = councilTurn;
    fEmbassy = embassy;
    fCandidate1 = candidates[0];
    fCandidate2 = candidates[1];
    fVotes1 = votes[0];
    fVotes2 = votes[1];
    fAbstentions = votes[2];
    fDiplomaticFavourite = diplomatic;
    fTradeFavourite = trade;
    fStandings = standings;
    fProvinceVoteFigure = voteFigure;
    fWinner = winner;
}

void TDiplomacyMgr::Free()
{
    fSyncCopy.clear();
    fPendingWars.clear();
    // Cleared only when it names this object, so freeing another manager leaves the current one in
    // place. A TNextDiplomationCommand that runs later finds null and does nothing.
    if (gDiplomacyMgr == this) gDiplomacyMgr = nullptr;
    TObject::Free();
}
