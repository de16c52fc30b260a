// Civilian-unit manager: each kind's clicks on a small map (code, result, order, cost, job length),
// cancelled and completed jobs, rival land purchases, and civilians saved and loaded to the same bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "oslayer/Bytes.h"
#include "platform/McAppStream.h"
#include "platform/RunTimeRandom.h"
#include "tests/support/GameFixture.h"
#include "world/countries/TTurnStartEvent.h"
#include "world/hooks/NetworkHooks.h"
#include "world/managers/TNewsMgr.h"
#include "world/map/UMap.h"
#include "world/units/TCivMgr.h"
#include "world/units/TCivUnit.h"

namespace {

// Stands in for the player and the screen: answers are set in the fields beforehand, and what the
// manager shows or plays is appended to lists that a test reads afterwards. Nothing empties the
// lists between calls, so a test that counts entries after several steps has to clear them itself.
class TFakeScreens : public TCivScreenHooks {
public:
    // Zero plays a closed dialog: the engineer then gets no order and pays nothing. Otherwise it
    // holds one of the four-letter codes such as kRail.
    uint32_t fBuilding = 0;  // the engineer dialog's answer
    bool fYes = true;        // answer to questions
    // False makes ReviewJob cancel the job, refund it and bring the unit back; true leaves the
    // order running.
    bool fReportOkay = true; // the report closed with 'okay'
    bool fMoveKey = false;
    std::vector<int> fSounds;
    std::vector<std::string> fBoxes;
    std::vector<std::string> fMessages;
    int fPauses = 0;
    void PlaySound(int sound) override { fSounds.push_back(sound); }
    void ShowMessageBox(const std::string& text, int) override { fBoxes.push_back(text); }
    // Logs "kind:text" and drops the title. The result can be true only for a box with a cancel
    // button, so fYes has no influence on plain announcements.
    bool ShowMessageOfKind(int kind, const std::string&, const std::string& text, int,
                           bool withCancel) override
    {
        fMessages.push_back(std::to_string(kind) + ":" + text);
        return withCancel && fYes;
    }
    uint32_t RunEngineerDialog(int) override { return fBuilding; }
    bool ShowCivReport(TCivUnit*) override { return fReportOkay; }
    bool IsMoveKeyDown() override { return fMoveKey; }
    void Pause(int) override { ++fPauses; }
    std::vector<std::string> fHints;
    void ShowHint(const std::string& text) override { fHints.push_back(text); }
};

// Power 0 (played by a person) owns tiles A, B, C in a row; minor nation 7 owns M, with an embassy of
// power 0; minor 8's land N is in power 0's empire.
const int kA = MakeTileIndex(20, 2);
const int kB = MakeTileIndex(21, 2);
const int kC = MakeTileIndex(22, 2);
const int kM = MakeTileIndex(21, 16); // beside the nation's capital at (20, 16)
const int kN = MakeTileIndex(21, 18);

// Gives each test a small running game, a manager of its own and fake screens. fGame is a member,
// so it is built before SetUp runs, which already needs gMapMgr, gDiplomacyMgr and gSimMgr to
// exist.
class CivMgrTest : public ::testing::Test {
protected:
    gametest::TGame fGame;
    TFakeScreens fScreens;
    TCivMgr* fMgr = nullptr;

