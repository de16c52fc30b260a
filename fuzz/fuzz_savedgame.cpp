// Fuzz target: the saved-game reader. A whole saved game is 350,000 bytes (the map alone is fixed
// at 6480 tiles), too large to mutate blindly, so the input edits the saved game of a small game made
// once: its first four bytes choose a position, the next byte a mode, and the rest are written over
// the saved game from that position (mode bit 0 set: the file ends after them). An input that begins
// "OVLK" is taken as a whole file. Whatever the reader accepts writes back and reads again to the
// same bytes; whatever it refuses leaves the running game saving exactly what it saved before (kept from
// the input before, which alone changed the game).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ai/TAutoGreatPower.h"
#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "oslayer/MessageBox.h"
#include "tests/support/ComputerPowers.h"
#include "tests/support/GameFixture.h"

namespace {

// The game's army manager keeps the saved game's army record; the base game holds one land report. The
// navy keeps its own: the base game holds one ship "Fuzzship" with admiral "Fuzzadm" in one task force.
struct TArmyInstalled {
    TArmyInstalled()
    {
        InstallArmyManager();
        InstallNavy();
    }
};

// The small game's computer-played powers are the computer players' own, as a loaded game makes them; it
// holds the army record of one report.
struct TFuzzGame {
    TArmyInstalled fArmy;
    gametest::TGame fGame;
    std::vector<uint8_t> fBase;
    // What the running game saves now: the base at first, then the last file it took, written back. Kept, not
    // saved again before each input: nothing but an input changes the game.
    std::vector<uint8_t> fSaves;
    // The blocks of the input's file and of what a loaded game writes back, kept for the next input: a fresh
    // block of this size each time is fresh pages for the sanitizers to map, fill and unmap.
    std::vector<uint8_t> fInput, fWritten;
    TFuzzGame()
    {
        gArmyMgr = new TArmyMgr;
        gArmyMgr->Init();
        BattleReportRec report;
        report.fSideCountry = {0, 9};
        report.fPlace = 3;
        CopyToField(report.fTitle[0], "Attackers");
        CopyToField(report.fSummary[1], "1 Militia (1 lost)");
        BattleUnitLineRec line;
        line.fTag = os::MakeFourCC("army");
        CopyToField(line.fName, "1st Militia");
        report.fLines[1].push_back(line);
        gArmyMgr->AddBattleReport(report);
        InstallComputerPlayers();
        const StartBlockRec& block = gSimMgr->fStartBlock;
        for (int p = 0; p < kNumGreatPowers; ++p) {
            if (block.fPlayerKind[size_t(p)] != kPlayerComputer) continue;
            gametest::PutComputerPowerAt(p, block.fInterior[size_t(p)], block.fForeign[size_t(p)],
                                         block.fDefence[size_t(p)])
                ->MarkConnectedTowns(nullptr);
        }
        const std::string shipName = "Fuzzship";
        if (TShip* ship = CreateShip(3, gZoneList, 0, &shipName)) {
            TAdmiral* admiral = NewAdmiral(0);
            admiral->fName = "Fuzzadm";
            admiral->SetFlagship(ship);
            auto* force = new TTaskForce(ship->fZone, 0);
            force->AddShip(ship);
            force->fMission = kMissionPatrol;
            gNavyMgr->AddTaskForce(force);
        }
        fBase = MakeSavedGameBytes();
        fSaves = fBase;
    }
};

TFuzzGame& Game()
{
    static TFuzzGame* game = new TFuzzGame; // lives for the whole run
    return *game;
}

// The file to read, built in `bytes`, whose block is kept from one input to the next.
void MakeInput(const uint8_t* data, size_t size, std::vector<uint8_t>& bytes)
{
    const std::vector<uint8_t>& base = Game().fBase;
    if (size >= 4 && std::memcmp(data, "OVLK", 4) == 0) {
        bytes.assign(data, data + size);
        return;
    }
    bytes.assign(base.begin(), base.end());
    if (size < 5) return;
    const uint32_t where =
        uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
    const uint8_t mode = data[4];
    const size_t at = where % (base.size() + 1);
    const size_t count = size - 5;
    if (at + count > bytes.size()) bytes.resize(at + count);
    std::memcpy(bytes.data() + at, data + 5, count);
    if (mode & 1) bytes.resize(at + count);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    os::ClearShownMessageBoxes(); // what a message box of the last input left recorded
    TFuzzGame& game = Game();
    MakeInput(data, size, game.fInput);
    const LoadResult result = LoadGameFromBytes(game.fInput);
    if (result == LoadResult::kLoaded) {
        // What it took writes back, and that file reads again to a game that saves the same bytes.
        MakeSavedGameBytes(game.fWritten);
        if (LoadGameFromBytes(game.fWritten) != LoadResult::kLoaded || !GameSavesAs(game.fWritten)) std::abort();
        game.fSaves.swap(game.fWritten);
    } else if (!GameSavesAs(game.fSaves)) {
        std::abort(); // a refused file changed the running game
    }
    if (gReadVersion != -1) std::abort();
    game.fGame.fPrompts.fMessages.clear();
    return 0;
}
