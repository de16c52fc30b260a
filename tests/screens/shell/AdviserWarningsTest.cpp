// The advisers' rules: which warnings a turn's end shows and in which order, the rival hint's thresholds,
// the newspaper's notices and technology hint, and the civilian tips' counters.
#include "screens/shell/AdviserWarnings.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "screens/shell/HelpMgr.h"
#include "tests/support/GameFixture.h"
#include "world/text/TLanguageMgr.h"
#include "world/text/TextFormat.h"
#include "world/hooks/StrengthHooks.h"
#include "world/hooks/WorldHooks.h"

namespace {

struct Shown {
    int32_t kind, title, text, adviser;
    std::string first;
    bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Shown& s)
{
    return out << "{" << s.kind << ", " << s.title << ", " << s.text << ", " << s.adviser << ", " << s.first
               << "}";
}

class AdviserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetTurnWarnings();
        SetAdviserMessageSink([this](const AdviserMessage& m) {
            fShown.push_back({m.fKind, m.fTitle, m.fText, m.fAdviser, m.fNames[0]});
        });
        gSimMgr->fOptions[kOptionHints] = 257;
        gSimMgr->fTurn = 5;
        gSimMgr->fCurrentPower = 0;
    }
    void TearDown() override
    {
        SetAdviserMessageSink({});
        ResetTurnWarnings();
        gProvinceThreatStrength = nullptr;
        gProvinceThreatStrengthFrom = nullptr;
        gProvinceArmyStrength = nullptr;
        gListShipsOf = nullptr;
    }
    // The name as the messages carry it: stored, with its grammar class.
    std::string Name(int country)
    {
        std::string out;
        TCountry::GetStoredName(gCountries[country], out);
        return out;
    }
    gametest::TGame fGame;
    std::vector<Shown> fShown;
};