    void SetUp() override
    {
        InstallCivScreenHooks(&fScreens);
        fMgr = new TCivMgr;
        TMapMgr& map = *gMapMgr;
        for (int t : {kA, kB, kC, kM, kN}) map.fTiles[size_t(t)].fTerrainClass = 1;
        map.fTiles[size_t(kB)].fTerrain = 3; // railway cost 400
        map.fTiles[size_t(kM)].fResource[0] = kGems;
        // -1 marks an empty resource slot, so gems are the sole resource on M.
        map.fTiles[size_t(kM)].fResource[1] = -1;
        // The embassy table is kept in both directions, so both entries are set together.
        gDiplomacyMgr->fEmbassy[0][7] = gDiplomacyMgr->fEmbassy[7][0] = 2;
        // The status of a nation in an empire is the base plus the number of the power that holds
        // it, here power 0.
        gCountries[8]->fStatus = kStatusEmpireBase + 0;
        Power(0).fTreasury = 50000;
        // Without credit the money available is exactly the treasury, which lets the cases test a
        // price to the last unit, such as 100 against 99.
        Power(0).fCreditLimit = 0;
        gSimMgr->fCurrentPower = 0;
        // Message 8 is the one shown when money is short, so the list needs nine entries; [0] is
        // replaced by the formatted sum, as in "You need $100."
        gSimMgr->fStringLists[kListCivMessages] = std::vector<std::string>(9, "");
        gSimMgr->fStringLists[kListCivMessages][8] = "You need [0].";
        gSimMgr->fStringLists[kListLandMessages] = {"Land",    "Buy [1] for [2]?", "[1] costs [2].",
                                                    "Disband", "Send home?",       "Send the buyer home?"};
    }
    void TearDown() override
    {
        // The manager goes first, while the hooks are still installed. The hooks are then removed
        // because fScreens dies with the fixture and the global pointer would dangle.
        fMgr->Free();
        InstallCivScreenHooks(nullptr);
    }
    TGreatPower& Power(int p) { return *gGreatPowers[p]; }
    // Init enters the unit in the power's fCivilians, which is why TickCivilians and the save test
    // find units made here. Tests don't delete the pointer; they call Disband when a unit has to
    // leave the game early.
    TCivUnit* AddUnit(int kind, int tile, int power = 0)
    {
        auto* unit = new TCivUnit;
        unit->Init(kind, tile, &Power(power));
        return unit;
    }
};

// One click and what must follow from it. The fields up to treasury set the scene, and those from
// code onwards are expected: cost is the money taken, and location is the clicked tile once an
// order is given, or the starting tile if none is.
struct ClickCase {
    const char* name;
    int kind;
    int unitTile;
    int tile;
    // 0 leaves the tile open to the unit's work; 1 is the shading that ShowRange puts on tiles it
    // can't work, where a click can at best move the unit.
    uint8_t highlight; // of the clicked tile
    // Two levels in one byte: the low hex digit belongs to the first resource slot and the high
    // digit to the second. 0x12 is level 2 in the first and level 1 in the second.
    uint8_t levels;    // resource levels of the clicked tile
    uint32_t building; // the engineer dialog's answer
    bool yes;          // the answer to the purchase question
    int32_t treasury;
    int code;
    bool ordered;
    int order;
    int cost;
    int jobTurns;
    int location; // of the unit afterwards
};

class CivClicks : public CivMgrTest, public ::testing::WithParamInterface<ClickCase> {};

// The tile's shading is set by hand instead of through ShowRange, so each row controls by itself
// whether the click means work or a move.
TEST_P(CivClicks, GiveTheOrderAndCharge)
{
    const ClickCase& c = GetParam();
    TileRec& t = gMapMgr->fTiles[size_t(c.tile)];
    t.fHighlight = c.highlight;
    t.fResourceLevels = c.levels;
    fScreens.fBuilding = c.building;
    fScreens.fYes = c.yes;
    Power(0).fTreasury = c.treasury;
    TCivUnit* unit = AddUnit(c.kind, c.unitTile);
    fMgr->fCurrent = unit;

    // The code and the cursor are asked for before the click is handled, because HandleMapClick
    // changes the unit's order and tile and the same question would then get another answer.
    EXPECT_EQ(fMgr->ClassifyClick(c.tile, 0), c.code);
    EXPECT_EQ(fMgr->GetClickCursor(c.tile, 0), TCivMgr::CursorOfClick(c.code));
    EXPECT_EQ(fMgr->HandleMapClick(c.tile, 0), c.ordered);
    EXPECT_EQ(unit->fOrder, c.order);
    // Starting treasury minus what is left, so a refused or free order must give exactly 0.
    EXPECT_EQ(c.treasury - Power(0).fTreasury, c.cost);
    EXPECT_EQ(unit->fJobTurns, c.jobTurns);
    EXPECT_EQ(unit->fLocation, c.location);
    // A job keeps the tile the unit came from in fTarget, which is where a cancelled job sends it
    // back. Moves and the engineer's building on the spot are left out of this check.
    if (c.ordered && c.order != kCivMoved && c.order != kCivBuildDepot && c.order != kCivBuildPort &&
        c.order != kCivBuildFort) {
        EXPECT_EQ(unit->fTarget, c.unitTile);
    }
}

constexpr uint32_t kRail = os::MakeFourCC("rail");
constexpr uint32_t kPort = os::MakeFourCC("port");
constexpr uint32_t kFort = os::MakeFourCC("fort");

// Developing is priced by the current level of the slot the kind works: 100 at level 0, 1000 at
// level 1, 5000 at level 2, and no order at level 3. With 0x12, kind 0 works the second slot,
// finds level 1 and pays 1000. A railway is priced by the tile it enters, so A to B costs 400 and
// B to A 100. The pairs 100 and 99, or 50000 and 9999 for land, show that exact money is enough
// and one less gives no order.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CivClicks,
    ::testing::Values(
        ClickCase{"ProspectorProspects", 1, kA, kB, 0, 0, 0, true, 50000, kClickProspect, true, 8, 0, 1, kB},
        ClickCase{"FarmerDevelopsSecondSlotLevel0", 0, kA, kB, 0, 0x00, 0, true, 50000, kClickDevelop, true,
                  10, 100, 3, kB},
        ClickCase{"FarmerDevelopsSecondSlotLevel1", 0, kA, kB, 0, 0x12, 0, true, 50000, kClickDevelop, true,
                  10, 1000, 3, kB},
        ClickCase{"RancherDevelopsSecondSlot", 8, kA, kB, 0, 0x20, 0, true, 50000, kClickDevelop, true, 10,
                  5000, 3, kB},
        ClickCase{"MinerDevelopsFirstSlotLevel2", 2, kA, kB, 0, 0x02, 0, true, 50000, kClickDevelop, true, 10,
                  5000, 3, kB},
        ClickCase{"ForesterFirstSlot", 3, kA, kB, 0, 0x01, 0, true, 50000, kClickDevelop, true, 10, 1000, 3,
                  kB},
        ClickCase{"DrillerFirstSlot", 5, kA, kB, 0, 0x00, 0, true, 50000, kClickDevelop, true, 10, 100, 3,
                  kB},
        ClickCase{"FishermanFirstSlot", 6, kA, kB, 0, 0x00, 0, true, 50000, kClickDevelop, true, 10, 100, 3,
                  kB},
        ClickCase{"SlotFullyDevelopedGivesNoOrder", 0, kA, kB, 0, 0x30, 0, true, 50000, kClickDevelop, false,
                  0, 0, 0, kA},
        ClickCase{"DevelopWithExactMoney", 0, kA, kB, 0, 0x00, 0, true, 100, kClickDevelop, true, 10, 100, 3,
                  kB},
        ClickCase{"DevelopShortOfMoney", 0, kA, kB, 0, 0x00, 0, true, 99, kClickDevelop, false, 0, 0, 0, kA},
        ClickCase{"EngineerDepot", 4, kA, kA, 0, 0, kRail, true, 50000, kClickConstructHere, true, 6, 2000, 3,
                  kA},
        ClickCase{"EngineerPort", 4, kA, kA, 0, 0, kPort, true, 50000, kClickConstructHere, true, 7, 3000, 3,
                  kA},
        ClickCase{"EngineerFort", 4, kA, kA, 0, 0, kFort, true, 50000, kClickConstructHere, true, 12, 5000, 4,
                  kA},
        ClickCase{"EngineerDialogCancelled", 4, kA, kA, 0, 0, 0, true, 50000, kClickConstructHere, false, 0,
                  0, 0, kA},
        ClickCase{"EngineerDepotShortOfMoney", 4, kA, kA, 0, 0, kRail, true, 1999, kClickConstructHere, false,
                  0, 0, 0, kA},
        ClickCase{"EngineerRailEast", 4, kA, kB, 0, 0, 0, true, 50000, kClickRailEastWest, true, 5, 400, 1,
                  kB},
        ClickCase{"EngineerRailWest", 4, kB, kA, 0, 0, 0, true, 50000, kClickRailEastWest, true, 5, 100, 1,
                  kA},
        ClickCase{"LandBuyerBuys", 7, kA, kM, 0, 0, 0, true, 50000, kClickBuyLand, true, 13, 10000, 1, kM},
        ClickCase{"LandBuyerDeclines", 7, kA, kM, 0, 0, 0, false, 50000, kClickBuyLand, false, 0, 0, 0, kA},
        ClickCase{"LandBuyerShortOfMoney", 7, kA, kM, 0, 0, 0, true, 9999, kClickBuyLand, false, 0, 0, 0, kA},
        ClickCase{"ShadedOwnTileMoves", 3, kA, kB, 1, 0, 0, true, 50000, kClickMove, true, 1, 0, 0, kB},
        ClickCase{"ShadedMinorWithEmbassyMoves", 1, kA, kM, 1, 0, 0, true, 50000, kClickMove, true, 1, 0, 0,
                  kM},
        ClickCase{"EngineerNotIntoMinorLand", 4, kA, kM, 1, 0, 0, true, 50000, kClickImpossible, false, 0, 0,
                  0, kA},
        ClickCase{"EmpireLandMoves", 2, kA, kN, 1, 0, 0, true, 50000, kClickMove, true, 1, 0, 0, kN},
        ClickCase{"OtherPowersLandImpossible", 2, kA, MakeTileIndex(20, 4), 1, 0, 0, true, 50000,
                  kClickImpossible, false, 0, 0, 0, kA}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

// A job refused at the click says why: where the map would refuse it (a tile picked from a range made
// before), and where the money is short. The reason is the map's refusal, or the money; the message box
// names it, and the information bar's text for the tile is the same.
struct RefusalCase {
    const char* name;
    int kind;
    int unitTile;
    int tile;
    uint8_t levels; // resource levels of the clicked tile
    int32_t treasury;
    bool mountainRails; // technology 23 owned
    int refusal;        // JobRefusal
    const char* box;    // the message box of a click on the tile as a selectable one, "" none
};

class CivRefusals : public CivMgrTest, public ::testing::WithParamInterface<RefusalCase> {};

// Checks the reason twice over: first as the code from JobRefusal, then as the box a real click
// raises. A row with an empty box expects the click to stay silent, whatever the code is.
TEST_P(CivRefusals, NameTheReason)
{
    const RefusalCase& c = GetParam();
    // These texts serve refusals such as "not beside" and "complete". A shortage of money takes
    // its box from message 8 of kListCivMessages instead, so "money [1]" doesn't appear in the
    // expected boxes.
    gSimMgr->fStringLists[kListCivClickTexts] = {
        "money [1]",  "complete",         "terrain",  "technology",  "not beside",   "not ours",
        "rail there", "nothing to build", "searched", "no resource", "search first", "sold"};
    // The tile holds coal our prospectors found, which our technology lets miners develop to the top.
    TileRec& t = gMapMgr->fTiles[size_t(c.tile)];
    t.fResourceLevels = c.levels;
    t.fResource[0] = kCoal;
    t.fProspected = 1;
    // The first index is the power and 3 is the top level, so technology doesn't hold development
    // back and a refusal has to come from the slot's level or the money.
    gTechMgr->fResourceLevel[0][kCoal] = 3;
    gTechMgr->fStatus[0][kTechMountainRails] = c.mountainRails ? kTechOwned : kTechNotOwned;
    Power(0).fTreasury = c.treasury;
    TCivUnit* unit = AddUnit(c.kind, c.unitTile);
    EXPECT_EQ(fMgr->JobRefusal(*unit, c.tile), c.refusal);
    fMgr->fCurrent = unit;
    // Shaded, the player's own tile would be taken as a move and the job's refusal would not come
    // up.
    gMapMgr->fTiles[size_t(c.tile)].fHighlight = 0;
    fMgr->HandleMapClick(c.tile, 0);
    if (*c.box) {
        ASSERT_EQ(fScreens.fBoxes.size(), 1u);
        EXPECT_EQ(fScreens.fBoxes[0], c.box);
    } else {
        // The streamed text is evaluated only when the expectation fails, that is when the list
        // has an entry, so front() isn't called on an empty vector.
        EXPECT_TRUE(fScreens.fBoxes.empty()) << fScreens.fBoxes.front();
    }
}

// The amounts sit on both sides of each price: 399 and 400 for the railway into B, 999 and 1000
// for a second slot at level 1 (0x10). Sums are written with a thousands separator, as "$1,000".
INSTANTIATE_TEST_SUITE_P(
    Reasons, CivRefusals,
    ::testing::Values(
        // Railways: from A to B (mountains, 400) only with technology 23 and the money; never to C, which
        // is not beside A.
        RefusalCase{"RailIntoMountainsWithoutTheTechnology", 4, kA, kB, 0, 50000, false, kRefusedTechnology,
                    ""},
        RefusalCase{"RailShortOfMoney", 4, kA, kB, 0, 399, true, kRefusedMoney, "You need $400."},
        RefusalCase{"RailWithTheMoney", 4, kA, kB, 0, 400, true, kCivWorkAllowed, ""},
        RefusalCase{"RailToATileNotBeside", 4, kA, kC, 0, 50000, true, kRefusedNotAdjacent, "not beside"},
        // Development: a slot at the top has nothing left to pay for.
        RefusalCase{"DevelopedToTheTop", 0, kA, kB, 0x30, 50000, false, kRefusedComplete, "complete"},
        RefusalCase{"DevelopShortOfMoney", 0, kA, kB, 0x10, 999, false, kRefusedMoney, "You need $1,000."},
        RefusalCase{"DevelopWithTheMoney", 0, kA, kB, 0x10, 1000, false, kCivWorkAllowed, ""}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// Follows ClickText through the shading, the refusal and the unit's state. ShowRange is called
// again after each change of technology or terrain, since the text depends on shading that is
// written at that moment and doesn't update itself.
TEST_F(CivMgrTest, TheInformationBarSaysWhatAClickDoesOrWhyNot)
{
    gSimMgr->fStringLists[kListCivClickTexts] = {
        "money [1]",        "complete", "terrain",     "technology",   "not beside", "not ours", "rail there",
        "nothing to build", "searched", "no resource", "search first", "sold",       "move",     "select",
        "build here",       "rail [1]", "prospect",    "develop [1]",  "busy",       "buy [1]",  "[1] move"};
    TCivUnit* engineer = AddUnit(kCivEngineer, kA);
    fMgr->SelectUnit(engineer, false);
    gTechMgr->fStatus[0][kTechMountainRails] = kTechOwned;
    fMgr->ShowRange(engineer);
    EXPECT_EQ(fMgr->ClickText(kB, 0), "rail $400");
    // C is shaded but the player's own, so the unit may still go there. The last text, "[1] move",
    // wraps the refusal: "not beside" becomes "not beside move".
    EXPECT_EQ(fMgr->ClickText(kC, 0), "not beside move");
    gTechMgr->fStatus[0][kTechMountainRails] = kTechNotOwned;
    fMgr->ShowRange(engineer);
    EXPECT_EQ(fMgr->ClickText(kB, 0), "technology move");
    // A click on the engineer's own tile where nothing can be built (a depot beside it, the forts complete)
    // keeps it picked and says why.
    gMapMgr->fTiles[size_t(kB)].fFlags |= kTileDepot;
    // Fort level 3 is the top. Together with the depot on B it leaves the engineer nothing to
    // build on A.
    gMapMgr->GetProvince(gMapMgr->fTiles[size_t(kA)].fProvince)->fFortLevel = 3;
    fMgr->ShowRange(engineer);
    EXPECT_EQ(fMgr->ClickText(kA, 0), "nothing to build");
    // False because no order was given. The reason arrives as a hint and not as a message box, and
    // the engineer stays current.
    EXPECT_FALSE(fMgr->HandleMapClick(kA, 0));
    EXPECT_EQ(fMgr->CurrentUnit(), engineer);
    EXPECT_TRUE(fScreens.fBoxes.empty());
    EXPECT_EQ(fScreens.fHints, (std::vector<std::string>{"nothing to build"}));
    // Without a current civilian: a free civilian may be picked, a busy one shows its report.
    fMgr->SelectUnit(nullptr, false);
    EXPECT_EQ(fMgr->ClickText(kA, 0), "select");
    // The order is set directly on the unit, without a click; any running job is enough for the
    // bar to call it busy.
    engineer->SetOrder(kCivBuildRail, kA);
    EXPECT_EQ(fMgr->ClickText(kA, 0), "busy");
    // No civilian stands on C and none is selected, so there is nothing to say.
    EXPECT_EQ(fMgr->ClickText(kC, 0), "");
}

TEST_F(CivMgrTest, ShortOfMoneyShowsTheCost)
{
    Power(0).fTreasury = 10;
    fMgr->fCurrent = AddUnit(0, kA);
    EXPECT_FALSE(fMgr->HandleMapClick(kB, 0));
    ASSERT_EQ(fScreens.fBoxes.size(), 1u);
    EXPECT_EQ(fScreens.fBoxes[0], "You need $100.");
}

// A hundredth of the credit limit counts as money: 50 + 5000 / 100 = 100. With a treasury of -500
// the sum is -450, and the result stops at 0 instead of going negative.
TEST_F(CivMgrTest, CreditCountsAHundredth)
{
    Power(0).fTreasury = 50;
    Power(0).fCreditLimit = 5000;
    EXPECT_EQ(TCivMgr::MoneyAvailable(), 100);
    Power(0).fTreasury = -500;
    EXPECT_EQ(TCivMgr::MoneyAvailable(), 0);
}

TEST_F(CivMgrTest, FlatMapEdgesAndCapitals)
{
    const int edge = MakeTileIndex(0, 2);
    // The edge tile is given to power 0 so that ownership can't be the reason for the refusal; the
    // flat map's edge is.
    gMapMgr->fTiles[size_t(edge)].fOwner = 0;
    fMgr->fCurrent = AddUnit(2, kA);
    gMapMgr->fFlat = 1;
    EXPECT_EQ(fMgr->ClassifyClick(edge, 0), kClickImpossible);
    EXPECT_EQ(fMgr->GetClickCursor(MakeTileIndex(kMapColumns - 1, 2), 0), 1008);
    EXPECT_FALSE(fMgr->HandleMapClick(edge, 0));
    gMapMgr->fFlat = 0;

    // A nation's capital is closed to kind 2 but open to an engineer, so the same tile is asked
    // about twice with a different current unit.
    gMapMgr->fTiles[size_t(kB)].fFlags = kTileNationalCapital;
    EXPECT_FALSE(fMgr->CanMoveTo(kB));
    fMgr->fCurrent = AddUnit(kCivEngineer, kA);
    EXPECT_TRUE(fMgr->CanMoveTo(kB));
}

TEST_F(CivMgrTest, SelectionWithoutACurrentUnit)
{
    TCivUnit* idle = AddUnit(2, kA);
    TCivUnit* busy = AddUnit(2, kC);
    busy->SetOrder(kCivDevelop, kC);
    EXPECT_EQ(fMgr->ClassifyClick(kB, 0), kClickNothing);
    EXPECT_EQ(fMgr->ClassifyClick(kA, 0), kClickSelect);
    EXPECT_EQ(fMgr->ClassifyClick(kC, 0), kClickBusyUnit);
    EXPECT_EQ(fMgr->GetHoverCursor(kA, 0), 1017);
    EXPECT_EQ(fMgr->GetHoverCursor(kC, 0), 1011);
    gMapMgr->fTiles[size_t(kA)].fFlags = kTileSettlementDrawn;
    // With a settlement drawn on the tile, a click with part 0 no longer reaches the civilian,
    // while part 2 still does. Tests that pick a unit on such a tile have to pass 2.
    EXPECT_EQ(fMgr->ClassifyClick(kA, 0), kClickNothing);
    EXPECT_EQ(fMgr->ClassifyClick(kA, 2), kClickSelect);
    // Picking a unit returns false although it succeeds: the result says whether an order was
    // given, so the selection is checked through fCurrent.
    EXPECT_FALSE(fMgr->HandleMapClick(kA, 2));
    EXPECT_EQ(fMgr->fCurrent, idle);
    EXPECT_EQ(fScreens.fSounds.back(), kSoundSelect);
}

// Runs a railway from the click to its cancellation. The click moves the engineer to B, charges
// 400 for B's terrain and marks the rail on the tiles; cancelling has to undo each of these, with
// the refund again worked out from B and not from A, which would give 100.
TEST_F(CivMgrTest, CancellingARailwayRefundsTheFarEndAndRemovesTheRail)
{
    TCivUnit* unit = AddUnit(kCivEngineer, kA);
    fMgr->fCurrent = unit;
    ASSERT_TRUE(fMgr->HandleMapClick(kB, 0));
    EXPECT_NE(gMapMgr->fTiles[size_t(kA)].fRailsBuilding, 0);
    EXPECT_EQ(Power(0).fTreasury, 50000 - 400);
    fScreens.fReportOkay = false;
    // With no current unit the next click on B is read as a click on the busy engineer and opens
    // its report, instead of being taken as an order.
    fMgr->fCurrent = nullptr;
    EXPECT_EQ(fMgr->ClassifyClick(kB, 0), kClickBusyUnit);
    EXPECT_FALSE(fMgr->HandleMapClick(kB, 0));
    EXPECT_EQ(Power(0).fTreasury, 50000);
    EXPECT_EQ(gMapMgr->fTiles[size_t(kA)].fRailsBuilding, 0);
    EXPECT_EQ(gMapMgr->fTiles[size_t(kB)].fRailsBuilding, 0);
    EXPECT_EQ(unit->fOrder, kCivIdle);
    EXPECT_EQ(unit->fLocation, kA);
    EXPECT_EQ(fMgr->fCurrent, unit);
}

// A target of 0 doesn't send the unit to tile 0; it stays on B. The refund is still paid.
TEST_F(CivMgrTest, ACancelledJobTargetingTileZeroStays)
{
    TCivUnit* unit = AddUnit(0, kB);
    unit->SetOrder(kCivDevelop, 0);
    fScreens.fReportOkay = false;
    fMgr->ReviewJob(unit);
    EXPECT_EQ(unit->fLocation, kB);
    // SetOrder takes no money, so the refund of 100 for a slot at level 0 comes on top of the
    // untouched 50000.
    EXPECT_EQ(Power(0).fTreasury, 50000 + 100);
}

// Sets six jobs going at once and lets the power's turns finish them. Orders are given directly,
// so whatever a click would have prepared on the map has to be prepared here.
TEST_F(CivMgrTest, JobsCompleteWhenTheirTurnsRunOut)
{
    TMapMgr& map = *gMapMgr;
    map.fTiles[size_t(kB)].fResource[0] = kCoal;
    // tile is where the unit works, and target is where it came from, which for a railway is also
    // the other end of the line.
    struct Job {
        int kind, order, tile, target;
    };
    const std::vector<Job> jobs = {
        {kCivEngineer, kCivBuildRail, kB, kA},  {kCivEngineer, kCivBuildDepot, kC, kC},
        {kCivProspector, kCivProspect, kB, kA}, {kCivMiner, kCivDevelop, kA, kA},
        {kCivEngineer, kCivBuildFort, kA, kA},  {kCivLandBuyer, kCivBuyLand, kM, kA}};
    std::vector<TCivUnit*> units;
    for (const Job& j : jobs) {
        TCivUnit* u = AddUnit(j.kind, j.tile);
        u->SetOrder(j.order, j.target);
        // SetOrder changes the unit alone. The rail under construction has to be entered on the
        // map separately for the finished job to turn it into a real one.
        if (j.order == kCivBuildRail) map.AddRailUnderConstruction(kA, kB);
        units.push_back(u);
    }
    const size_t towns = Power(0).fTowns.size();
    // Four turns because the fort, the longest job here, takes four; railway, prospecting and
    // purchase take one, depot and development three.
    for (int turn = 0; turn < 4; ++turn) Power(0).TickCivilians();
    // A finished railway is stored on both tiles in opposite directions: east from A, west from B.
    EXPECT_TRUE(map.fTiles[size_t(kA)].fRails & DirectionBit(kDirEast));
    EXPECT_TRUE(map.fTiles[size_t(kB)].fRails & DirectionBit(kDirWest));
    EXPECT_EQ(map.fTiles[size_t(kA)].fRailsBuilding, 0);
    EXPECT_EQ(units[0]->fPendingSound, kSoundRail);
    EXPECT_TRUE(map.fTiles[size_t(kC)].fFlags & kTileDepot);
    EXPECT_EQ(Power(0).fTowns.size(), towns + 1);
    // One bit per power, and bit 0 is power 0.
    EXPECT_TRUE(map.fTiles[size_t(kB)].fProspected & 1);
    EXPECT_EQ(units[2]->fPendingSound, kSoundMineralFound);
    EXPECT_EQ(map.GetResourceLevel(kA, true), 1 + 0);
    EXPECT_EQ(map.fProvinces[0].fFortLevel, 1);
    // The field holds the buyer's number, so 0 here means that power 0 owns the land, not that
    // nobody does.
    EXPECT_EQ(map.fTiles[size_t(kM)].fLandBuyer, 0);
    for (TCivUnit* u : units) EXPECT_EQ(u->fOrder, kCivIdle);
}

// A person's prospector back for orders says what it found on its tile: the minerals, or none.
TEST_F(CivMgrTest, AProspectorBackForOrdersReportsWhatItFound)
{
    // The 21 empty entries push the three report texts to indexes 21, 22 and 23, where the manager
    // looks for them.
    gSimMgr->fStringLists[kListCivClickTexts] = std::vector<std::string>(21, "");
    gSimMgr->fStringLists[kListCivClickTexts].insert(gSimMgr->fStringLists[kListCivClickTexts].end(),
                                                     {"found [1] in [2]", "nothing in [2]", "[1] and [2]"});
    gSimMgr->fStringLists[10008] = {"Miner", "Prospector"};
    gSimMgr->fStringLists[10001] = {"Cotton", "Wool", "Timber", "Coal", "Iron"};
    gSimMgr->fStringLists[10011] = {"cotton", "wool", "timber", "coal", "iron"};
    Power(0).fHuman = true;
    struct Case {
        int8_t first, second;
        int sound;
        std::string message;
    };
    // Coal and iron count as minerals and cotton doesn't, so a tile with cotton alone is reported
    // as "nothing" and gets the ordinary prospecting sound.
    const Case cases[] = {
        {kCoal, kIron, kSoundMineralFound, "3:found coal and iron in "},
        {kCoal, -1, kSoundMineralFound, "3:found coal in "},
        {kCotton, -1, kSoundProspect, "3:nothing in "},
    };
    for (const Case& c : cases) {
        TileRec& t = gMapMgr->fTiles[size_t(kB)];
        t.fResource[0] = c.first;
        t.fResource[1] = c.second;
        // The tile is reused, so the mark from the previous case has to go before the next search.
        t.fProspected = 0;
        TCivUnit* prospector = AddUnit(kCivProspector, kB);
        prospector->SetOrder(kCivProspect, kA);
        Power(0).TickCivilians();
        EXPECT_EQ(prospector->fPendingSound, c.sound);
        fScreens.fMessages.clear();
        fScreens.fSounds.clear();
        // Selecting the unit is what plays its pending sound and shows the report. Both lists were
        // cleared just before, so they hold this call's entries alone.
        EXPECT_EQ(fMgr->SelectNextIdleUnit(&Power(0)), prospector);
        EXPECT_EQ(fScreens.fSounds, std::vector<int>{c.sound});
        ASSERT_EQ(fScreens.fMessages.size(), 1u);
        // Compares the beginning only, because the place name after "in " comes from the game's
        // map.
        EXPECT_EQ(fScreens.fMessages[0].substr(0, c.message.size()), c.message);
        // Told once.
        fScreens.fMessages.clear();
        fMgr->SelectNextIdleUnit(&Power(0));
        EXPECT_TRUE(fScreens.fMessages.empty());
        // Leaves the next case's prospector as the one idle unit that SelectNextIdleUnit can
        // return.
        prospector->Disband();
    }
}

// Two buyers want M and both powers stand at 50 with the nation, so chance decides. The test
// predicts the winner with a second generator given the same seed, and repeats this for seeds 1 to
// 7.
TEST_F(CivMgrTest, RivalLandBuyersWithEqualRelationsDrawLots)
{
    for (int seed = 1; seed < 8; ++seed) {
        gDiplomacyMgr->fRelation[0][7] = gDiplomacyMgr->fRelation[7][0] = 50;
        gDiplomacyMgr->fRelation[1][7] = gDiplomacyMgr->fRelation[7][1] = 50;
        // From an empty treasury the loser's refund shows as exactly 10000, and the winner's stays
        // at 0.
        Power(0).fTreasury = Power(1).fTreasury = 0;
        TCivUnit* mine = AddUnit(kCivLandBuyer, kM, 0);
        TCivUnit* theirs = AddUnit(kCivLandBuyer, kM, 1);
        mine->SetOrder(kCivBuyLand, kA);
        theirs->SetOrder(kCivBuyLand, MakeTileIndex(20, 4));
        // The list holds plain pointers, so the events are freed before it is cleared. It has to
        // start empty in each round because the number of events is checked below.
        for (TTurnStartEvent* e : Power(0).fTurnStartEvents) e->Free();
        Power(0).fTurnStartEvents.clear();
        // The lots come from the game's run-time generator, one draw for the tie.
        RunTimeRandom expected;
        expected.Seed(uint32_t(seed));
        // An odd draw gives the land to power 1, an even one to power 0.
        const bool theyWin = expected.Next() & 1;
        SetRunTimeRandState(uint32_t(seed));
        fMgr->SettleLandSales();
        // Equal states prove that exactly one number was drawn. A further draw would shift what
        // the rest of the game gets from this generator.
        EXPECT_EQ(GetRunTimeRandState(), expected.GetState());
        TCivUnit* loser = theyWin ? mine : theirs;
        TCivUnit* winner = theyWin ? theirs : mine;
        EXPECT_EQ(loser->fOrder, kCivIdle);
        EXPECT_EQ(loser->fTarget, -1);
        EXPECT_EQ(winner->fOrder, kCivBuyLand);
        EXPECT_EQ(Power(loser->fOwner).fTreasury, 10000);
        EXPECT_EQ(Power(winner->fOwner).fTreasury, 0);
        // The person's power hears of the land it lost.
        ASSERT_EQ(Power(0).fTurnStartEvents.size(), theyWin ? 1u : 0u);
        if (theyWin) {
            auto* sale = dynamic_cast<TLandSaleEvent*>(Power(0).fTurnStartEvents[0]);
            ASSERT_NE(sale, nullptr);
            EXPECT_EQ(sale->fTile, kM);
            EXPECT_EQ(sale->fBuyer, 1);
        }
        // Without this the next round would find older buyers still standing on M.
        mine->Disband();
        theirs->Disband();
    }
}

// The higher relation value wins, 90 against 40, and the loser is sent back to idle with no need
// for lots.
TEST_F(CivMgrTest, TheBetterRelationWinsTheLand)
{
    gDiplomacyMgr->fRelation[0][7] = gDiplomacyMgr->fRelation[7][0] = 40;
    gDiplomacyMgr->fRelation[1][7] = gDiplomacyMgr->fRelation[7][1] = 90;
    TCivUnit* mine = AddUnit(kCivLandBuyer, kM, 0);
    TCivUnit* theirs = AddUnit(kCivLandBuyer, kM, 1);
    mine->SetOrder(kCivBuyLand, kA);
    theirs->SetOrder(kCivBuyLand, kA);
    fMgr->SettleLandSales();
    EXPECT_EQ(mine->fOrder, kCivIdle);
    EXPECT_EQ(theirs->fOrder, kCivBuyLand);
}

TEST_F(CivMgrTest, IdleUnitsTogglesAndDisbanding)
{
    TCivUnit* a = AddUnit(0, kA);
    TCivUnit* b = AddUnit(7, kB);
    a->SetOrder(kCivLater, 5);
    b->fPendingSound = 9005;
    // The unit put off with kCivLater is passed over, so the search comes to the buyer. Its
    // pending sound is played and then set to -1, which keeps it from sounding again.
    EXPECT_EQ(fMgr->SelectNextIdleUnit(&Power(0)), b);
    EXPECT_EQ(b->fPendingSound, -1);
    EXPECT_EQ(fScreens.fSounds.back(), 9005);
    fMgr->ClearLaterOrders(&Power(0));
    EXPECT_EQ(a->fOrder, kCivIdle);
    EXPECT_EQ(a->fTarget, -1);
    a->SetOrder(kCivDoneForTurn, 0);
    fMgr->WakeAllUnits(&Power(0));
    EXPECT_EQ(a->fOrder, kCivIdle);

    const size_t before = Power(0).fCivilians.size();
    fMgr->fCurrent = b;
    fScreens.fYes = false;
    fMgr->DisbandCurrentUnit();
    EXPECT_EQ(Power(0).fCivilians.size(), before);
    fScreens.fYes = true;
    // The news manager is a local object, so the global points to it just for the disbanding and
    // is reset before the object goes out of scope.
    TNewsMgr news;
    gNewsMgr = &news;
    fMgr->DisbandCurrentUnit();
    gNewsMgr = nullptr;
    EXPECT_EQ(Power(0).fCivilians.size(), before - 1);
    EXPECT_EQ(fMgr->fCurrent, nullptr);
    EXPECT_EQ(fScreens.fMessages.back(), "4:Send the buyer home?");
    // The land buyer sent home is the newspaper's story 0 on its power's page.
    EXPECT_EQ(news.fEvents, (std::vector<NewsEventRec>{{kNewsStoryEvent, gSimMgr->GetCurrentPower(), 0, 0}}));
    // A disbanded unit that was current is forgotten.
    fMgr->fCurrent = a;
    a->Disband();
    // The unit was disbanded directly, not through the manager, yet the manager must not keep a
    // pointer to it. With no current unit, a click on B finds nothing.
    EXPECT_EQ(fMgr->CurrentUnit(), nullptr);
    EXPECT_EQ(fMgr->ClassifyClick(kB, 0), kClickNothing);
}

// In the shading 0 means the unit can work the tile and 1 that it can't. ShowRange writes it for
// one unit at a time, so it is called again for each unit and after each change of technology.
TEST_F(CivMgrTest, RangesShadeWhatTheKindCannotWork)
{
    TCivUnit* engineer = AddUnit(kCivEngineer, kA);
    fMgr->ShowRange(engineer);
    EXPECT_TRUE(gMapMgr->fMaskActive);
    EXPECT_EQ(gMapMgr->fTiles[size_t(kA)].fHighlight, 0);
    EXPECT_EQ(gMapMgr->fTiles[size_t(kB)].fHighlight, 1); // rails reach the mountains with technology 23
    EXPECT_EQ(gMapMgr->fTiles[size_t(kC)].fHighlight, 1);
    gTechMgr->fStatus[0][kTechMountainRails] = kTechOwned;
    fMgr->ShowRange(engineer);
    EXPECT_EQ(gMapMgr->fTiles[size_t(kB)].fHighlight, 0);
    // An engineer standing on terrain it cannot lay rails on can do nothing.
    TCivUnit* stranded = AddUnit(kCivEngineer, kB);
    gTechMgr->fStatus[0][kTechMountainRails] = kTechNotOwned;
    fMgr->ShowRange(stranded);
    for (int t : {kA, kB, kC}) EXPECT_EQ(gMapMgr->fTiles[size_t(t)].fHighlight, 1) << t;
    // A developer may buy a gem field it has prospected on developable land of a nation with its embassy.
    gMapMgr->fTiles[size_t(kM)].fTerrainClass = 8;
    gMapMgr->fTiles[size_t(kM)].fProspected = 1;
    TCivUnit* buyer = AddUnit(kCivLandBuyer, kA);
    fMgr->ShowRange(buyer);
    EXPECT_EQ(gMapMgr->fTiles[size_t(kM)].fHighlight, 0);
    EXPECT_EQ(gMapMgr->fTiles[size_t(kA)].fHighlight, 1);
    // Without a unit the mask is switched off and the shading left by the buyer is taken away, as
    // A shows by going from 1 back to 0.
    fMgr->ShowRange(nullptr);
    EXPECT_FALSE(gMapMgr->fMaskActive);
    EXPECT_EQ(gMapMgr->fTiles[size_t(kA)].fHighlight, 0);
}

// The order inside the phase matters: sales are settled first, so one buyer is left when the
// one-turn purchases complete. Relations of 200 against 10 give M to power 1.
TEST_F(CivMgrTest, TheCivilianPhaseSettlesSalesThenCompletesTheWinnersPurchase)
{
    gDiplomacyMgr->fRelation[0][7] = gDiplomacyMgr->fRelation[7][0] = 10;
    gDiplomacyMgr->fRelation[1][7] = gDiplomacyMgr->fRelation[7][1] = 200;
    Power(0).fTreasury = 0;
    TCivUnit* mine = AddUnit(kCivLandBuyer, kM, 0);
    TCivUnit* theirs = AddUnit(kCivLandBuyer, kM, 1);
    mine->SetOrder(kCivBuyLand, kA);
    theirs->SetOrder(kCivBuyLand, kA);
    gSimMgr->DoCiviliansPhase();
    EXPECT_EQ(gMapMgr->fTiles[size_t(kM)].fLandBuyer, 1);
    EXPECT_EQ(mine->fOrder, kCivIdle);
    // A lower bound, since the refund of 10000 is the point here and not the exact treasury after
    // the whole phase.
    EXPECT_GE(Power(0).fTreasury, 10000);
}

// Cancels one job of each priced sort from an empty treasury, so that what is left is the refund
// itself.
TEST_F(CivMgrTest, CancelledJobsRefundWhatTheyCost)
{
    gMapMgr->fProvinces[0].fFortLevel = 1;
    gMapMgr->fTiles[size_t(kB)].fResourceLevels = 0x21; // first slot 1, second slot 2
    struct Refund {
        int kind, order, tile, refund;
    };
    // Refunds are worked out from the map as it stands. A fort gives 7500 in a province at fort
    // level 1, against a price of 5000 at level 0. With levels 0x21, kCivMiner is repaid for the
    // second slot at level 2, 5000, and kind 2 for the first at level 1, 1000. Prospecting is free
    // and gives nothing back.
    const Refund cases[] = {{kCivEngineer, kCivBuildDepot, kB, 2000},
                            {kCivEngineer, kCivBuildPort, kB, 3000},
                            {kCivEngineer, kCivBuildFort, kB, 7500},
                            {kCivMiner, kCivDevelop, kB, 5000},
                            {2, kCivDevelop, kB, 1000},
                            {kCivLandBuyer, kCivBuyLand, kM, 10000},
                            {kCivProspector, kCivProspect, kB, 0}};
    fScreens.fReportOkay = false;
    for (const Refund& c : cases) {
        SCOPED_TRACE(c.order);
        Power(0).fTreasury = 0;
        TCivUnit* unit = AddUnit(c.kind, c.tile);
        unit->SetOrder(c.order, kA);
        fMgr->ReviewJob(unit);
        EXPECT_EQ(Power(0).fTreasury, c.refund);
        EXPECT_EQ(unit->fOrder, kCivIdle);
        EXPECT_EQ(unit->fLocation, kA); // back where the job was ordered from
        unit->Disband();
    }
    // Closed with 'okay' the job goes on.
    fScreens.fReportOkay = true;
    TCivUnit* unit = AddUnit(kCivMiner, kB);
    unit->SetOrder(kCivDevelop, kA);
    fMgr->ReviewJob(unit);
    EXPECT_EQ(unit->fOrder, kCivDevelop);
}

// Completes jobs with fNetworkRole at 1 and records which tiles and provinces are sent, in order.
TEST_F(CivMgrTest, ANetworkGameSendsTheChangedRecords)
{
    // The hooks below are lambdas without captures, so the lists they fill have to be static. They
    // outlive the test body and are therefore cleared first.
    static std::vector<int> sTiles, sProvinces;
    sTiles.clear();
    sProvinces.clear();
    gSendTileRecord = [](int tile) { sTiles.push_back(tile); };
    // The game's own province hook is kept and put back at the end, so later tests don't send into
    // these lists.
    auto savedProvince = gSendProvinceRecord;
    gSendProvinceRecord = [](int province) { sProvinces.push_back(province); };
    gSimMgr->fNetworkRole = 1;
    TCivUnit* unit = AddUnit(kCivEngineer, kB);
    unit->SetOrder(kCivBuildRail, kA);
    fMgr->CompleteJob(unit);
    // The tile the engineer came from is sent before the one it stands on; both changed, since
    // each holds its half of the rail.
    EXPECT_EQ(sTiles, (std::vector<int>{kA, kB}));
    sTiles.clear();
    unit->SetOrder(kCivBuildFort, kB);
    fMgr->CompleteJob(unit);
    // A fort belongs to the province, so the province record is sent. The tile that goes with it
    // is A, though the engineer stands on B.
    EXPECT_EQ(sProvinces, (std::vector<int>{0}));
    EXPECT_EQ(sTiles, (std::vector<int>{kA})); // the province's capital
    gSimMgr->fNetworkRole = 0;
    gSendTileRecord = nullptr;
    gSendProvinceRecord = savedProvince;
}

TEST_F(CivMgrTest, TheRosterSelectsOrReviews)
{
    // Adds a map picture and remembers the unit whose information was shown, which the plain fake
    // leaves out.
    struct TMapScreens : TFakeScreens {
        bool HasMapPicture() override { return true; }
        TCivUnit* fShown = nullptr;
        void ShowUnitInfo(TCivUnit* unit) override { fShown = unit; }
    } screens;
    InstallCivScreenHooks(&screens);
    TCivUnit* idle = AddUnit(kCivMiner, kA);
    TCivUnit* busy = AddUnit(kCivMiner, kC);
    busy->SetOrder(kCivDevelop, kC);
    EXPECT_TRUE(fMgr->SelectUnitOnTile(kA, 2));
    EXPECT_EQ(fMgr->fCurrent, idle);
    EXPECT_EQ(screens.fShown, idle);
    EXPECT_EQ(screens.fSounds.back(), kSoundSelect);
    // A busy unit also counts as found. Its report closes with 'okay' by default, so the job isn't
    // cancelled; B has no civilian and gives false.
    EXPECT_TRUE(fMgr->SelectUnitOnTile(kC, 2));
    EXPECT_FALSE(fMgr->SelectUnitOnTile(kB, 2));
    // The local screens end with this function, while TearDown still frees the manager, so the
    // fixture's own are put back first.
    InstallCivScreenHooks(&fScreens);
}

// Writes the number of units as a 16-bit value and then each unit in turn, the layout that the
// loading tests read back.
std::vector<uint8_t> WriteCivilians(const std::vector<TCivUnit*>& units)
{
    std::vector<uint8_t> block;
    THandleStream s;
    s.Init(&block, 64);
    s.WriteShort(int16_t(units.size()));
    for (const TCivUnit* u : units) u->Write(s);
    // Cuts the block to the bytes really written, so that two results can be compared whole.
    block.resize(size_t(s.GetPosition()));
    return block;
}

// Writes units in different states, reads them into new objects and writes those again. A field
// lost or changed on the way would make the two blocks differ if it is saved at all.
TEST_F(CivMgrTest, CiviliansSaveAndLoadToTheSameBytes)
{
    fMgr->fCurrent = AddUnit(kCivEngineer, kA);
    ASSERT_TRUE(fMgr->HandleMapClick(kB, 0));
    TCivUnit* farmer = AddUnit(kCivMiner, kC);
    farmer->SetOrder(kCivDevelop, kC);
    farmer->fPendingSound = 9005;
    AddUnit(kCivLandBuyer, kM)->SetOrder(kCivBuyLand, kA);

    const std::vector<uint8_t> first = WriteCivilians(Power(0).fCivilians);
    // The stream takes a pointer to a block it may change, so it reads from a copy and the first
    // result stays intact for the comparison.
    std::vector<uint8_t> copy = first;
    THandleStream r;
    r.Init(&copy, 64);
    const int n = r.ReadShort();
    std::vector<TCivUnit*> loaded;
    for (int i = 0; i < n; ++i) {
        auto* u = new TCivUnit;
        u->Read(r);
        loaded.push_back(u);
    }
    EXPECT_FALSE(r.Failed());
    EXPECT_EQ(WriteCivilians(loaded), first);
    // These units were read from the stream and never went through Init with a power, so they are
    // freed directly.
    for (TCivUnit* u : loaded) u->Free();

    // The manager itself keeps nothing in the saved game.
    std::vector<uint8_t> block;
    THandleStream s;
    s.Init(&block, 64);
    fMgr->Write(s);
    EXPECT_EQ(s.GetPosition(), 0);
}

TEST_F(CivMgrTest, ALoadedUnitOffTheMapIsRefused)
{
    TCivUnit unit;
    unit.fLocation = kA;
    std::vector<uint8_t> block = WriteCivilians({&unit});
    // The first 2 skips the count of units, the second the two bytes before the location. Both
    // location bytes become 0x7F, giving 32639, and Read has to mark the stream as failed instead
    // of accepting the tile.
    block[2 + 2] = 0x7F; // the location's high byte: far beyond the map
    block[2 + 3] = 0x7F;
    THandleStream r;
    r.Init(&block, 64);
    r.ReadShort();
    TCivUnit back;
    back.Read(r);
    EXPECT_TRUE(r.Failed());
}

} // namespace
