// Turn-start events: the class records, the land sale's fields and its message.
#include "world/countries/TTurnStartEvent.h"

#include <string>

#include "platform/McAppStream.h"
#include "world/countries/UCountry.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/map/UMap.h"
#include "world/text/TLanguageMgr.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"

// Keeps a land sale as a tile and a buyer, announces it in a message box and carries it through
// saved games. Init or Read fills the event before Show is called. The seller is not stored: Show
// takes the tile's owner from the map at that moment, so the event has to be shown while the land
// still belongs to the seller.
const os::RuntimeClass TTurnStartEvent::kRuntimeClass = os::DeclareClass<TTurnStartEvent, TObject>("TTurnStartEvent");
static const os::ClassRegistrar sRegisterTTurnStartEvent(TTurnStartEvent::kRuntimeClass);
const os::RuntimeClass TLandSaleEvent::kRuntimeClass = os::DeclareClass<TLandSaleEvent, TTurnStartEvent>("TLandSaleEvent");
static const os::ClassRegistrar sRegisterTLandSaleEvent(TLandSaleEvent::kRuntimeClass);

// Optional hook: while it is null, Show gives its message without moving the map.
void (*gScrollTileIntoView)(int tile) = nullptr;

namespace {

// The stored name of an existing country (its grammar class first, for the text's forms), empty otherwise.
std::string NameOf(int country)
{
    std::string name;
    if (country >= 0 && country < kNumCountries && gCountries[country] && gSimMgr)
        gSimMgr->CopyStoredCountryName(name, country);
    return name;
}

} // namespace

void TLandSaleEvent::Init(int tile, int buyer)
{
    fTile = int16_t(tile);
    fBuyer = int16_t(buyer);
    fKind = kTurnStartEventLandSale;
}

void TLandSaleEvent::Show()
{
    const std::string buyer = NameOf(fBuyer);
    // Stays -1 without a map or tile record; NameOf then gives an empty name and Show ends
    // quietly.
    int owner = -1;
    if (gMapMgr)
        if (const TileRec* tile = gMapMgr->GetTile(fTile)) owner = tile->fOwner;
    const std::string ownerName = NameOf(owner);
    // A sale names both sides: without either there is nothing to tell.
    if (buyer.empty() || ownerName.empty()) return;
    if (gScrollTileIntoView && IsValidTile(fTile)) gScrollTileIntoView(fTile);
    std::string templ;
    if (gSimMgr) gSimMgr->GetListString(kListLandSale, kLandSaleItem, templ);
    std::string text;
    // The names go in as owner, then buyer, and the template's places must follow that order.
    FormatText(text, templ, {ownerName, buyer}, LanguageWordForms());
    WorldPromptHooks().ShowMessageBox(text, 0);
}

void TLandSaleEvent::Write(TStream& s) const
{
    TTurnStartEvent::Write(s);
    s.WriteShort(fTile);
    s.WriteShort(fBuyer);
}

void TLandSaleEvent::Read(TStream& s)
{
    TTurnStartEvent::Read(s);
    const int16_t tile = s.ReadShort();
    const int16_t buyer = s.ReadShort();
    // After a failed read the fields keep their earlier values.
    if (s.Failed()) return;
    fTile = IsValidTile(tile) ? tile : -1;
    // An unknown buyer becomes -1, which has no name, so Show says nothing about such a sale.
    fBuyer = buyer >= -1 && buyer < kNumCountries ? buyer : -1;
    fKind = kTurnStartEventLandSale;
}
