// The diplomacy manager: relations, treaty states and embassies between the 23 countries, the
// great powers' standings, the minor nations' favourites, the diplomacy phase with its queue of new
// wars, and the council of nations that votes every decade.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "framework/TPtrList.h"
#include "platform/TObject.h"

class TStream;

constexpr int kDipCountries = 23;
constexpr int kDipGreatPowers = 7;
constexpr int kDipMinors = 16;
constexpr int kDipProvinces = 384;
constexpr int kDipPairCount = kDipCountries * kDipCountries;   // 529
constexpr int kNumStandings = 4;

// Treaty states (names: string list 10004, item = state).
constexpr int16_t kTreatyAlliance = 2;
constexpr int16_t kTreatyNonAggression = 3;
constexpr int16_t kTreatyNormal = 4;
constexpr int16_t kTreatyEmpire = 5;
constexpr int16_t kTreatyWar = 6;

// Diplomatic action and offer codes.
constexpr int16_t kActEmpire = 301;
constexpr int16_t kActAlliance = 302;
constexpr int16_t kActNonAggression = 303;
constexpr int16_t kActPeace = 304;
constexpr int16_t kActWar = 305;
constexpr int16_t kActProtection = 306;
constexpr int16_t kActConsulate = 307;
constexpr int16_t kActEmbassy = 308;

// Notices the manager sends to countries (besides the action codes above).
constexpr int16_t kNoticeWarDeclaredOnAlly = 200;
constexpr int16_t kNoticePeaceMade = 313;
constexpr int16_t kNoticeLostDiplomaticFavour = 314;
constexpr int16_t kNoticeLostTradeFavour = 315;

constexpr int kListTreatyStateNames = 10004;

// Council vote modes.
constexpr int kCouncilOrdinary = 1;
constexpr int kCouncilFinal = 2;
constexpr uint8_t kAbstained = 255;

// Saved games older than these lack the named part of the manager's saved form.
constexpr int32_t kVersionEmbassies = 12;
constexpr int32_t kVersionCouncilCount = 14;
constexpr int32_t kVersionDiplomaticFavourites = 27;
constexpr int32_t kVersionTradeFavourites = 28;
constexpr int32_t kVersionTreatyTurns = 47;

// The values the network copy of the tables holds: the four pair tables, the standings (as 16-bit
// halves) and both favourite tables.
constexpr int kSyncValueCount = 4 * kDipPairCount + kDipGreatPowers * kNumStandings * 2 + 2 * kDipMinors;   // 2204

using PairTable = std::array<std::array<int16_t, kDipCountries>, kDipCountries>;
// Per great power its four standing figures, 0-100 each.
using StandingsTable = std::array<std::array<int32_t, kNumStandings>, kDipGreatPowers>;

// A war waiting in the diplomacy phase's queue; 4 bytes in a record list.
struct PendingWarRec {
    int16_t fAttacker;
    int16_t fTarget;
};

// {country, relation} records in ascending order of relation; ties draw a coin of the run-time
// generator, so the last record holds the highest relation.
struct RelationRec {
    int16_t fCountry;
    int16_t fRelation;
};

class TSortedByRelationshipList : public TSortedPtrList {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TSortedByRelationshipList() : TSortedPtrList(4) {}
    int16_t Compare(const void* a, const void* b) override;
    void Insert(int country, int relation);
    RelationRec Get(int32_t index) const;   // 1-based
};

