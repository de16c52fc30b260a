#include "net/NetSenders.h"

#include "net/NetBuilders.h"
#include "net/TNetMgr.h"
#include "world/hooks/NetworkHooks.h"
#include "world/managers/TTradeMgr.h"
#include "world/turn/TSimMgr.h"

namespace {

bool InNetworkGame() { return gSimMgr && gSimMgr->fNetworkRole != 0 && gNetMgr; }

} // namespace

void InstallNetSenders()
{
    gSendProceed = [] {
        if (InNetworkGame()) SendProceed();
    };
    gSendProvinceOwner = [](int province, int owner) {
        if (InNetworkGame()) SendProvinceOwner(province, owner);
    };
    gSendNewsItem = [](int power, const unsigned char* notice) {
        if (InNetworkGame()) SendNewsItem(power, notice);
    };
    gSendNewsEvent = [](int kind, int a, int b) {
        if (InNetworkGame()) SendNewsEvent(kind, a, b);
    };
    gSendNewsEvent15 = [](int a, int b, int c) {
        if (InNetworkGame()) SendNewsEvent15(a, b, c);
    };
    gSendNewsEvent17 = [](int a, int b) {
        if (InNetworkGame()) SendNewsEvent17(a, b);
    };
    gSendGameControl = [](unsigned int kind, int value, int receiver) {
        if (InNetworkGame()) SendGameControl(kind, value, receiver);
    };
    gSendTileRecord = [](int tile) {
        if (InNetworkGame()) SendTileRecord(tile);
    };
    gSendProvinceRecord = [](int province) {
        if (InNetworkGame()) SendProvinceRecord(province);
    };
    gSendTaggedObject = [](uint32_t tag, const TObject& object, int target) {
        if (InNetworkGame()) SendTaggedEvent(tag, object, target);
    };
    gSendCountryEvent = [](int country, int to, int mode) {
        if (InNetworkGame()) SendCountryEvent(country, to, mode);
    };
    gSendDiplomacyTables = [] {
        if (InNetworkGame()) SendDiplomacyTables();
    };
    gSendTradeManagerState = [] {
        if (InNetworkGame()) SendTradeManagerState();
    };
    gSendTradeDeal = [](bool toHost, int buyer, int seller, int amount, int32_t price, int commodity, bool clearBid) {
        if (InNetworkGame()) SendTradeDeal(toHost, buyer, seller, amount, price, commodity, clearBid);
    };
}

void RemoveNetSenders()
{
    gSendProceed = nullptr;
    gSendProvinceOwner = nullptr;
    gSendNewsItem = nullptr;
    gSendNewsEvent = nullptr;
    gSendNewsEvent15 = nullptr;
    gSendNewsEvent17 = nullptr;
    gSendGameControl = nullptr;
    gSendTileRecord = nullptr;
    gSendProvinceRecord = nullptr;
    gSendTaggedObject = nullptr;
    gSendCountryEvent = nullptr;
    gSendDiplomacyTables = nullptr;
    gSendTradeManagerState = nullptr;
    gSendTradeDeal = nullptr;
}
