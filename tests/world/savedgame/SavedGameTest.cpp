// Saved-game tests: the header, round trips at the start and after turns of play, refusals of
// foreign, old and damaged files, the running game kept when a load fails, and saves that stop
// part-way.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "framework/UViewMgr.h"
#include "oslayer/Archive.h"
#include "oslayer/Fs.h"
#include "platform/McAppStream.h"
#include "tests/support/GameFixture.h"
#include "tests/world/savedgame/SavedGameRoundTrip.h"
#include "world/countries/TTurnStartEvent.h"
#include "world/units/TCivUnit.h"

using gametest::TGame;

namespace {

using savedtest::ExpectRoundTrip;

// One season of the parts of the turn that exist: industry, diplomacy, trade with the minor
// nations, upkeep and lenders, notices and turn-start events. The turn engine's phase machine runs
// these in its own order once it exists.
void PlayTurn()
{
    for (TGreatPower* p : gGreatPowers)
        if (p && p->fCity) {
            p->GrantNoticeRewards();
            p->RunIndustryTurn();
            p->ComputeMerchantCapacity();
        }
    gDiplomacyMgr->ResolveDiplomacyPhase();
    for (TGreatPower* p : gGreatPowers)
        if (p) p->StartTradeRound();
    for (TMinor* m : gMinors)
        if (m) m->PrepareTradeTurn();
    for (TGreatPower* p : gGreatPowers)
        if (p) p->PlaceTradeOrders();
    for (TMinor* m : gMinors)
        if (m) m->PlanTrade();
    for (TGreatPower* p : gGreatPowers)
        if (p) {
            p->ClearCommodityOffers();
            p->PayUpkeep();
            p->PayMoneyLenders();
            p->ShowPendingNotices();
            p->MarkNoticesShown();
            p->ShowTurnStartEvents();
            p->ClearNotices();
        }
    ++gSimMgr->fTurn;
}

std::string TempPath(const std::string& name)
{
    const auto dir = std::filesystem::temp_directory_path() / ("tv_savedgame_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// The bytes a piece of the saved form takes on a file stream.
template <class Write> size_t PartSize(Write write)
{
    os::MemoryArchiveFile file;
    os::Archive archive(file, os::Archive::Mode::kStore);
    TArchiveHolder holder(&archive);
    TFileStream s;
    s.SetArchive(&holder);
    write(s);
    archive.Close();
    return file.Bytes().size();
}

int32_t TotalTreasury()
{
    int32_t sum = 0;
    for (const TCountry* c : gCountries) sum += c ? c->fTreasury : 0;
    return sum;
}

} // namespace

TEST(SavedGame, HeaderBeginsOvlkWithVersionTitleAndPreview)
{
    TGame game;
    gSaveTitle.fill('T'); // 32 characters: no terminator in the field
    gSimMgr->fTurn = 9;
    gSimMgr->fDifficulty = 3;
    const std::vector<uint8_t> bytes = MakeSavedGameBytes();
    ASSERT_GT(bytes.size(), size_t(kSavedGameHeaderSize));
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "OVLK");
    SavedGameHeaderRec header;
    ASSERT_TRUE(UnpackSavedGameHeader(bytes.data(), bytes.size(), header));
    EXPECT_EQ(header.fVersion, kSavedGameVersion);
    EXPECT_EQ(std::string(header.fTitle.data(), 32), std::string(32, 'T'));
    EXPECT_EQ(header.fYearIndex, 2);
    EXPECT_EQ(header.fDifficulty, 3);
    EXPECT_EQ(header.fCurrentPower, 0);
    EXPECT_EQ(header.fPreview[size_t(MakeTileIndex(20, 2))], 0); // country 0's row
    EXPECT_EQ(header.fPreview[size_t(MakeTileIndex(21, 4))], 1);
    EXPECT_EQ(header.fPreview[0], 0xFF); // unowned
    std::string name;
    TCountry::GetDisplayName(gCountries[0], name);
    EXPECT_EQ(std::string(header.fCountryName.data(), std::min<size_t>(name.size(), 32)), name.substr(0, 32));
    gSaveTitle.fill(0);
}

TEST(SavedGame, RoundTripGivesTheSameBytesAtTheStart)
{
    TGame game;
    ExpectRoundTrip("start");
    // The loaded game is a different set of objects holding the same game.
    ASSERT_NE(gGreatPowers[0], nullptr);
    EXPECT_EQ(gGreatPowers[0]->fID, 0);
    EXPECT_EQ(gMinors[15]->fID, 22);
    EXPECT_EQ(gMinors[15]->fMaxGoodPrice, 1850);
}

TEST(SavedGame, TheGameSavesAsItsOwnBytesAndNotAsOthers)
{
    TGame game;
    const std::vector<uint8_t> saved = MakeSavedGameBytes();
    EXPECT_TRUE(GameSavesAs(saved));
    // Saving into a block that held something else, longer, gives the same bytes.
    std::vector<uint8_t> reused(saved.size() + 1000, 0xAB);
    MakeSavedGameBytes(reused);
    EXPECT_EQ(reused, saved);
    std::vector<uint8_t> cut(saved.begin(), saved.end() - 1);
    EXPECT_FALSE(GameSavesAs(cut));
    std::vector<uint8_t> longer = saved;
    longer.push_back(0);
    EXPECT_FALSE(GameSavesAs(longer));
    gGreatPowers[3]->fTreasury += 1;
    EXPECT_FALSE(GameSavesAs(saved));
    EXPECT_TRUE(GameSavesAs(MakeSavedGameBytes()));
    // The game is read from a block it does not own, and the block is left as it was.
    const std::vector<uint8_t> changed = MakeSavedGameBytes();
    ASSERT_EQ(LoadGameFromBytes(saved), LoadResult::kLoaded);
    EXPECT_TRUE(GameSavesAs(saved));
    EXPECT_FALSE(GameSavesAs(changed));
}

TEST(SavedGame, RoundTripGivesTheSameBytesAfterTurnsOfPlay)
{
    TGame game;
    // A gold mine on land power 1 bought from nation 16 pays it every round, so money moves.
    TileRec& gold = gMapMgr->fTiles[size_t(MakeTileIndex(21, 2 + 2 * 16))];
    gold.fResource[0] = 22;
    gold.fResourceLevels = 0x10;
    gold.fLandBuyer = 1;
    gDiplomacyMgr->fRelation[16][1] = 200;
    for (int c = 0; c < 17; ++c) gTradeMgr->SetPrice(c, 100 + 40 * c);
    const int32_t treasury = TotalTreasury();
    const std::vector<uint8_t> start = MakeSavedGameBytes();
    for (int turn = 0; turn < 100; ++turn) PlayTurn();
    EXPECT_EQ(gSimMgr->fTurn, 100);
    EXPECT_NE(TotalTreasury(), treasury); // the turns did move the game on
    EXPECT_FALSE(MakeSavedGameBytes() == start);
    ExpectRoundTrip("after 100 turns");
    // And the loaded game plays on and still round-trips.
    for (int turn = 0; turn < 4; ++turn) PlayTurn();
    ExpectRoundTrip("after 4 more turns");
}

TEST(SavedGame, LandSaleEventsKeepTheirFields)
{
    TGame game;
    auto* sale = new TLandSaleEvent;
    sale->Init(MakeTileIndex(21, 2 + 2 * 9), 3);
    game.Power(0).QueueTurnStartEvent(sale);
    game.Power(0).QueueTurnStartEvent(new TTurnStartEvent);
    ExpectRoundTrip("events");
    ASSERT_EQ(gGreatPowers[0]->fTurnStartEvents.size(), 2u);
    const TTurnStartEvent* first = gGreatPowers[0]->fTurnStartEvents[0];
    ASSERT_TRUE(first->IsKindOf(&TLandSaleEvent::kRuntimeClass));
    const auto* restored = static_cast<const TLandSaleEvent*>(first);
    EXPECT_EQ(restored->fTile, MakeTileIndex(21, 20));
    EXPECT_EQ(restored->fBuyer, 3);
    EXPECT_EQ(restored->fKind, kTurnStartEventLandSale);
    EXPECT_FALSE(gGreatPowers[0]->fTurnStartEvents[1]->IsKindOf(&TLandSaleEvent::kRuntimeClass));
}

// The file decides which countries are read: a game saved after a great power left loads into a game
// of seven powers and into no game at all (the start menu), and a game of seven loads where one has
// gone; each loads to the same bytes.
TEST(SavedGame, TheCountriesComeFromTheFileNotFromTheRunningGame)
{
    std::vector<uint8_t> seven;
    std::vector<uint8_t> six;
    {
        TGame game;
        seven = MakeSavedGameBytes();
        gSimMgr->EliminateGreatPower(4);
        six = MakeSavedGameBytes();
    }
    auto expectPowers = [](int count, const char* when) {
        EXPECT_EQ(gSimMgr->GetGreatPowerCount(), count) << when;
        EXPECT_EQ(gGreatPowers[4] != nullptr, count == 7) << when;
        EXPECT_EQ(gCountries[4] != nullptr, count == 7) << when;
        for (int c : {0, 3, 5, 6, 7, 22}) EXPECT_NE(gCountries[c], nullptr) << when << ", country " << c;
    };
    {
        TGame game; // seven powers running
        ASSERT_EQ(LoadGameFromBytes(six), LoadResult::kLoaded);
        expectPowers(6, "six into seven");
        EXPECT_FALSE(gSimMgr->IsCountryActive(4));
        EXPECT_TRUE(MakeSavedGameBytes() == six);
        ASSERT_EQ(LoadGameFromBytes(seven), LoadResult::kLoaded);
        expectPowers(7, "seven into six");
        EXPECT_TRUE(MakeSavedGameBytes() == seven);
    }
    {
        TGame game;
        // The start menu: a game state and no countries.
        for (TCountry*& c : gCountries) {
            if (c) c->Free();
            c = nullptr;
        }
        for (auto*& p : gGreatPowers) p = nullptr;
        for (auto*& m : gMinors) m = nullptr;
        ASSERT_EQ(LoadGameFromBytes(six), LoadResult::kLoaded);
        expectPowers(6, "six from the start menu");
        EXPECT_TRUE(MakeSavedGameBytes() == six);
        EXPECT_TRUE(game.fPrompts.fMessages.empty());
    }
}

TEST(SavedGame, RefusalsLeaveTheGameAndShowTheirMessage)
{
    struct Case {
        const char* name;
        uint32_t tag;
        int32_t version;
        int16_t networkRole;
        int32_t fileGameId;
        LoadResult expected;
        const char* message;
    };
    const Case cases[] = {
        {"foreign tag", os::MakeFourCC("KLVX"), kSavedGameVersion, 0, 0, LoadResult::kRefusedTag, "not ours"},
        {"byte-swapped tag", os::MakeFourCC("OVLK"), kSavedGameVersion, 0, 0, LoadResult::kRefusedTag,
         "not ours"},
        {"version 34", kSavedGameTag, 34, 0, 0, LoadResult::kRefusedVersion, "too old"},
        {"version 0", kSavedGameTag, 0, 0, 0, LoadResult::kRefusedVersion, "too old"},
        // A newer version's game is told as such, not as too old.
        {"newer than this program", kSavedGameTag, kSavedGameVersion + 1, 0, 0, LoadResult::kRefusedNewer,
         "newer"},
        {"far newer", kSavedGameTag, 0x7FFFFFFF, 0, 0, LoadResult::kRefusedNewer, "newer"},
        {"a negative version", kSavedGameTag, -1, 0, 0, LoadResult::kRefusedVersion, "too old"},
        {"another network game", kSavedGameTag, kSavedGameVersion, 2, 77, LoadResult::kRefusedGame,
         "not ours"},
        {"this network game", kSavedGameTag, kSavedGameVersion, 2, 5, LoadResult::kLoaded, nullptr},
        {"single game ignores the identifier", kSavedGameTag, kSavedGameVersion, 0, 77, LoadResult::kLoaded,
         nullptr},
    };
    for (const Case& c : cases) {
        TGame game;
        gMultiplayerGameId = 5;
        std::vector<uint8_t> bytes = MakeSavedGameBytes();
        os::StoreU32LE(bytes.data(), c.tag);
        os::StoreU32LE(bytes.data() + 4, uint32_t(c.version));
        os::StoreU32LE(bytes.data() + 8, uint32_t(c.fileGameId));
        gSimMgr->fNetworkRole = c.networkRole;
        gSimMgr->fTurn = 17; // differs from the file: a refused load must not change it
        TSimMgr* sim = gSimMgr;
        TGreatPower* power = gGreatPowers[0];
        EXPECT_EQ(LoadGameFromBytes(bytes), c.expected) << c.name;
        EXPECT_EQ(gReadVersion, -1) << c.name;
        if (c.message) {
            EXPECT_EQ(gSimMgr, sim) << c.name;
            EXPECT_EQ(gGreatPowers[0], power) << c.name;
            EXPECT_EQ(gSimMgr->fTurn, 17) << c.name;
            ASSERT_FALSE(game.fPrompts.fMessages.empty()) << c.name;
            EXPECT_EQ(game.fPrompts.fMessages.back(), c.message) << c.name;
        } else {
            EXPECT_EQ(gSimMgr->fTurn, 0) << c.name;
            EXPECT_TRUE(game.fPrompts.fMessages.empty()) << c.name;
        }
        gMultiplayerGameId = 0;
    }
}

TEST(SavedGame, Version35PassesTheGateAndIsReadAsVersion35)
{
    // This program writes only its own version, so a true version-35 file cannot be made here; what
    // can be checked is that 35 is not refused as too old and that the objects are read with 35 as
    // the file's version (the current bytes then do not fit the older layout and are refused as
    // damaged, keeping the running game).
    TGame game;
    static int32_t seenVersion = 0;
    gSavedGameParts[kPartAnimator].fRead = [](TStream&) { seenVersion = gReadVersion; };
    std::vector<uint8_t> bytes = MakeSavedGameBytes();
    os::StoreU32LE(bytes.data() + 4, 35);
    TSimMgr* sim = gSimMgr;
    const LoadResult result = LoadGameFromBytes(bytes);
    EXPECT_NE(result, LoadResult::kRefusedVersion);
    EXPECT_EQ(seenVersion, 35);
    EXPECT_EQ(gReadVersion, -1);
    if (result != LoadResult::kLoaded) {
        EXPECT_EQ(gSimMgr, sim);
    }
    os::StoreU32LE(bytes.data() + 4, 34);
    seenVersion = 0;
    EXPECT_EQ(LoadGameFromBytes(bytes), LoadResult::kRefusedVersion);
    EXPECT_EQ(seenVersion, 0); // nothing after the header was read
    EXPECT_EQ(game.fPrompts.fMessages.back(), "too old");
}

TEST(SavedGame, EveryCutIsRefusedAndKeepsTheRunningGame)
{
    TGame game;
    for (int turn = 0; turn < 3; ++turn) PlayTurn();
    const std::vector<uint8_t> bytes = MakeSavedGameBytes();
    TSimMgr* sim = gSimMgr;
    TGreatPower* power = gGreatPowers[3];
    const int16_t turn = gSimMgr->fTurn;

    // Where the parts lie: the managers before the map, the map and ocean, then the countries.
    const size_t managersEnd = size_t(kSavedGameHeaderSize) + 4 + PartSize([](TStream& s) {
                                   gSimMgr->Write(s);
                                   gTradeMgr->Write(s);
                                   gDiplomacyMgr->Write(s);
                                   gTechMgr->Write(s);
                               });
    const size_t countriesStart = bytes.size() - PartSize([](TStream& s) {
                                      for (TCountry* c : gCountries) c->Write(s);
                                  });
    const size_t firstCountriesEnd = countriesStart + PartSize([](TStream& s) { gCountries[0]->Write(s); });
    const size_t firstMinorStart = bytes.size() - PartSize([](TStream& s) {
                                       for (int c = kFirstMinor; c < kNumCountries; ++c)
                                           gCountries[c]->Write(s);
                                   });
    const size_t firstMinorEnd =
        firstMinorStart + PartSize([](TStream& s) { gCountries[kFirstMinor]->Write(s); });
    ASSERT_LT(managersEnd, countriesStart);

    const size_t simTradeEnd = size_t(kSavedGameHeaderSize) + 4 + PartSize([](TStream& s) {
                                   gSimMgr->Write(s);
                                   gTradeMgr->Write(s);
                               });

    // Every byte of the header, the simulation and trade managers, the first minor nation and the
    // file's last bytes; every 7th byte of the diplomacy and technology managers and of the first
    // great power; elsewhere every 1009th (each cut reads the whole prefix again and the map alone
    // is 230,000 bytes; the fuzz target covers the rest).
    auto wanted = [&](size_t cut) {
        if (cut <= simTradeEnd || (cut >= firstMinorStart && cut <= firstMinorEnd) ||
            cut + 64 >= bytes.size())
            return true;
        if (cut <= managersEnd || (cut >= countriesStart && cut <= firstCountriesEnd)) return cut % 7 == 0;
        return cut % 1009 == 0;
    };
    size_t tried = 0;
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        if (!wanted(cut)) continue;
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut));
        const LoadResult result = LoadGameFromBytes(part);
        ASSERT_NE(result, LoadResult::kLoaded) << "cut at " << cut;
        ASSERT_EQ(gSimMgr, sim) << "cut at " << cut;
        ASSERT_EQ(gGreatPowers[3], power) << "cut at " << cut;
        ++tried;
    }
    EXPECT_GT(tried, 1000u);
    EXPECT_EQ(gSimMgr->fTurn, turn);
    // The running game still saves the same bytes.
    EXPECT_TRUE(MakeSavedGameBytes() == bytes);
}