TEST_F(AdviserTest, TheTurnsEndWarnsInOrderAndAThreatSilencesTheRest)
{
    struct Case {
        const char* what;
        bool threat;    // the capital is threatened
        bool idle;      // transport stands idle
        int16_t turn;   // 3: the diplomacy reminder
        uint32_t flags; // the screens visited this turn
        int16_t hints;
        std::vector<Shown> shown;
    };
    const Case kCases[] = {
        {"nothing wrong", false, false, 5, 0, 257, {}},
        {"idle transport", false, true, 5, 0, 257, {{5, 34, 35, 2, ""}}},
        {"the ledger was seen", false, true, 5, 0x1000, 257, {}},
        {"the capital threatened", true, true, 3, 0, 257, {{3, 40, 41, 1, ""}}},
        {"the diplomacy reminder, then transport",
         false,
         true,
         3,
         0,
         257,
         {{5, 36, 37, 0, ""}, {5, 34, 35, 2, ""}}},
        {"the diplomacy screen was seen", false, false, 3, 0x1, 257, {}},
        {"hints off", true, true, 3, 0, 0, {}},
        {"the first turn", true, true, 1, 0, 257, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ResetTurnWarnings();
        fShown.clear();
        gSimMgr->fTurn = c.turn;
        gSimMgr->fNoticeFlags = c.flags;
        gSimMgr->fOptions[kOptionHints] = c.hints;
        if (c.threat) {
            gProvinceThreatStrength = [](int, int) { return 10; };
            gProvinceArmyStrength = [](int, int) { return 1; };
        } else {
            gProvinceThreatStrength = nullptr;
            gProvinceArmyStrength = nullptr;
        }
        TGreatPower& power = fGame.Power(0);
        power.fCapitalTile = int16_t(gMapMgr->GetProvince(0)->fCapitalTile);
        power.fTransportCapacity = c.idle ? 10 : 0;
        power.fTransportUsed = 0;
        power.fSupply.fill(0);
        power.fTransport.fill(0);
        if (c.idle) power.fSupply[3] = 5;
        power.fCity->fPopulation.reset();
        EXPECT_EQ(ShowTurnWarnings(), !c.shown.empty());
        EXPECT_EQ(fShown, c.shown);
        // Once a turn: asked again, nothing more.
        fShown.clear();
        EXPECT_FALSE(ShowTurnWarnings());
        EXPECT_TRUE(fShown.empty());
    }
}

// While turns are run off only a threat to the capital is told at the turn's end, whatever the hints say, and
// it ends the run, once a turn; nothing else is told (here transport standing idle), and a turn without it goes
// on.
TEST_F(AdviserTest, TurnsRunOffStopWhereTheCapitalIsThreatened)
{
    struct Case {
        const char* what;
        bool threat;
        int16_t hints;
        std::vector<Shown> shown;
    };
    const Case kCases[] = {
        {"threatened, hints on", true, 257, {{3, 40, 41, 1, ""}}},
        {"threatened, hints off", true, 0, {{3, 40, 41, 1, ""}}},
        {"not threatened", false, 257, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ResetTurnWarnings();
        fShown.clear();
        gSimMgr->fOptions[kOptionHints] = c.hints;
        gProvinceThreatStrength = [](int, int) { return 10; };
        gProvinceArmyStrength = c.threat ? +[](int, int) { return 1; } : +[](int, int) { return 20; };
        TGreatPower& power = fGame.Power(0);
        power.fCapitalTile = int16_t(gMapMgr->GetProvince(0)->fCapitalTile);
        power.fTransportCapacity = 10;
        power.fTransportUsed = 0;
        power.fSupply.fill(0);
        power.fTransport.fill(0);
        power.fSupply[3] = 5;
        gAutoPlayTurns = 5;
        EXPECT_EQ(ShowTurnWarnings(), c.threat);
        EXPECT_EQ(fShown, c.shown);
        EXPECT_EQ(gAutoPlayTurns, c.threat ? 0 : 5) << "the run ends only at the threat";
        // Turns run off again from the turn warned go on: the warning comes once a turn.
        fShown.clear();
        gAutoPlayTurns = 5;
        EXPECT_FALSE(ShowTurnWarnings());
        EXPECT_TRUE(fShown.empty());
        EXPECT_EQ(gAutoPlayTurns, 5);
        gAutoPlayTurns = 0;
    }
}

// Entry `entry` of the default data set's string list `list`.
std::string DataSetEntry(int list, int entry)
{
    std::ifstream in(std::string(TV_SOURCE_DIR) + "/data/strings/" + std::to_string(list) + ".txt");
    const std::string key = std::to_string(entry) + " ";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0) return line.substr(key.size());
    return {};
}

// The threat the measures below report: each enemy's part by its bit, the whole their sum, against a defence
// of 10.
int32_t gParts[kNumGreatPowers] = {};
int ThreatPart(int, int enemy) { return enemy >= 0 && enemy < kNumGreatPowers ? gParts[enemy] : 0; }
int WholeThreat(int, int)
{
    int sum = 0;
    for (int part : gParts) sum += part;
    return sum;
}
int Defence(int, int) { return 10; }

// Turns run off through a threat to the capital that lasts: the run stops once for it, and again only for a
// threat that is new: grown by a quarter over the strength told, back after it had lapsed, or brought in part
// by another power. A turn asked twice stops once. Each stop's warning names the enemies, the one that brings
// most first, and the strengths.
TEST_F(AdviserTest, ALastingThreatStopsTurnsRunOffOnlyWhenItIsNew)
{
    struct Turn {
        const char* what;
        std::array<int32_t, kNumGreatPowers> parts; // by enemy
        int32_t text;                               // the warning's text, 0 none (the run goes on)
        std::string named;                          // the first enemy named, then the second
        std::string figures;                        // the strengths in the text
    };
    const std::string four = Name(4), five = Name(5), six = Name(6);
    const Turn kTurns[] = {
        {"power 4 threatens", {0, 0, 0, 0, 30, 0, 0}, 75, four, "30/10"},
        {"the same threat", {0, 0, 0, 0, 30, 0, 0}, 0, {}, {}},
        {"smaller", {0, 0, 0, 0, 25, 0, 0}, 0, {}, {}},
        {"grown by a fifth of what was told", {0, 0, 0, 0, 36, 0, 0}, 0, {}, {}},
        {"grown by a quarter", {0, 0, 0, 0, 38, 0, 0}, 75, four, "38/10"},
        {"the same again", {0, 0, 0, 0, 38, 0, 0}, 0, {}, {}},
        {"lapsed", {0, 0, 0, 0, 5, 0, 0}, 0, {}, {}},
        {"back, smaller than before", {0, 0, 0, 0, 20, 0, 0}, 75, four, "20/10"},
        {"power 5 joins, bringing most", {0, 0, 0, 0, 20, 25, 0}, 76, five + "/" + four, "45/10"},
        {"power 5 alone, the rest gone", {0, 0, 0, 0, 0, 25, 0}, 0, {}, {}},
        {"power 4 back beside 5", {0, 0, 0, 0, 20, 25, 0}, 0, {}, {}},
        {"power 6 joins as well", {0, 0, 0, 0, 20, 25, 6}, 77, five + "/" + four, "51/10"},
    };
    struct Told {
        int32_t text;
        std::string named, figures;
    };
    std::vector<Told> told;
    SetAdviserMessageSink([&told](const AdviserMessage& m) {
        told.push_back({m.fText, m.fNames[0] + (m.fNames[1].empty() ? "" : "/" + m.fNames[1]),
                        m.fFigures[0] + "/" + m.fFigures[1]});
    });
    gProvinceThreatStrength = &WholeThreat;
    gProvinceThreatStrengthFrom = &ThreatPart;
    gProvinceArmyStrength = &Defence;
    TGreatPower& power = fGame.Power(0);
    power.fCapitalTile = int16_t(gMapMgr->GetProvince(0)->fCapitalTile);
    int16_t turn = 40;
    for (const Turn& t : kTurns) {
        SCOPED_TRACE(t.what);
        std::copy(t.parts.begin(), t.parts.end(), gParts);
        gSimMgr->fTurn = ++turn;
        told.clear();
        gAutoPlayTurns = 12;
        EXPECT_EQ(ShowTurnWarnings(), t.text != 0);
        EXPECT_EQ(gAutoPlayTurns, t.text != 0 ? 0 : 12) << "the run stops only for a new threat";
        gAutoPlayTurns = 12;
        EXPECT_FALSE(ShowTurnWarnings()) << "once a turn";
        ASSERT_EQ(told.size(), t.text != 0 ? 1u : 0u);
        if (told.empty()) continue;
        EXPECT_EQ(told[0].text, t.text);
        EXPECT_EQ(told[0].named, t.named);
        EXPECT_EQ(told[0].figures, t.figures);
        // The data set's text with the message's names and figures: both strengths told.
        const std::string strength = told[0].figures.substr(0, told[0].figures.find('/'));
        std::string words;
        FormatText(words, DataSetEntry(10067, t.text + 1), {"One", "Two", strength, "10"});
        EXPECT_NE(words.find("(strength " + strength), std::string::npos) << words;
        EXPECT_NE(words.find("(strength 10)"), std::string::npos) << words;
        EXPECT_NE(words.find(t.text == 75 ? "One" : "Two"), std::string::npos) << words;
        EXPECT_EQ(words.find('['), std::string::npos) << "every placeholder filled: " << words;
    }
    gAutoPlayTurns = 0;
    std::fill(std::begin(gParts), std::end(gParts), 0);
}

// With the hints on and the person at the controls the threat is told at every turn's end it lasts, naming
// the enemy; turns run off afterwards go on through it, as the person was told.
TEST_F(AdviserTest, AThreatToldAtTheControlsDoesNotStopTheRunThatFollows)
{
    gProvinceThreatStrength = &WholeThreat;
    gProvinceThreatStrengthFrom = &ThreatPart;
    gProvinceArmyStrength = &Defence;
    gParts[4] = 30;
    TGreatPower& power = fGame.Power(0);
    power.fCapitalTile = int16_t(gMapMgr->GetProvince(0)->fCapitalTile);
    for (int16_t turn = 20; turn < 22; ++turn) {
        fShown.clear();
        gSimMgr->fTurn = turn;
        EXPECT_TRUE(ShowTurnWarnings());
        ASSERT_FALSE(fShown.empty());
        EXPECT_EQ(fShown[0], (Shown{kKindWarning, 40, 75, kMilitaryAdviser, Name(4)}));
    }
    fShown.clear();
    gSimMgr->fTurn = 22;
    gAutoPlayTurns = 5;
    EXPECT_FALSE(ShowTurnWarnings());
    EXPECT_EQ(gAutoPlayTurns, 5);
    EXPECT_TRUE(fShown.empty());
    gAutoPlayTurns = 0;
    gParts[4] = 0;
}

TEST_F(AdviserTest, TheRivalHintNeedsALeaderMoreThanTwiceAsStrong)
{
    struct Case {
        const char* what;
        int16_t turn;
        int16_t own, rival; // merchant capacity (turns ending in 3) or refinery capacity (8)
        bool oilOwned;
        std::vector<int> shown; // the title, or none
    };
    const Case kCases[] = {
        {"more than twice", 13, 10, 21, false, {2}},
        {"exactly twice", 13, 10, 20, false, {}},
        {"turns ending in 9 have none", 19, 10, 100, false, {}},
        {"a refinery of our own", 18, 2, 5, false, {16}},
        {"no refinery, the best small", 18, 0, 4, false, {}},
        {"no refinery, the best at 5", 18, 0, 5, false, {14}},
        {"no refinery, the technology owned", 18, 0, 5, true, {12}},
    };
    gTechMgr->fWorldHasTech[19] = 1;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        fShown.clear();
        gSimMgr->fTurn = c.turn;
        fGame.Power(0).fMerchantCapacity = c.own;
        fGame.Power(4).fMerchantCapacity = c.rival;
        fGame.Power(0).fCity->fCapacity[6] = c.own;
        fGame.Power(4).fCity->fCapacity[6] = c.rival;
        gTechMgr->fStatus[0][19] = c.oilOwned ? 2 : 0;
        EXPECT_EQ(ShowRivalHint(), !c.shown.empty());
        ASSERT_EQ(fShown.size(), c.shown.size());
        if (!c.shown.empty()) {
            EXPECT_EQ(fShown[0].title, c.shown[0]);
            EXPECT_EQ(fShown[0].text, c.shown[0] + 1);
            EXPECT_EQ(fShown[0].kind, kKindAdvice);
            EXPECT_EQ(fShown[0].first, Name(4));
        }
    }
}

