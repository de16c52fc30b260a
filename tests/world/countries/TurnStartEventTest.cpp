// Turn-start event tests: land sales shown in queue order with the owner's and buyer's names in their
// grammar forms, a sale with a side missing not told, the silent base event, and the emptied list.
#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"
#include "world/countries/TTurnStartEvent.h"
#include "world/text/TLanguageMgr.h"

using gametest::TGame;

TEST(TurnStartEvents, LandSalesAreShownInQueueOrderAndTheListEmpties)
{
    TGame game;
    gSimMgr->fStringLists[kListLandSale] = std::vector<std::string>(7, "");
    gSimMgr->fStringLists[kListLandSale][kLandSaleItem] = "[1b] sold land to [2a].";
    TLanguageMgr language;
    language.LoadFromText("%[a b m n\n.n_\tthe *\tThe *\n.m_\t*\t*\n");
    gLanguageMgr = &language;
    gSimMgr->SetStoredCountryName(9, "nNine Cantons");
    gSimMgr->SetStoredCountryName(3, "Three");
    gSimMgr->SetStoredCountryName(4, "nFour Isles");
    TGreatPower& power = game.Power(0);
    const int tileOf9 = MakeTileIndex(21, 2 + 2 * 9);
    for (int buyer : {3, 4, 5}) {
        auto* sale = new TLandSaleEvent;
        sale->Init(tileOf9, buyer);
        EXPECT_EQ(sale->fKind, kTurnStartEventLandSale);
        power.QueueTurnStartEvent(sale);
    }
    gCountries[5]->Free(); // a buyer that no longer exists: no name to tell the sale by
    gCountries[5] = nullptr;
    gGreatPowers[5] = nullptr;
    power.QueueTurnStartEvent(new TTurnStartEvent);
    power.ShowTurnStartEvents();
    gLanguageMgr = nullptr;
    EXPECT_EQ(game.fPrompts.fMessages, (std::vector<std::string>{"The Nine Cantons sold land to Three.",
                                                                 "The Nine Cantons sold land to the Four Isles."}));
    EXPECT_TRUE(power.fTurnStartEvents.empty());
}

TEST(TurnStartEvents, ABaseEventIsShownSilently)
{
    TGame game;
    TTurnStartEvent event;
    EXPECT_EQ(event.fKind, kTurnStartEventUnset);
    event.Show();
    EXPECT_TRUE(game.fPrompts.fMessages.empty());
    TLandSaleEvent sale;
    EXPECT_EQ(sale.fKind, kTurnStartEventUnset);   // until Init
}

TEST(TurnStartEvents, ASaleOfATileOffTheMapHasNoOwnerToNameAndIsNotTold)
{
    TGame game;
    gSimMgr->fStringLists[kListLandSale] = std::vector<std::string>(7, "[1]|[2]");
    gSimMgr->SetStoredCountryName(2, "Two");
    TLandSaleEvent sale;
    sale.Init(-1, 2);
    sale.Show();
    EXPECT_TRUE(game.fPrompts.fMessages.empty());
}