TEST(SavedGame, FlippedBytesNeverCrashAndAFailedLoadKeepsTheGame)
{
    TGame game;
    PlayTurn();
    const std::vector<uint8_t> bytes = MakeSavedGameBytes();
    std::mt19937 rng(7);
    int refused = 0;
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<uint8_t> damaged = bytes;
        // Flip bytes after the header's title, where a change reaches the readers.
        const int flips = 1 + int(rng() % 4);
        for (int i = 0; i < flips; ++i) {
            const size_t at =
                size_t(kSavedGameHeaderSize) + rng() % (damaged.size() - size_t(kSavedGameHeaderSize));
            damaged[at] ^= uint8_t(1 + rng() % 255);
        }
        const std::vector<uint8_t> before = MakeSavedGameBytes();
        const LoadResult result = LoadGameFromBytes(damaged);
        ASSERT_TRUE(result == LoadResult::kLoaded || result == LoadResult::kDamaged) << trial;
        if (result == LoadResult::kDamaged) {
            ++refused;
            ASSERT_TRUE(MakeSavedGameBytes() == before) << "the running game changed, trial " << trial;
        }
    }
    EXPECT_GT(refused, 0);
}

TEST(SavedGame, FilesSaveAndLoadAndAnInterruptedSaveLeavesTheOldFile)
{
    TGame game;
    const std::string path = TempPath("slot1.tlv");
    ASSERT_TRUE(SaveGameToFile(path));
    std::vector<uint8_t> old;
    ASSERT_TRUE(os::ReadWholeFile(path, old));
    EXPECT_TRUE(old == MakeSavedGameBytes());

    // A part of the game fails half-way through its saved form.
    PlayTurn();
    gSavedGameParts[kPartHelp].fWrite = [](TStream& s) {
        s.WriteLong(1);
        throw os::ArchiveError(os::ArchiveError::kEndOfFile, "disk gone");
    };
    std::string error;
    EXPECT_FALSE(SaveGameToFile(path, &error));
    EXPECT_FALSE(error.empty());
    std::vector<uint8_t> after;
    ASSERT_TRUE(os::ReadWholeFile(path, after));
    EXPECT_TRUE(after == old);
    // Nothing half-written stays beside it.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);
    gSavedGameParts[kPartHelp] = SavedGamePartHooks{};

    // A folder that cannot take the file reports it and changes nothing.
    EXPECT_FALSE(SaveGameToFile(TempPath("no/such/folder/x.tlv"), &error));

    EXPECT_EQ(gSimMgr->fTurn, 1);
    EXPECT_EQ(LoadGameFromFile(path), LoadResult::kLoaded);
    EXPECT_EQ(gSimMgr->fTurn, 0);
    EXPECT_EQ(LoadGameFromFile(TempPath("missing.tlv")), LoadResult::kNoFile);
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

TEST(SavedGame, PartsOfOtherSubsystemsReadIntoTheirStagingAndCommitOnlyOnSuccess)
{
    static int staged = 0, committed = 0, discarded = 0;
    TGame game;
    gSavedGameParts[kPartArmy].fWrite = [](TStream& s) { s.WriteLong(42); };
    gSavedGameParts[kPartArmy].fRead = [](TStream& s) { staged = s.ReadLong(); };
    gSavedGameParts[kPartArmy].fCommit = [] { committed = staged; };
    gSavedGameParts[kPartArmy].fDiscard = [] { ++discarded; };
    std::vector<uint8_t> bytes = MakeSavedGameBytes();
    EXPECT_EQ(LoadGameFromBytes(bytes), LoadResult::kLoaded);
    EXPECT_EQ(committed, 42);
    EXPECT_EQ(discarded, 0);
    committed = 0;
    bytes.resize(bytes.size() - 10);
    EXPECT_EQ(LoadGameFromBytes(bytes), LoadResult::kDamaged);
    EXPECT_EQ(committed, 0);
    EXPECT_EQ(discarded, 1);
}

TEST(SavedGame, TheViewManagerHoldsItsPlaceWithNothingAndALoadBuildsTheNextScreenAnew)
{
    TGame game;
    const std::vector<uint8_t> without = MakeSavedGameBytes();
    TViewMgr viewMgr;
    TViewMgr* const saved = gViewMgr;
    gViewMgr = &viewMgr;
    TView mapPicture;
    auto showing = [&] {
        viewMgr.fCurrentScreen = kScreenMainMap;
        viewMgr.fCounter = 3;
        viewMgr.fIncludeLocation = Point{4, 5};
        viewMgr.fMapPicture = &mapPicture;
    };
    showing();
    std::vector<uint8_t> bytes = MakeSavedGameBytes();
    EXPECT_TRUE(bytes == without); // the screen shown is not part of the game

    // A damaged file leaves the screen as it stands.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 10);
    EXPECT_EQ(LoadGameFromBytes(cut), LoadResult::kDamaged);
    EXPECT_EQ(viewMgr.fCurrentScreen, kScreenMainMap);
    EXPECT_EQ(viewMgr.fCounter, 3);
    EXPECT_EQ(viewMgr.fMapPicture, &mapPicture);

    // A loaded game has no screen yet: the next one shown is built anew.
    EXPECT_EQ(LoadGameFromBytes(bytes), LoadResult::kLoaded);
    EXPECT_EQ(viewMgr.fCurrentScreen, kScreenNone);
    EXPECT_EQ(viewMgr.fCounter, 0);
    EXPECT_EQ(viewMgr.fIncludeLocation.h, 0);
    EXPECT_EQ(viewMgr.fIncludeLocation.v, 0);
    EXPECT_EQ(viewMgr.fMapPicture, nullptr);
    gViewMgr = saved;
}

TEST(SavedGame, TheDocumentReadsAndWritesThroughItsArchiveHolder)
{
    TGame game;
    gSimMgr->fTurn = 8;
    os::MemoryArchiveFile file;
    {
        os::Archive archive(file, os::Archive::Mode::kStore);
        TArchiveHolder holder(&archive);
        TKelvoFileBasedDocument document;
        document.WriteDocument(holder, 0);
        archive.Close();
    }
    EXPECT_TRUE(file.Bytes() == MakeSavedGameBytes());
    gSimMgr->fTurn = 2;
    os::MemoryArchiveFile input(file.Bytes());
    os::Archive archive(input, os::Archive::Mode::kLoad);
    TArchiveHolder holder(&archive);
    TKelvoFileBasedDocument document;
    document.ReadDocument(holder, 0);
    EXPECT_EQ(document.fLastResult, LoadResult::kLoaded);
    EXPECT_EQ(gSimMgr->fTurn, 8);
}
