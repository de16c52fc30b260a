// The turn's end and diplomacy played by clicks: the end-turn bar through the advisers' warnings at the
// turn's end, and the information bar over a country of the diplomacy map telling what a click there orders
// before the click carries it out.
#include "EndToEndOrders.h"

#include <algorithm>
#include <functional>

namespace {

constexpr int32_t kAdviserTexts = 10067;
constexpr int32_t kIdleMillsText = 71;
constexpr int32_t kNoDiplomacyYetText = 37;

bool Has(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The scenario's power buys cotton, wool and timber on the board, so that in the next season its textile and
// lumber mills could work them; that season the person ends the turn without visiting the industry.
TEST_F(EndToEndOrdersTest, AfterTheIdleMillsWarningTheEndTurnBarIsDrawnAndOneClickEndsTheTurn)
{
    ASSERT_TRUE(StartWatched());
    const int16_t power = PlayTheFirstScenario();
    ASSERT_GE(power, 0);
    EXPECT_GE(BidOnTheBoard({"rs0 ", "rs1 ", "rs2 "}), 1) << "a bid was placed";
    ASSERT_TRUE(BackToMap());
    ASSERT_TRUE(EndTurn());
    ASSERT_TRUE(gGreatPowers[size_t(power)]->CanRaiseProduction()) << "the mills could work more";

    const std::vector<std::string> warnings = EndTurnPastWarnings();
    EXPECT_TRUE(Has(warnings, ListText(kAdviserTexts, kIdleMillsText))) << "the Idle Mills warning";
    EXPECT_GE(warnings.size(), 2u) << "and another warning";
}

// In a random world at Normal the first warning comes in the third turn: nobody has been sent to the other
// nations yet.
TEST_F(EndToEndOrdersTest, AfterAWarningInARandomWorldTheEndTurnBarIsDrawnAndOneClickEndsTheTurn)
{
    ASSERT_GE(StartAtNormal(), 0);
    ASSERT_EQ(EndTurns(2), 2);
    ASSERT_EQ(gSimMgr->GetTurn(), 3);
    const std::vector<std::string> warnings = EndTurnPastWarnings();
    EXPECT_TRUE(Has(warnings, ListText(kAdviserTexts, kNoDiplomacyYetText)));
}

constexpr int32_t kOrderTexts = 10094;
constexpr int32_t kRefusals = 10068;

using CarriedOut =
    std::function<bool(const TGreatPower& power, int32_t country, const TDiplomacyMapView& map)>;

// An order of the diplomacy map: the tab and the radio button that choose it, the country it is given to,
// the text the information bar shows over the country before the click (list 10094, with the cost named),
// or the reason a click would be refused (list 10068), and what the click carried out.
struct OrderRow {
    const char (&fTab)[5];
    const char* fTool; // "" for the tool the panel starts with
    bool fGreatPower;  // the order goes to another great power, else to a minor nation
    int32_t fTextItem;
    int32_t fCost;      // 0: none named
    int32_t fRefusal;   // 0: the order is taken
    int32_t fAfterItem; // the text over the country after the click, -1 the same as before
    CarriedOut fCarriedOut;
};

// The power's pending action toward the country is the one given (-1 none).
CarriedOut ActionIs(int16_t action)
{
    return [action](const TGreatPower& p, int32_t c, const TDiplomacyMapView&) {
        return p.fDiplomaticAction[size_t(c)] == action;
    };
}

std::string Money(int32_t amount)
{
    std::string text;
    FormatMoney(amount, text);
    return text;
}

TEST_F(EndToEndOrdersTest, OverACountryTheInformationBarNamesTheOrderTheCountryAndTheCostBeforeTheClick)
{
    const int16_t power = StartAtNormal();
    ASSERT_GE(power, 0);
    const std::vector<int32_t> minors = MinorsOnTheirOwn();
    ASSERT_GE(minors.size(), 6u);
    int32_t rival = -1;
    for (int32_t p = 0; p < kNumGreatPowers && rival < 0; ++p)
        if (p != power && gSimMgr->IsCountryActive(p)) rival = p;
    ASSERT_GE(rival, 0);

    const OrderRow rows[] = {
        {"inft", "", false, 1, 0, 0, -1,
         [](const TGreatPower&, int32_t c, const TDiplomacyMapView& map) { return map.fSelected == c; }},
        // The treaties panel starts with the consulate: a new player's first click there opens one.
        {"trtt", "", false, 8, kConsulateCost, 0, 18, ActionIs(kActConsulate)},
        {"trtt", "scr4", false, 7, 0, 0, 17, ActionIs(kActWar)},
        {"trtt", "scr1", true, 4, 0, 0, 17, ActionIs(kActAlliance)},
        {"trat", "trag", false, 13, 0, 0, 20,
         [](const TGreatPower& p, int32_t c, const TDiplomacyMapView&) {
             return p.fTradePolicy[size_t(c)] == kTradePolicyEmbargo;
         }},
        {"trat", "link", false, 14, 0, 0, 15,
         [](const TGreatPower& p, int32_t c, const TDiplomacyMapView&) {
             return p.fEmbargo[size_t(c)] != 0;
         }},
        // Without an embassy a grant is refused: the bar says why before the click, the click records
        // nothing.
        {"grat", "doc0", false, 0, 0, 1, -1,
         [](const TGreatPower& p, int32_t c, const TDiplomacyMapView&) { return p.fGrant[size_t(c)] == -1; }},
        {"trtt", "scr6", false, 0, 0, 10, -1, ActionIs(-1)},
    };
    TGreatPower& self = *gGreatPowers[size_t(power)];
    size_t next = 0;
    for (const OrderRow& row : rows) {
        SCOPED_TRACE(std::string(row.fTab) + " " + row.fTool);
        const int32_t country = row.fGreatPower ? rival : minors[next++ % minors.size()];
        TDiplomacyMapView* map = ChooseDiplomacyTool(row.fTab, row.fTool);
        ASSERT_NE(map, nullptr);
        const Point at = CountryPoint(map, country);
        ASSERT_GE(at.h, 0) << "the country is on the map";
        const std::string name = CountryName(country);
        const std::string expected =
            row.fRefusal != 0 ? ListText(kOrderTexts, 21, {name, ListText(kRefusals, row.fRefusal - 1)})
                              : ListText(kOrderTexts, row.fTextItem, {name, Money(row.fCost)});

        const int16_t actionBefore = self.fDiplomaticAction[size_t(country)];
        const int32_t treasuryBefore = self.fTreasury;
        PointAt(at);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(InfoBarText(), expected) << "before the click";
        EXPECT_NE(InfoBarText().find(name), std::string::npos);
        if (row.fCost != 0) EXPECT_NE(InfoBarText().find(Money(row.fCost)), std::string::npos);
        EXPECT_EQ(self.fDiplomaticAction[size_t(country)], actionBefore) << "pointing orders nothing";

        const size_t dialogs = fSeen.fDialogs.size();
        ClickPoint(at);
        Run(300);
        EXPECT_TRUE(row.fCarriedOut(self, country, *map)) << "the click carried out the order";
        EXPECT_EQ(self.fTreasury, treasuryBefore - row.fCost);
        if (row.fRefusal != 0) {
            EXPECT_GT(fSeen.fDialogs.size(), dialogs) << "the refusal was told";
            PointAt(at); // its OK was clicked elsewhere: the pointer back on the country
        }
        // The pointer has not moved since the click: the bar already tells the next click's order there.
        EXPECT_EQ(InfoBarText(), row.fAfterItem >= 0
                                     ? ListText(kOrderTexts, row.fAfterItem, {name, Money(row.fCost)})
                                     : expected)
            << "after the click the bar tells the next click's order";
    }
    Keep("DiplomacyOrderText");
}

// A mission asks the money the treasury and credit hold beyond the grants in force, and the bar asks the
// same: with a grant of $1,000 every turn in force and $1,400 in the treasury the bar over a nation says why
// a consulate cannot be opened and the click says it in a message, charging nothing; with $1,600 the bar
// offers it and the click opens it; and with $300 and credit enough, the bar offers it as the click takes it.
// The bar asked the treasury alone: it offered the consulate the click then refused without a word.
TEST_F(EndToEndOrdersTest, AConsulateTheBarOffersTheClickOpensAndOneTheGrantsLeaveNoMoneyForIsRefusedInWords)
{
    constexpr int32_t kItemConsulate = 8, kItemRefused = 21, kRefusedBesideGrants = 24;
    const int16_t power = StartAtNormal();
    ASSERT_GE(power, 0);
    const std::vector<int32_t> minors = MinorsOnTheirOwn();
    ASSERT_GE(minors.size(), 3u);
    TGreatPower& self = *gGreatPowers[size_t(power)];
    const int32_t granted = minors[0];
    gDiplomacyMgr->SetEmbassyLevel(2, power, granted); // which a grant needs
    self.fCreditLimit = 0;
    self.fTreasury = 2400;

    // The grant of $1,000 every turn (the second button of the grants' panel), given by a click.
    TDiplomacyMapView* map = ChooseDiplomacyTool("grat", "doc1");
    ASSERT_NE(map, nullptr);
    ClickPoint(CountryPoint(map, granted));
    Run(300);
    ASSERT_EQ(self.fGrant[size_t(granted)], 1000 + kGrantRenewed);
    ASSERT_EQ(self.fTreasury, 1400);

    const struct {
        const char* fWhat;
        int32_t fNation;
        int32_t fTreasury;
        int32_t fCreditLimit;
        int32_t fRefusal; // 0: the consulate is opened
    } kCases[] = {
        {"$1,400 and the grant's $1,000 in force", minors[1], 1400, 0, kRefusedBesideGrants},
        {"$1,600 and the grant's $1,000 in force", minors[1], 1600, 0, 0},
        {"$300, the grant's $1,000 in force and $1,500 of credit", minors[2], 300, 150000, 0},
    };
    map = ChooseDiplomacyTool("trtt", "");
    ASSERT_NE(map, nullptr);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.fWhat);
        self.fTreasury = c.fTreasury;
        self.fCreditLimit = c.fCreditLimit;
        const Point at = CountryPoint(map, c.fNation);
        ASSERT_GE(at.h, 0) << "the nation is on the map";
        const std::string name = CountryName(c.fNation);
        const std::string refusal = c.fRefusal ? ListText(kRefusals, c.fRefusal - 1) : std::string();
        PointAt(Point{at.h, 5}); // off the map, then onto the nation: the bar's words chosen anew
        PointAt(at);
        EXPECT_EQ(InfoBarText(), c.fRefusal
                                     ? ListText(kOrderTexts, kItemRefused, {name, refusal})
                                     : ListText(kOrderTexts, kItemConsulate, {name, Money(kConsulateCost)}))
            << "the bar before the click";
        std::string told;
        if (c.fRefusal) ReadMessageHolding(refusal, told);
        ClickPoint(at);
        Run(300);
        if (c.fRefusal) {
            EXPECT_NE(told.find(refusal), std::string::npos) << "the click tells the refusal in words: " << told;
            EXPECT_EQ(self.fDiplomaticAction[size_t(c.fNation)], -1);
            EXPECT_EQ(self.fTreasury, c.fTreasury) << "nothing charged";
        } else {
            EXPECT_EQ(self.fDiplomaticAction[size_t(c.fNation)], kActConsulate)
                << "the click takes the order";
            EXPECT_EQ(self.fTreasury, c.fTreasury - kConsulateCost);
        }
    }
    EXPECT_FALSE(ListText(kRefusals, kRefusedBesideGrants - 1).empty());
}

