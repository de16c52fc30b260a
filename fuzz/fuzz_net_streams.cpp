// Fuzz target: the contents of the network's stream messages (navies, military units, civilians, tagged
// events: the army manager, a town, a turn-start event; the trade market) as the dispatcher reads them on
// a host (with a sender's power as filter) or a client. Blind bytes rarely get past the first count, so the
// input edits a valid content of a small game: the first byte chooses the type, the filter and whether
// the host sent it, the next two a position, the next one a mode, and the rest are written over the
// content from that position (mode bit 0 set: the content ends after them). A message that is refused
// leaves the game saving exactly what it saved before, the small game's base; after one that is taken the
// small game is restored from the base.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

#include "ai/TAutoGreatPower.h"
#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "net/NetBuilders.h"
#include "net/NetStreams.h"
#include "oslayer/MessageBox.h"
#include "platform/McAppStream.h"
#include "tests/support/GameFixture.h"
#include "world/map/TTown.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

namespace {

constexpr uint32_t kTypes[] = {kMsgNavyStream, kMsgUnitsStream, kMsgCiviliansStream, kMsgTaggedEvent,
                               kMsgTaggedEvent, kMsgTaggedEvent, kMsgTradeMgrStream};

std::vector<uint8_t> BaseContent(size_t kind);

struct TArmyInstalled {
    TArmyInstalled()
    {
        InstallArmyManager();
        InstallNavy();
    }
};

// The small game with a few of everything a stream carries: two military units and a civilian of power 0,
// a unit of a minor nation, one ship with its admiral in a task force, an army report.
struct TFuzzGame {
    TArmyInstalled fArmy;
    gametest::TGame fGame;
    std::vector<uint8_t> fBase;
    TFuzzGame()
    {
        gArmyMgr = new TArmyMgr;
        gArmyMgr->Init();
        BattleReportRec report;
        report.fSideCountry = {0, 9};
        report.fPlace = 3;
        gArmyMgr->AddBattleReport(report);
        for (int kind : {0, 2}) (new TMilitaryUnit)->Init(kind, 0, gCountries[0], 0);
        (new TMilitaryUnit)->Init(0, 9, gCountries[9], 0);
        (new TCivUnit)->Init(0, gMapMgr->fProvinces[0].fTiles[1], gGreatPowers[0]);
        const std::string shipName = "Fuzzship";
        if (TShip* ship = CreateShip(3, gZoneList, 0, &shipName)) {
            TAdmiral* admiral = NewAdmiral(0);
            admiral->fName = "Fuzzadm";
            admiral->SetFlagship(ship);
            auto* force = new TTaskForce(ship->fZone, 0);
            force->AddShip(ship);
            gNavyMgr->AddTaskForce(force);
        }
        fBase = MakeSavedGameBytes();
        // What the game saves before every input: the base (a message taken is undone by loading it), so the
        // base must load back to itself.
        if (LoadGameFromBytes(fBase) != LoadResult::kLoaded || !GameSavesAs(fBase)) std::abort();
        // The valid contents, written once: the game is the base's again before every input.
        for (size_t kind = 0; kind < std::size(kTypes); ++kind) fContents[kind] = BaseContent(kind);
    }
    std::vector<uint8_t> fContents[std::size(kTypes)];
    // The content of the input's message, its block kept from one input to the next.
    std::vector<uint8_t> fContent;
};

TFuzzGame& Game()
{
    static TFuzzGame* game = new TFuzzGame; // lives for the whole run
    return *game;
}

// A valid content of the chosen kind, as the game writes it.
std::vector<uint8_t> BaseContent(size_t kind)
{
    std::vector<uint8_t> block;
    THandleStream s;
    s.Init(&block, 1024);
    switch (kind) {
    case 0: gNavyMgr->WriteNavy(s, -1); break;
    case 1: WriteUnitsStream(s, 0); break;
    case 2: WriteCiviliansStream(s, -1); break;
    case 3:
        s.WriteLong(int32_t(os::MakeFourCC("army")));
        gArmyMgr->Write(s);
        break;
    case 4:
        s.WriteLong(int32_t(os::MakeFourCC("town")));
        if (!gGreatPowers[0]->fTowns.empty()) gGreatPowers[0]->fTowns.front()->Write(s);
        break;
    case 5:
        s.WriteLong(int32_t(os::MakeFourCC("star")));
        s.WriteLong(int32_t(os::MakeFourCC("land")));
        s.WriteShort(gMapMgr->fProvinces[1].fTiles[0]);
        s.WriteShort(1);
        break;
    default: gTradeMgr->Write(s); break;
    }
    block.resize(size_t(s.GetPosition()));
    return block;
}

NetMessage WithContent(uint32_t type, const std::vector<uint8_t>& content)
{
    return MakeStreamMessage(type, kDestAll, [&content](TStream& s) {
        if (!content.empty()) s.WriteBytes(content.data(), int32_t(content.size()));
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    os::ClearShownMessageBoxes();
    TFuzzGame& game = Game();
    if (size < 4) return 0;
    const size_t kind = size_t(data[0] & 7) % std::size(kTypes);
    const int filter = int((data[0] >> 3) & 7) - 1; // -1 on a client, a sender's power on the host
    const bool fromHost = (data[0] & 0x80) != 0;
    std::vector<uint8_t>& content = game.fContent;
    content = game.fContents[kind];
    const size_t at = (size_t(data[1]) | size_t(data[2]) << 8) % (content.size() + 1);
    const size_t count = size - 4;
    if (at + count > content.size()) content.resize(at + count);
    std::memcpy(content.data() + at, data + 4, count);
    if (data[3] & 1) content.resize(at + count);

    const NetMessage m = WithContent(kTypes[kind], content);
    if (ReadStreamMessage(m, filter, fromHost)) {
        if (LoadGameFromBytes(game.fBase) != LoadResult::kLoaded) std::abort();
    } else if (!GameSavesAs(game.fBase)) {
        std::abort(); // a refused message changed the game
    }
    if (gReadVersion != -1) std::abort();
    game.fGame.fPrompts.fMessages.clear();
    return 0;
}
