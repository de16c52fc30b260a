// A town: a great power's transport point on a map tile (a depot, a port or both), with the tally of
// the 23 commodities that its tile and the six tiles around it yield, and its own workshops' slow
// growth in the manufactured goods of those tallies.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/TObject.h"

class TStream;

constexpr int kTownNameBytes = 16; // a NUL-terminated name of at most 15 characters
constexpr int kTownTallies = 23;   // one per commodity
constexpr int32_t kVersionTownDepotFlag = 10;

class TTown : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    std::string fName;   // at most 15 characters; empty for towns built by civilians
    int16_t fTile = -1;  // -1 off the map
    int16_t fSpareA = 0; // kept and saved; nothing reads them
    int16_t fSpareB = 0;
    int16_t fFoundedTurn = 0;
    int16_t fOwner = -1;
    std::array<int16_t, kTownTallies> fTallies{};
    uint8_t fConnected = 0; // linked to the owner's capital by rail
    uint8_t fHasPort = 0;
    uint8_t fNearCity = 0; // the last tally counted a province city
    uint8_t fHasDepot = 0;

    // Name (cut to 15 characters), tile and owner; a coastal town has a port, any other a depot; founded
    // this turn, not connected, nothing tallied.
    void Init(const std::string& name, int tile, bool coastal, int owner);
    // 0 and no change for a name longer than 15 characters; otherwise its length plus one.
    virtual int32_t SetName(const std::string& name);
    void SetTile(int tile) { fTile = int16_t(tile); }

    // The town has a port and its tile reaches a sea that is not blockaded against its country.
    bool HasOpenPort() const;

    // What the town's area yields now: sea tiles, and the owner's tiles served by the town's number.
    virtual void TallyOutput();
    // What the owner's served or unserved land of the area could yield with every mineral opened.
    virtual void TallyPotentialOutput();
    // What the area yields at the highest levels the owner's technology allows.
    virtual void TallyMaximumOutput();
    // The town's own workshops: every second turn after its fourth, one more of the first stage of
    // goods its raw materials allow; every second turn after its ninth, one more of the second stage.
    virtual void GrowLocalIndustry();

    void Write(TStream& s) const override;
    void Read(TStream& s) override;

private:
    // The town's tile's neighbours in direction order, then the tile itself.
    std::array<int, 7> Area() const;
    void AddCityGoods(int tile);
};
