// Events told to a great power's player when the next turn's map opens: the base event (shown
// silently) and the land sale, queued when rival purchases of land on one tile are settled.
#pragma once

#include <cstdint>

#include "oslayer/Bytes.h"
#include "platform/TObject.h"

class TStream;

constexpr uint32_t kTurnStartEventUnset = os::MakeFourCC("erra"); // kind after construction
constexpr uint32_t kTurnStartEventLandSale = os::MakeFourCC("land");
constexpr int kListLandSale = 10061;        // item 6: "[1]" sold land to "[2]"
constexpr int kLandSaleItem = 6;

class TTurnStartEvent : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    uint32_t fKind = kTurnStartEventUnset;   // four-character code

    // Tells the event to the player; the base event has nothing to say.
    virtual void Show() {}
};

class TLandSaleEvent : public TTurnStartEvent {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fTile = -1;     // the tile that was sold
    int16_t fBuyer = -1;    // the country that bought it

    void Init(int tile, int buyer);
    void Show() override;

    // The tile and buyer travel with the event, so a restored event still names the sale.
    void Write(TStream& s) const override;
    void Read(TStream& s) override;
};

// Asked to bring a tile into view before a land sale is told (the map screen installs it).
extern void (*gScrollTileIntoView)(int tile);
