// The great power's three ministers as the power keeps them: created, initialised, saved and
// asked for the capital. Their decisions are made by the computer players' work, which replaces
// these classes' behaviour and gives them their saved form; until then their saved part is empty.
// The interior minister's capital rules (the site of a random world's capital and the first
// transport of its territory) stand here, since a power without a minister of its own uses them too.
#pragma once

#include <array>
#include <cstdint>

#include "platform/TObject.h"
#include "world/industry/UCommodity.h"

class TCity;
class TGreatPower;
class TStream;

constexpr int kListCapitalSiteMessages = 10039;
constexpr int kNoCapitalSiteItem = 53; // no site for a capital was found

// What a port town on the tile would gather now, per commodity: over the tile and its six neighbours
// (those that are sea, or the owner's land served as the tile is), each resource at its output, fish
// counted only for a port; a river tile gives a port one fish more, and a province city its works.
using SiteTally = std::array<int16_t, kNumCommodities>;
SiteTally TallySiteOutput(int tile, int owner, bool port);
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

class TMinister : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fPower = -1;
    int16_t fPersonality = 0;

    void Init(int power) { fPower = int16_t(power); }
    void Write(TStream& s) const override {}
    void Read(TStream& s) override {}
};

class TForeignMinister : public TMinister {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    // Purchases the minister is set on; they shape the merchant capacity left for other goods.
    uint8_t fBuyCoal = 0;
    uint8_t fBuyIron = 0;
    uint8_t fBuyHorses = 0;

    virtual void TurnHook() {}
    // The minister's own announcement of the suppliers of this turn's purchases.
    virtual void AnnounceSuppliers() {}
    // A seller's offer to the power, which wants the commodity. True when the minister gave its answer
    // through the world market's ExecuteDeal (an amount bought, or 0 to refuse); false leaves the offer
    // noted as one the power did not take up. A minister without trade decisions of its own takes nothing.
    virtual bool AnswerTradeOffer(TGreatPower& power, int seller, int quantity, int price, int commodity)
    {
        return false;
    }
};

class TCityInteriorMinister : public TMinister {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    // The capital tile of a random world; -1 when no site could be chosen.
    virtual int ChooseCapitalTile(TCity& city);
    // The power's capital was founded: its territory's first transport.
    virtual void CapitalFounded();
    virtual void SetupCity(TCity& city) {}
};

class TDefenseMinister : public TMinister {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
};
