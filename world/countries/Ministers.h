// The great power's three ministers as the power keeps them: created, initialised, saved and
// asked for the capital. Their decisions are made by the computer players' work, which replaces
// these classes' behaviour and gives them their saved form; until then their saved part is empty.
// The interior minister's capital rules (the site of a random world's capital and the first
// transport of its territory) stand here, since a power without a minister of its own uses them too.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/TObject.h"
#include "world/WorldHelpers.h"
#include "world/industry/UCommodity.h"

class TCity;
class TGreatPower;
class TStream;

constexpr int kListCapitalSiteMessages = 10039;
constexpr int kNoCapitalSiteItem = 53; // no site for a capital was found

// What a town on the tile could gather once it stands, per commodity: over the tile and its six neighbours
// that are the owner's land, unserved or served as the tile is, each resource at its output, a mine not yet
// opened at its first level (towns open the mines of their area), and a province city's works. Sea tiles
// and rivers add nothing. The sites of towns not yet founded and of a random world's capital are rated by it.
using SiteTally = std::array<int16_t, kNumCommodities>;
SiteTally TallySitePotential(int tile, int owner);
// The value of a capital site from its tally: food first (six grain and two produce are worth a
// thousand each), then fibres, gold, ores, timber and meat.
int32_t RateCapitalSite(const SiteTally& tally);
// The capital tile of a random world for the power: among its own tiles of plain, forest, desert or
// farmland that can hold a port on its own waters, the best rated (the first on ties; a tile marked
// as a capital site beats every other). -1, after the game's message, when there is none.
int ChooseCapitalSite(int power);
// The first transport of the territory when the capital is founded: grain, produce, livestock, fish,
// timber, coal, iron, cotton, wool and horses in turn take what they yield while transport is free.
void AllocateInitialTransport(TGreatPower& power);

// A ranked item of a minister: {index, score, rank}. Higher scores come first; equal scores keep the
// order they were inserted in and share a rank.
struct IndexAndRankRec {
    int16_t fIndex = 0;
    int16_t fScore = 0;
    int16_t fRank = 0;
};

class TIndexAndRankList {
public:
    std::vector<IndexAndRankRec> fRecords;

    void Clear() { fRecords.clear(); }
    // In sorted place: after every record whose score is not lower.
    void Insert(const IndexAndRankRec& record);
    int32_t GetCount() const { return int32_t(fRecords.size()); }
    // Positions count from 1; null outside the list.
    const IndexAndRankRec* At(int32_t position) const;
};

class TMinister : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fPower = -1;      // the great power served (not owned)
    int16_t fPersonality = 0; // personality kind; saved
    TIndexAndRankList fRanks; // the great powers by this minister's score; not saved

    void Init(int power)
    {
        fPower = int16_t(power);
        fRanks.Clear();
    }
    TGreatPower* GetOwner() const;

    // The score this minister ranks a great power by; the plain minister's is the power's Arms stock.
    virtual int16_t GetCountryScore(int country) const;
    // Ranks the great powers 0-6 that exist by their scores: ranks are dense from 1; a single power keeps 0.
    void RankPowers();
    // The country's rank; the country's own number when it is not in the list.
    int16_t GetRankOf(int country) const;
    // The first country with the rank; the rank itself when none has it.
    int16_t GetCountryAtRank(int rank) const;
    int16_t GetIndexAt(int position) const;
    int16_t GetRankAt(int position) const;
    int16_t GetScoreAt(int position) const;
    // The starting advantages a computer power's industry gets when its capital is placed.
    virtual void ApplyStartingBonus(TCity& city) {}

    void Write(TStream& s) const override;
    void Read(TStream& s) override;
};

class TForeignMinister : public TMinister {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    static constexpr int16_t kNoCommodity = -10;
    static constexpr int kNumImportChoices = 4;
    static constexpr int kNumRawMaterials = 7;

    // The saved state of the minister, in the order of its record.
    int16_t fUrgentImport = kNoCommodity; // the one commodity the industry needs at once
    int16_t fUrgentQuantity = 0;
    int16_t fMoneyTrouble = 0;            // 1 once the treasury was found negative; stored only
    int16_t fRoundAllowance = 0;          // purchases left this round for some personalities
    int16_t fRoundsWithoutCargo = 0;      // rounds ended without free merchant capacity
    int16_t fShippingInterval = 5;        // rounds after which shipping is asked for anyway
    int16_t fShippingLevel = 2;           // the level passed with a shipping request
    std::array<int16_t, kNumTradedCommodities> fNeeds{};   // wanted this round, by commodity 0-16
    std::array<int16_t, kNumImportChoices> fImportChoices; // best first; kNoCommodity none
    uint8_t fTradeStyle = 0;                                // set per personality; stored only
    std::array<uint8_t, kNumRawMaterials> fFirstOffer;      // 1 until a personality handles an offer
    std::array<int16_t, kNumCountries> fAidGiven{};         // grants paid to each country, never reset