TEST_F(AdviserTest, EachDigitOfTheTurnComparesItsOwnFigure)
{
    using Set = void (*)(TGreatPower&, int16_t);
    struct Case {
        const char* what;
        int16_t turn;
        Set set; // the figure the turn compares, none where both are left as they are
        std::vector<int> shown; // the title, or none
    };
    const Case kCases[] = {
        {"0: transport capacity", 20, [](TGreatPower& p, int16_t v) { p.fTransportCapacity = v; }, {0}},
        {"2: the first building's capacity", 22, [](TGreatPower& p, int16_t v) { p.fCity->fCapacity[0] = v; }, {6}},
        {"5: the third building's capacity", 25, [](TGreatPower& p, int16_t v) { p.fCity->fCapacity[2] = v; }, {8}},
        {"7: the fifth building's capacity", 27, [](TGreatPower& p, int16_t v) { p.fCity->fCapacity[4] = v; }, {10}},
        {"4: the fleets' strength, the same for all", 24, nullptr, {}},
        {"6: the labour, the same for all", 26, nullptr, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        fShown.clear();
        gSimMgr->fTurn = c.turn;
        if (c.set) {
            for (int p = 0; p < kNumGreatPowers; ++p) c.set(fGame.Power(p), 3);
            c.set(fGame.Power(4), 7);
        }
        EXPECT_EQ(ShowRivalHint(), !c.shown.empty());
        ASSERT_EQ(fShown.size(), c.shown.size());
        if (!c.shown.empty()) {
            EXPECT_EQ(fShown[0].title, c.shown[0]);
            EXPECT_EQ(fShown[0].first, Name(4));
        }
    }
}

// Ships of class 3 (150 each) by power, as the navy lists them to the rival hint.
std::array<int, kNumGreatPowers> gShipCounts{};
void ListShips(int power, std::vector<ShipFigureRec>& out)
{
    out.assign(size_t(power >= 0 && power < kNumGreatPowers ? gShipCounts[size_t(power)] : 0),
               ShipFigureRec{3, 0, -1, 150});
}

// The navy's hint (turns ending in 4) speaks where the rival's navy is more than twice ours, ours none at all
// included, with the one text whose words hold either way ("... if we have one at all").
TEST_F(AdviserTest, TheNavyHintComparesWarshipsAndHoldsWhereWeHaveNone)
{
    struct Case {
        const char* what;
        int own, rival;
        bool spoken;
    };
    const Case kCases[] = {
        {"none of ours", 0, 1, true},
        {"more than twice ours", 1, 3, true},
        {"exactly twice ours", 1, 2, false},
        {"no navy anywhere", 0, 0, false},
    };
    gListShipsOf = ListShips;
    gSimMgr->fTurn = 24;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        fShown.clear();
        gShipCounts.fill(0);
        gShipCounts[0] = c.own;
        gShipCounts[4] = c.rival;
        std::vector<Shown> expected;
        if (c.spoken) expected.push_back({kKindAdvice, 20, 21, kMilitaryAdviser, Name(4)});
        EXPECT_EQ(ShowRivalHint(), c.spoken);
        EXPECT_EQ(fShown, expected);
    }
}