class TDiplomacyMgr : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    std::array<int16_t, kDipProvinces> fProvinceThreshold{};    // vote thresholds, 0 = not rolled
    std::array<uint8_t, kDipProvinces> fProvinceVote{};         // candidate voted for, 255 abstained
    std::array<int16_t, kDipProvinces> fProvinceVoteFigure{};   // display figures, -1 none
    int16_t fCandidate1 = -1;            // great powers put to the last vote, -1 none
    int16_t fCandidate2 = -1;
    int16_t fVotes1 = 0;
    int16_t fVotes2 = 0;
    int16_t fAbstentions = 0;
    int16_t fWinner = -1;                // the great power the council elected, -1 none
    // The saved council turn: written as it was read (0 in a new game). The advisers read the turn the
    // diplomacy screen was last opened (below), which the game keeps apart from the saved world.
    int16_t fCouncilTurn = 0;
    // This machine's: the turn its person last opened the diplomacy screen, 0 never; not saved, not sent.
    int16_t fDiplomacySeenTurn = 0;
    std::vector<int16_t> fSyncCopy;      // network copy of the tables; empty until first used
    PairTable fRelation{};               // 0-255; the diagonal 255
    PairTable fTreatyState{};            // treaty states 2-6, 4 normal
    PairTable fTreatyTurn{};             // turn of the pair's last treaty change, -1 never
    PairTable fEmbassy{};                // 0 none, 1 consulate, 2 embassy
    StandingsTable fStandings{};   // of the council's last vote (the vote reckons them anew)
    std::array<int16_t, kDipMinors> fDiplomaticFavourite{};   // per minor nation, -1 none
    std::array<int16_t, kDipMinors> fTradeFavourite{};        // per minor nation, -1 none
    std::vector<PendingWarRec> fPendingWars;                  // not saved
    int16_t fAnswersAwaited = 0;         // questions of the war being resolved still to be answered; not saved
    bool fAsking = false;                // the war's allies are being asked (a person here may be reading one)
    int16_t fRefusal = 0;                // reason of the last refused check

    TDiplomacyMgr();

    // Virtual operations, in the game's slot order.
    virtual void SetRelation(int a, int b, int value);
    virtual void CopyRelations(int to, int from);
    virtual void ResolveDiplomacyPhase();
    virtual void UpdateMinorFavourites();
    virtual void HoldCouncilVote(int mode);
    virtual void RollProvinceThresholds();
    virtual void RankPowers(int& first, int& second);
    virtual bool AreAtWar(int a, int b) const;
    virtual bool AtWarBeforeThisTurn(int a, int b) const;
    virtual bool AtWarWithAnyone(int a) const;
    virtual bool AtWarBeforeThisTurnWithAnyone(int a) const;
    virtual bool IsDiplomaticFavourite(int power, int minor) const;
    virtual bool IsTradeFavourite(int power, int minor) const;
    virtual bool CheckAction(int from, int to, int check);
    virtual bool HasWarNotSharedBy(int a, int b) const;
    virtual bool IsEmbargoed(int a, int b) const;
    virtual int GetRelationBand(int a, int b) const;
    virtual void GetTreatyStateName(int a, int b, std::string& text) const;
    virtual int GetTreatyState(int a, int b) const;
    virtual void SetTreatyState(int a, int b, int state, int withConsequences);
    virtual void SetTreatyStateFully(int a, int b, int state);
    virtual void MakePeace(int a, int b, int withRelations);
    virtual void AdjustRelationsAfterConflict(int a, int b, int isWar);
    virtual bool IsGreatPower(int id) const { return id >= 0 && id < kDipGreatPowers; }
    virtual void CollectByRelation(int a, bool greatPowersOnly, TSortedByRelationshipList& list) const;
    virtual int CountTreatyPartners(int a) const;
    virtual int GetTreatyPartner(int n, int a) const;
    virtual int FindBestRelatedWithEmbassy(int a, bool greatPowersOnly, int level) const;
    virtual int FindBestRelated(int a, bool greatPowersOnly) const;
    virtual int ChooseTradeFavourite(int minor) const;

    // Set-up and the changes of whole countries.
    void Init();
    void InitRelations();
    void ResetRelationsOf(int power);
    void ResetEmbassiesOf(int country);
    void FreeEmpireOf(int power);
    int GetRelation(int a, int b) const;
    int GetEmbassyLevel(int a, int b) const;
    void SetEmbassyLevel(int level, int a, int b);
    // The standings as the powers stand now; a screen shows these, and leaves the council's alone.
    StandingsTable StandingsNow() const;
    // The council's standings reckoned anew (the vote's first step).
    void ComputeStandings();

    // The diplomacy phase and the council.
    void DeclareWar(int attacker, int target);
    void ResolvePendingWar();
    // One of the war's questions answered later (by a person on another machine): the queue goes on
    // after the last; while the war's allies are still being asked, once they all have been.
    void TakeLateAnswer();
    // The person at this machine opened the diplomacy screen this turn.
    void NoteTurnSeen();
    // The council's verdict on a count: the elected great power or -1.
    static int DecideCouncilWinner(int mode, int candidate1, int candidate2, int votes1, int votes2, int total);

    // Network copies of the state block: the state-delta message (type 2, target 0) against the copy last
    // sent, which it then refreshes; and its application (false, nothing changed, when refused).
    // The tables as a network message: the values changed since the last one, or with `whole` every value.
    std::vector<uint8_t> MakeSyncMessage(int16_t phaseCode = -1, bool whole = false);
    bool ApplySyncMessage(std::span<const uint8_t> message);

    // Persistence.
    void Write(TStream& s) const override;
    void Read(TStream& s) override;
    void Free() override;

    // The state block the network game keeps in step, as 16-bit values in a fixed order.
    void GatherSyncValues(std::vector<int16_t>& values) const;
    void ScatterSyncValues(const std::vector<int16_t>& values);

private:
};

extern TDiplomacyMgr* gDiplomacyMgr;

// The command that resolves the next queued war of the diplomacy phase ('NeXT').
class TNextDiplomationCommand : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    static constexpr uint32_t kCommandNumber = 0x4E655854;   // 'NeXT'
    uint32_t fNumber = 0;

    // Sets the number and posts the command: through the installed poster, which runs it from the
    // message loop and frees it; headless, it runs at once (a command posted while one runs waits
    // for it to end, so the queue is worked off in a loop, not by recursion).
    static void InitAndPost();
    void Execute();
};

// Posts a command to the application; the screens' event loop installs it and owns the command.
extern void (*gPostDiplomacyCommand)(TNextDiplomationCommand* command);