    // Purchases the minister is set on (this round's needs of coal, iron and horses); they shape the
    // merchant capacity left for other goods. Not saved.
    uint8_t fBuyCoal = 0;
    uint8_t fBuyIron = 0;
    uint8_t fBuyHorses = 0;

    TForeignMinister()
    {
        fImportChoices.fill(kNoCommodity);
        fFirstOffer.fill(1);
    }
    // The minister of the power: the round's state starts afresh; settings, flags and aid stay.
    void Init(int power);

    virtual void TurnHook() {}
    // What the interior minister wants brought in at the next trade round, and its one urgent import.
    virtual void AddCommodityNeed(int commodity, int amount);
    virtual void SetUrgentImport(int commodity, int amount);
    // What the industry's production tasks want bought, by commodity, and whether a worker-training task
    // found its order held back by money (neither is saved).
    std::array<int16_t, 23> fPurchaseQuota{};
    int16_t fTrainingShortage = 0;
    virtual void AddPurchaseQuota(int commodity, int amount)
    {
        if (commodity >= 0 && commodity < int(fPurchaseQuota.size()))
            fPurchaseQuota[size_t(commodity)] =
                int16_t(std::clamp(fPurchaseQuota[size_t(commodity)] + amount, -32768, 32767));
    }
    void NoteTrainingShortage() { fTrainingShortage = 1; }
    // The minister's own announcement of the suppliers of this turn's purchases.
    virtual void AnnounceSuppliers() {}
    // The trade round of a computer power: the imports it plans and the raw materials it offers when the
    // round opens, and the minister's own close of the round. The plain minister does none of them.
    virtual void PlanImports() {}
    virtual void OfferRawMaterials() {}
    virtual void EndTradeRound() {}
    // A seller's offer to the power, which wants the commodity. True when the minister gave its answer
    // through the world market's ExecuteDeal (an amount bought, or 0 to refuse); false leaves the offer
    // noted as one the power did not take up. A minister without trade decisions of its own takes nothing.
    virtual bool AnswerTradeOffer(TGreatPower& power, int seller, int quantity, int price, int commodity)
    {
        return false;
    }
    // The diplomacy of a computer power: its foreign policy of the turn and its answer to one incoming
    // offer (position from 1). The plain minister has neither.
    virtual void RunDiplomacyTurn() {}
    virtual void AnswerProposal(int position) {}

    // Files before the minister's record leave the saved state as Init made it.
    void Write(TStream& s) const override;
    void Read(TStream& s) override;
};

class TCityInteriorMinister : public TMinister {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    // The interior minister's score: the capacities of buildings 0-6 of the power's industry and its
    // transport capacity (0 for a power without an industry).
    int16_t GetCountryScore(int country) const override;
    // The capital tile of a random world; -1 when no site could be chosen.
    virtual int ChooseCapitalTile(TCity& city);
    // The power's capital was founded: its territory's first transport.
    virtual void CapitalFounded();
    // The city phase of a computer power (the person's minister plans nothing) and its civilian phase.
    virtual void RunTurn() {}
    virtual void RunCivilians() {}
    // The start-state script changed the power's workforce; the plain minister has nothing to review.
    virtual void ReviewWorkforce() {}
};

class TDefenseMinister : public TMinister {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    static constexpr int kNumUnitKinds = 30;
    std::array<int16_t, 2> fCounters{};
    std::array<int16_t, kNumUnitKinds> fUnitsGiven{};
    std::array<int16_t, kNumUnitKinds> fKindFigures{};
    std::array<int16_t, 4> fPersonalityFigures{};

    void Init(int power);
    // The sum over the country's military units of strength / 100.
    int16_t GetCountryScore(int country) const override;
    // The military phase of a computer power: its missions issue their orders.
    virtual void RunMilitaryTurn() {}
    // How much a friendly power's army (or navy) counts as a threat in the force needs; none for the
    // plain minister.
    virtual float GetAllyThreatFactor(bool army) const { return 0.0f; }

    void Write(TStream& s) const override;
    void Read(TStream& s) override;
};