TEST_F(AdviserTest, TheNewspapersNoticesNameTheCountriesAndCount)
{
    TGreatPower& power = fGame.Power(0);
    power.fNotices = {{305, 3}, {305, 9}, {999, 2}, {314, 9}, {315, 10}};
    gDiplomacyMgr->fDiplomaticFavourite[9 - kFirstMinor] = 2;
    gDiplomacyMgr->fTradeFavourite[10 - kFirstMinor] = 0; // still first with us: nothing to say
    power.fCity->fMillsIdle = 1;
    power.fCity->fLabourLeft = 0;
    EXPECT_EQ(ShowTurnStartNotices(), 3);
    const std::vector<Shown> expected = {
        {3, 28, 29, 0, Name(3)},
        {3, 26, 27, 0, Name(9)},
        {5, 22, 23, 2, ""},
    };
    EXPECT_EQ(fShown, expected);
}

// A notice whose minor nation has no great power first any more names nobody, so it says nothing.
TEST_F(AdviserTest, ANoticeWithoutAGreatPowerToNameIsNotShown)
{
    TGreatPower& power = fGame.Power(0);
    power.fNotices = {{315, 10}};
    gDiplomacyMgr->fTradeFavourite[10 - kFirstMinor] = -1;
    EXPECT_EQ(ShowTurnStartNotices(), 0);
    EXPECT_TRUE(fShown.empty());
}