// A grant to a minor nation that another great power favours is given, and the foreign adviser warns that
// the favoured power will take it ill.
TEST_F(EndToEndOrdersTest, AGrantToANationAnotherPowerFavoursIsGivenWithTheAdvisersWarning)
{
    constexpr int32_t kGrantWarningTitle = 68, kGrantWarningText = 69;
    constexpr int32_t kFavour = 250; // the relation from which a power favours a nation
    const int16_t power = StartAtNormal();
    ASSERT_GE(power, 0);
    const std::vector<int32_t> minors = MinorsOnTheirOwn();
    ASSERT_FALSE(minors.empty());
    const int32_t nation = minors.front();
    int32_t rival = -1;
    for (int32_t p = 0; p < kNumGreatPowers && rival < 0; ++p)
        if (p != power && gSimMgr->IsCountryActive(p)) rival = p;
    ASSERT_GE(rival, 0);
    // An embassy of ours in the nation (which a grant needs), and a rival that favours it.
    gDiplomacyMgr->SetEmbassyLevel(2, power, nation);
    gDiplomacyMgr->SetRelation(rival, nation, kFavour);
    ASSERT_GE(gDiplomacyMgr->GetRelation(rival, nation), kFavour);

    TDiplomacyMapView* map = ChooseDiplomacyTool("grat", "doc0");
    ASSERT_NE(map, nullptr);
    const Point at = CountryPoint(map, nation);
    ASSERT_GE(at.h, 0) << "the nation is on the map";
    std::string shown;
    const std::string warning = ListText(kAdviserTexts, kGrantWarningText);
    ASSERT_FALSE(warning.empty());
    ReadMessageHolding(warning, shown, "diplomacy-grant-warning");
    ClickPoint(at);
    Run(300);
    EXPECT_NE(gGreatPowers[size_t(power)]->fGrant[size_t(nation)], -1) << "the grant is given";
    EXPECT_NE(shown.find(warning), std::string::npos) << "the adviser's warning was shown";
    EXPECT_FALSE(ListText(kAdviserTexts, kGrantWarningTitle).empty());
}

} // namespace