// The texts put each name in the form its place in the sentence needs: a name of the class that takes an
// article gets it, capitalised at the start of a sentence; a name without a class letter stays as it is.
TEST_F(AdviserTest, TheTextsNameTheCountriesInTheirGrammaticalForms)
{
    TLanguageMgr language;
    language.LoadFromText("%[a e m n\n.n_\tthe *\tThe *\tof the *\tin the *\tto the *\n"
                          ".m_\t*\t*\tof *\tin *\tto *\n");
    gLanguageMgr = &language;
    gSimMgr->fStringLists[kListAdviserTexts] = std::vector<std::string>(40);
    gSimMgr->fStringLists[kListAdviserTexts][20] = "The army of [1a] is more than twice the size of ours.";
    gSimMgr->fStringLists[kListAdviserTexts][28] = "[1b] now counts [2a] as its closest friend.";
    gSimMgr->fStringLists[kListAdviserTexts][32] = "[1b] now stands first with [2a], in our place.";
    struct Case {
        int32_t text;
        const char* first;
        const char* second;
        const char* shown;
    };
    const Case kCases[] = {
        {32, "Norvania", "nFree Cities", "Norvania now stands first with the Free Cities, in our place."},
        {32, "nLow Countries", "mWestmark", "The Low Countries now stands first with Westmark, in our place."},
        {28, "mWestmark", "nFree Cities", "Westmark now counts the Free Cities as its closest friend."},
        {20, "nLow Countries", "", "The army of the Low Countries is more than twice the size of ours."},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(AdviserMessageText(AdviserMessage{kKindWarning, c.text - 1, c.text, kForeignAdviser,
                                                    {c.first, c.second}, {}}),
                  c.shown);
    gLanguageMgr = nullptr;
    gSimMgr->fStringLists.erase(kListAdviserTexts);
}

TEST_F(AdviserTest, TheTechnologyHintComesEveryFiveTurnsForATechnologyNotOwned)
{
    gTechMgr->fLatestTech = 7;
    struct Case {
        int16_t turn;
        uint8_t status;
        bool shown;
    };
    for (const Case& c : {Case{10, 0, true}, Case{15, 0, true}, Case{12, 0, false}, Case{20, 2, false}}) {
        SCOPED_TRACE(c.turn);
        fShown.clear();
        gSimMgr->fTurn = c.turn;
        gTechMgr->fStatus[0][7] = c.status;
        ShowTechnologyHint();
        EXPECT_EQ(fShown.size(), c.shown ? 1u : 0u);
    }
}

TEST_F(AdviserTest, CivilianTipsShowOnceAtTheirCount)
{
    THelpMgr manager;
    struct Call {
        int32_t kind, sound;
        std::vector<int> titles; // shown on the calls one after another
    };
    const Call kCalls[] = {
        {1, 9007, {44, -1, -1}}, // the prospector's find, the first time only
        {1, 9001, {-1, -1, -1}}, // no case
        {4, 9001, {-1, -1, 46}}, // the engineer's railway, the third time
        {4, 9002, {50, -1, -1}}, {4, 9003, {52, -1, -1}},
        {4, 1, {-1, -1, -1}},    {6, 9007, {48, -1, -1}}, // any other kind
    };
    for (const Call& c : kCalls) {
        SCOPED_TRACE(c.kind * 10000 + c.sound);
        for (int title : c.titles) {
            fShown.clear();
            manager.ShowCivilianTip(c.kind, c.sound);
            if (title < 0) {
                EXPECT_TRUE(fShown.empty());
            } else {
                ASSERT_EQ(fShown.size(), 1u);
                EXPECT_EQ(fShown[0], (Shown{5, title, title + 1, 2, ""}));
            }
        }
    }
    EXPECT_EQ(manager.fTipCounts, (std::array<int16_t, 5>{3, 3, 3, 3, 3}));
}

} // namespace

namespace {

TEST_F(AdviserTest, TurnStartHintsFollowThePhaseAndComeOnceATurnOnTheIndustryScreen)
{
    gTechMgr->fLatestTech = 7;
    gTechMgr->fStatus[0][7] = 0;
    fGame.Power(0).fNotices = {{305, 3}};
    // The newspaper: the notice, then the technology hint (fewer than two counted notices, turn 10).
    gSimMgr->fTurn = 10;
    gSimMgr->fRunningPhase = kPhNewspaper;
    ShowTurnStartHints();
    ASSERT_EQ(fShown.size(), 2u);
    EXPECT_EQ(fShown[0].title, 28);
    EXPECT_EQ(fShown[1].title, 24);
    // Hints off: nothing.
    fShown.clear();
    gSimMgr->fOptions[kOptionHints] = 0;
    ShowTurnStartHints();
    EXPECT_TRUE(fShown.empty());
    // The industry screen: the rival hint once a turn (turn 13: merchant capacity).
    gSimMgr->fOptions[kOptionHints] = 257;
    gSimMgr->fTurn = 13;
    gSimMgr->fRunningPhase = kOptPhCity;
    fGame.Power(0).fMerchantCapacity = 1;
    fGame.Power(5).fMerchantCapacity = 9;
    ShowTurnStartHints();
    ShowTurnStartHints();
    ASSERT_EQ(fShown.size(), 1u);
    EXPECT_EQ(fShown[0].title, 2);
    // Another phase: nothing.
    fShown.clear();
    gSimMgr->fTurn = 23;
    gSimMgr->fRunningPhase = kPhMap;
    ShowTurnStartHints();
    EXPECT_TRUE(fShown.empty());
}

} // namespace
