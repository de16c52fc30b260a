// The screens' set-up operations and the view manager's forwarders to other screens' objects: each finds its
// views by identifier in the main game window and acts only on the views it finds.
#include "framework/UScreenSetups.h"

#include "framework/DisplayMgr.h"
#include "framework/McAppUI.h"
#include "framework/USmallViews.h"
#include "framework/USoundPlayer.h"
#include "framework/UTextWidgets.h"
#include "framework/UToolBar.h"
#include "framework/UUtilities.h"
#include "platform/MainFrm.h"
#include "platform/TObject.h"
#include "platform/WAssetMgr.h"

#include <algorithm>
#include <string>

namespace {

TScreenSetupHooks gDefaultSetupHooks;
TScreenSetupHooks* gSetupHooks = &gDefaultSetupHooks;

TScreenSetupHooks& Game()
{
    return *gSetupHooks;
}

// The string lists the set-ups read (items counted from 0).
constexpr int32_t kListCommodities = 10001;
constexpr int32_t kListTechnologyNames = 10002;
constexpr int32_t kListUnitKinds = 10007;
constexpr int32_t kListCiviliansOne = 10008;
constexpr int32_t kListShipsOne = 10006;
constexpr int32_t kListShipsSeveral = 10010;
constexpr int32_t kListArmyClasses = 10022;
constexpr int32_t kListButtons = 10032;
constexpr int32_t kHelpTextPageEnd = 46, kHelpTextPageSeal = 47; // of list 10032
constexpr int32_t kListBoardOfTrade = 10033;
constexpr int16_t kCapacitySize = 12; // the merchant capacity's figure
constexpr int32_t kListMapPanels = 10034;
constexpr int32_t kMarchingArrowsHelp = 17; // the army toolbar's arrows: how many units of a kind march
constexpr int32_t kListTransport = 10037;
constexpr int32_t kListStartMenu = 10039;
constexpr int32_t kListCitySite = 10047;
constexpr int32_t kListDealBook = 10049;
constexpr int32_t kListStartMenuMore = 10051;
constexpr int32_t kEngravingHelp = 60; // of kListStartMenuMore: the start menu's engraving is a picture
constexpr int32_t kListUnitsOfAKind = 10055;
constexpr int32_t kListCiviliansSeveral = 10056;
constexpr int32_t kListTechnologyTexts = 10062;
constexpr int32_t kListTechnologyTabs = 10063;
constexpr int32_t kListTurnTexts = 10094; // the end-turn bar's help (item 0)
constexpr int32_t kQueryItem = 2; // "what is this?" in list 10032

// Colour ids of the screens' titles and info bars.
constexpr int32_t kInfoText = 11116;
constexpr int32_t kInfoShadow = 11111;

constexpr int32_t kNewspaperSound = 5300;
constexpr int16_t kStartMenuTrack = 6;
constexpr int32_t kCapacityForNoBids = 5; // the bid cards open no bid once the counter is this high
constexpr int32_t kHistoryLines = 21;     // the history screen's text views, 'txtA' onward
constexpr int32_t kCommodityOil = 6;
constexpr int32_t kCommodityFuel = 12;

// The board of trade's rows, in commodity order 0-16.
constexpr const char* kTradeRows[kTradeRowCount] = {"rs0 ", "rs1 ", "rs2 ", "rs3 ", "rs4 ", "rs5 ",
                                                    "rs6 ", "ma0 ", "ma1 ", "ma2 ", "ma3 ", "ma4 ",
                                                    "ma5 ", "gd0 ", "gd1 ", "gd2 ", "gd3 "};

// The text page's picture offsets by technology 0-28 (added to 2199).
constexpr int32_t kFirstTechnologyPicture = 2199;
constexpr int32_t kTechnologyPictureOffsets[] = {0,  1,  3,  2,  7,  5,  6,  9,  10, 4,  8,  16, 12, 19, 22,
                                                 11, 17, 13, 14, 21, 15, 18, 26, 20, 23, 28, 24, 25, 27};

ViewMgrGameHooks& ViewHooks()
{
    return GetViewMgrGameHooks();
}

int32_t RunningPhase()
{
    return ViewHooks().fRunningPhase ? ViewHooks().fRunningPhase() : -1;
}

int32_t CurrentPower()
{
    return ViewHooks().fCurrentPower ? ViewHooks().fCurrentPower() : -1;
}

bool PowerInPlay()
{
    const int32_t power = CurrentPower();
    return ViewHooks().fIsCountryActive ? ViewHooks().fIsCountryActive(power) : power >= 0;
}

TWindow* MainWindow()
{
    return gDisplayMgr ? dynamic_cast<TWindow*>(gDisplayMgr->GetMainView()) : nullptr;
}

bool AutoPlayRunning()
{
    return ViewHooks().fAutoPlayRunning && ViewHooks().fAutoPlayRunning();
}

std::string Item(int32_t list, int32_t item)
{
    return ListItemText(list, item);
}

// The identifier of four characters (a shorter text is padded with blanks).
FourCC Id(const char* identifier)
{
    FourCC id = 0;
    bool ended = false;
    for (int i = 0; i < 4; ++i) {
        ended = ended || identifier[i] == 0;
        id = (id << 8) | uint8_t(ended ? ' ' : identifier[i]);
    }
    return id;
}

TView* Find(const char* identifier)
{
    return TViewMgr::FindMainSubview(Id(identifier));
}

TView* FindIn(TView* view, const char* identifier)
{
    return view ? view->FindSubView(Id(identifier)) : nullptr;
}

template <typename T> T* As(TView* view)
{
    return dynamic_cast<T*>(view);
}

TScreenContent* ContentOf(TView* view)
{
    return dynamic_cast<TScreenContent*>(view);
}

// Whether the screen's template built a tree: an include view left empty has warned already.
bool ScreenBuilt()
{
    const TView* include = Find("Incl");
    return include && !include->fSubViews.empty();
}

// A view the operation hands something to: a built screen that lacks it gets the program's warning.
TView* Need(const char* identifier)
{
    TView* view = Find(identifier);
    if (!view && ScreenBuilt()) ReportNilPointer("UScreenSetups");
    return view;
}

void SetHelp(TView* view, const std::string& text)
{
    if (view) SetViewHelpText2(text, view);
}

void SetHelp(TView* view, int32_t list, int32_t item)
{
    if (view) SetViewHelpText2(Item(list, item), view);
}

// The main window's 'curs' becomes the info bar in the colours of most screens.
void SetUpInfoBar()
{
    if (auto* bar = As<TInfoBarText>(Find("curs"))) {
        gInfoBar = bar;
        bar->SetColors(kInfoText, kInfoShadow);
    }
}

// The screen's own toolbar button: pressed and disabled (a refresh finds it so and leaves its picture), with
// its help text.
void SetUpOwnButton(const char* identifier, int32_t item)
{
    TView* view = Find(identifier);
    if (auto* button = As<TPicture>(view); button && button->IsEnabled()) {
        button->SetPicture(int16_t(button->fPictureId + 1), false);
        button->SetEnabledRedraw(false, false);
    }
    SetHelp(view, kListButtons, item);
}

// 'topB' gets its help texts; 'tool' the power's readouts and then its help texts.
void SetUpToolbars(int32_t power)
{
    if (auto* top = As<TToolBarCluster>(Find("topB"))) top->SetHelpTexts();
    if (auto* tool = As<TToolBarCluster>(Find("tool"))) {
        tool->ShowReadouts(power);
        tool->SetHelpTexts();
    }
}

void SetUpQueryButton()
{
    SetHelp(Find("quer"), kListButtons, kQueryItem);
}

void ClearMainHelp()
{
    SetHelp(Find("main"), std::string());
}

// A title in the drop-shadow style of the screens' headings.
void SetUpTitle(TView* view, int16_t size, int32_t second, int32_t style, const std::string& text,
                bool redraw)
{
    auto* title = As<TDropShadowText>(view);
    if (!title) return;
    SetDropShadowTextStyle(title, 0, size, second, style);
    title->SetText(text, redraw);
}

// A warning of the board of trade: shown with its help text when short, else hidden.
void SetUpWarning(const char* identifier, bool shortOf, const std::string& shortHelp,
                  const std::string& plentyHelp = std::string())
{
    TView* view = Find(identifier);
    if (!view) return;
    view->SetShown(shortOf, false);
    SetHelp(view, shortOf ? shortHelp : plentyHelp);
}

// The word of a history entry.
std::string HistoryWord(const HistoryEntry& entry)
{
    const bool single = entry.fCount < 2;
    switch (entry.fKind) {
    case 0:
    case 1:
        return Item(single ? kListShipsOne : kListShipsSeveral, entry.fValue);
    case 2:
        return Item(single ? kListCiviliansOne : kListCiviliansSeveral, entry.fValue);
    case 3: {
        // The units-of-a-kind text names the kind where its placeholder stands.
        std::string text = Item(kListUnitsOfAKind, entry.fCount > 1 ? 1 : 0);
        const std::string kind = Item(kListUnitKinds, entry.fValue);
        for (const char* mark : {"[0]", "[1]"})
            for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + kind.size()))
                text.replace(at, 3, kind);
        return text;
    }
    default:
        return std::string();
    }
}

} // namespace

TScreenSetupHooks& ScreenSetupHooks()
{
    return *gSetupHooks;
}

void InstallScreenSetupHooks(TScreenSetupHooks* hooks)
{
    gSetupHooks = hooks ? hooks : &gDefaultSetupHooks;
}

int32_t TechnologyPicture(int32_t technology)
{
    constexpr int32_t count = int32_t(std::size(kTechnologyPictureOffsets));
    if (technology < 0 || technology >= count) return -1;
    return kFirstTechnologyPicture + kTechnologyPictureOffsets[technology];
}

// ---- The game screens ----

void TViewMgr::SetupCityScreen(int32_t power)
{
    Game().SetTurnFlag(kVisitedCity);
    SetUpInfoBar();
    SetUpOwnButton("city", 29);
    SetUpToolbars(power);
    SetUpQueryButton();
    ClearMainHelp();
    TView* main = Need("main");
    if (!main) return;
    Game().RememberCityView(main);
    if (TScreenContent* content = ContentOf(main)) content->TakeCity(Game().GetCity(power), MainWindow());
}

void TViewMgr::SetupDiplomacyScreen(int32_t power)
{
    Game().SetTurnFlag(kVisitedDiplomacy);
    SetUpInfoBar();
    SetUpOwnButton("dipl", 28);
    SetUpToolbars(power);
    SetUpQueryButton();
    ClearMainHelp();
    if (TScreenContent* content = ContentOf(Find("main"))) content->SetShownCountry(int16_t(power));
}

void TViewMgr::SetupBattleReportMap(int32_t country)
{
    SetUpInfoBar();
    if (TScreenContent* content = ContentOf(Find("main"))) content->SetShownCountry(int16_t(country));
}

void TViewMgr::SetupTransportScreen(int32_t power)
{
    TView* main = Find("main");
    if (main) main->ForceRedraw();
    Game().SetTurnFlag(kVisitedTransport);
    SetUpInfoBar();
    SetUpOwnButton("tran", 30);
    SetUpToolbars(power);
    SetUpQueryButton();
    ClearMainHelp();
    if (!Need("main")) return;
    SetUpTitle(FindIn(main, "titL"), 18, 11115, 11116, Item(kListTransport, 5), false);
    SetUpTitle(FindIn(main, "titR"), 18, 11115, 11116, Item(kListTransport, 6), false);
    Game().SetupTransportRow(-1, power, main);
    for (int32_t row = 0; row < kTransportRowCount; ++row) Game().SetupTransportRow(row, power, main);
}

void TViewMgr::SetupTradeScreen(int32_t power)
{
    Game().SetTurnFlag(kVisitedTrade);
    // While oil is unknown its row and fuel's go before anything is set up: a row set up draws the window
    // at once, and a row drawn in its first state and freed afterwards would leave its arrows and slider
    // on the screen. The place each leaves is drawn again, for a row drawn before (a refresh).
    if (!Game().IsOilUsable())
        for (const int32_t c : {kCommodityOil, kCommodityFuel})
            if (TView* row = Find(kTradeRows[c])) {
                row->ForceRedraw();
                row->Free();
            }
    SetUpInfoBar();
    SetUpOwnButton("trad", 27);
    SetUpToolbars(power);
    SetUpQueryButton();
    ClearMainHelp();

    // The bid cards count their open bids in the counter.
    Game().RefreshTradeBids(power);
    const TradeScreenFacts facts = Game().GetTradeFacts(power);
    fCounter = int16_t(std::count(facts.fTradeBid.begin(), facts.fTradeBid.end(), -1));

    // The column titles.
    SetUpTitle(Find("topT"), 16, kInfoText, kInfoShadow, Item(kListBoardOfTrade, 12), false);
    SetUpTitle(Find("comT"), 12, kInfoText, kInfoShadow, Item(kListBoardOfTrade, 13), false);
    SetUpTitle(Find("ordT"), 12, kInfoText, kInfoShadow, Item(kListBoardOfTrade, 14), false);
    const char* plainTitles[] = {"priT", "avaT", "qtyT"};
    for (int32_t i = 0; i < 3; ++i) {
        if (auto* title = As<TStaticText>(Find(plainTitles[i]))) {
            title->SetTextStyle(MakeTextStyle(0, 12, 11112), false);
            title->SetText(Item(kListBoardOfTrade, 15 + i), false);
        }
    }
    SetHelp(Find("mPic"), kListBoardOfTrade, 3);
    SetHelp(Find("mCap"), kListBoardOfTrade, 3);
    if (auto* capacity = As<TDropShadowNumberText>(Find("mCap"))) {
        // Size 12, not the first plan's 10: a figure that size was hard to read under the fleet's picture.
        SetDropShadowNumberTextStyle(capacity, 0, kCapacitySize, kInfoText, kInfoShadow);
        capacity->SetJustification(1, false);
        capacity->SetValue(facts.fMerchantCapacity, false);
    }

    // What the city runs short of: food against the net demand; the raw materials and goods against what
    // their buildings can work.
    const auto& s = facts.fStock;
    const auto& t = facts.fTransport;
    const auto& cap = facts.fBuildingCapacity;
    const auto& need = facts.fNetDemand;
    const auto help = [](int32_t item) { return Item(kListBoardOfTrade, item); };
    if (facts.fHasCity) {
        const int32_t food = s[7] + s[20] + s[17] + s[18] + t[17] + t[18] + t[19] + t[20];
        SetUpWarning("food", need[17] + need[18] + need[20] > food, help(4), help(8));
        const bool fibres = s[0] + s[1] + t[0] + t[1] < 2 * cap[0];
        SetUpWarning("cott", fibres, help(19));
        SetUpWarning("wool", fibres, help(19));
        SetUpWarning("timb", s[2] + t[2] < 2 * cap[4], help(21));
        SetUpWarning("coal", s[3] < cap[2], help(22));
        SetUpWarning("iron", s[4] < cap[2], help(23));
        SetUpWarning("oil ", s[6] < 2 * cap[6], help(24));
        SetUpWarning("fabr", s[8] < 2 * cap[1], help(25));
        SetUpWarning("lumb", s[9] < 2 * cap[5], help(26));
        SetUpWarning("stee", s[11] < 2 * cap[3], help(27));
    }

    // Without merchant ships no bid can be opened.
    if (facts.fMerchantCapacity <= 0) {
        ShowMessage(Item(kListBoardOfTrade, 18), MessagePictureSpec{});
        fCounter = kCapacityForNoBids;
    }

    for (int32_t c = 0; c < kTradeRowCount; ++c) {
        TView* row = Find(kTradeRows[c]);
        if (!row) continue;
        // The commodity's name first: the row's set-up may tell more there (a sale cut to the stock).
        SetHelp(row, kListCommodities, c);
        Game().SetupTradeRow(row, c, power);
    }
}

void TViewMgr::CommitTradeOrders()
{
    for (int32_t c = 0; c < kTradeRowCount; ++c)
        if (TView* row = Find(kTradeRows[c])) Game().CommitTradeRow(row, c, fScreenArgument);
    Game().KeepTradeBids(fScreenArgument);
}

void TViewMgr::SetupOfferDeskScreen(int32_t power)
{
    (void)power;
    if (TView* main = Need("main")) main->ForceRedraw();
    SetUpInfoBar();
    ClearMainHelp();
}

void TViewMgr::SetupDealBookScreen(int32_t power)
{
    SetUpInfoBar();
    ClearMainHelp();
    TView* main = Need("main");
    if (!main) return;
    SetHelp(FindIn(main, "quer"), kListButtons, kQueryItem);
    if (auto* title = As<TDropShadowText>(FindIn(main, "titL"))) {
        SetDropShadowTextStyle(title, 0, 18, 11115, 11116);
        title->SetJustification(1, false);
        title->SetText(Item(kListDealBook, 0), false);
    }
    if (TScreenContent* content = ContentOf(main)) content->SetUpForPower(power);
}

void TViewMgr::SetupCouncilScreen(int32_t power)
{
    (void)power;
    SetUpInfoBar();
    if (TScreenContent* content = ContentOf(Need("main"))) content->StartVoteCount();
}

void TViewMgr::SetupTechnologyScreen(int32_t power)
{
    Game().SetTurnFlag(kVisitedTechnology);
    TView* page = Need("page");
    if (TScreenContent* content = ContentOf(page)) content->FillItems(power);
    if (auto* tool = As<TToolBarCluster>(Find("tool"))) {
        tool->ShowReadouts(CurrentPower());
        tool->SetHelpTexts();
    }
    SetUpInfoBar();
    if (auto* top = As<TToolBarCluster>(Find("topB"))) top->SetHelpTexts();
    const char* tabs[] = {"ttl1", "ttl2", "ttl3"};
    for (int32_t i = 0; i < 3; ++i)
        SetUpTitle(Find(tabs[i]), 14, 11114, 11112, Item(kListTechnologyTabs, 4 + i), true);
    ClearMainHelp();
    SetHelp(page, std::string());
    SetHelp(Find("end "), kListButtons, 12);
    SetUpQueryButton();
}

void TViewMgr::SetupTextPageScreen(int32_t technology)
{
    ClearMainHelp();
    SetUpQueryButton();
    if (auto* tool = As<TToolBarCluster>(Find("tool"))) {
        tool->ShowReadouts(CurrentPower());
        tool->SetHelpTexts();
    }
    // The page's end control is hidden over the face the page's picture draws; it turns the page to the next
    // invention bought, or goes on with the turn. The seal at the upper right only marks the patent.
    SetHelp(Find("end "), kListButtons, kHelpTextPageEnd);
    SetHelp(Find("patc"), kListButtons, kHelpTextPageSeal);
    SetUpInfoBar();
    TView* main = Need("main");
    if (!main) return;
    // A technology outside the table keeps the page's own picture; its texts read empty.
    if (auto* picture = As<TPicture>(main); picture && TechnologyPicture(technology) >= 0)
        picture->SetPicture(int16_t(TechnologyPicture(technology)), false);
    if (auto* text = As<TStaticText>(FindIn(main, "text"))) {
        text->SetTextStyle(MakeTextStyle(0, 12, 11115), false);
        text->SetJustification(-2, false);
        text->SetText(Item(kListTechnologyNames, technology) + "\r\r" +
                          Item(kListTechnologyTexts, technology - 1),
                      false);
    } else if (ScreenBuilt()) {
        ReportNilPointer("UScreenSetups");
    }
    if (TWindow* window = MainWindow()) window->Update();
}

void TViewMgr::SetupNewspaperScreen(int16_t page)
{
    PlayWidgetSound(kNewspaperSound);
    if (TScreenContent* content = ContentOf(Need("main"))) content->SetUpPage(page);
    if (TWindow* window = MainWindow()) window->Update();
}

void TViewMgr::SetupBattleScreen()
{
    // The screen's info bar shows the help of what the pointer is over, in the screen's own colours.
    if (auto* bar = As<TInfoBarText>(Find("curs"))) gInfoBar = bar;
    TView* dialog = Need("DLOG");
    if (!dialog) return;
    dialog->ValidateRect(dialog->GetExtent());
    if (TScreenContent* content = ContentOf(dialog->fSuperView)) content->TakeClipRegion(dialog->GetFrame());
}

// ---- The shell's screens ----

void TViewMgr::SetupMovieScreen()
{
    TView* movie = Need("movi");
    if (!movie) return;
    movie->SetEnabledRedraw(true, false);
    movie->Update();
    const char* name = "lose";
    switch (RunningPhase()) {
    case 1: // the opening: the screen takes no clicks while it plays
        name = "open";
        if (movie->fSuperView) movie->fSuperView->SetEnabledRedraw(false, false);
        break;
    case 14:
        name = "vote";
        break;
    case 22:
        name = "win";
        break;
    case 25:
        name = PowerInPlay() ? "win" : "lose";
        break;
    default:
        break;
    }
    if (gAssetMgr) gAssetMgr->PlayMovie(name, movie);
}

void TViewMgr::SetupStartMenu()
{
    if (gSoundPlayer) {
        gSoundPlayer->ClearPlaylist();
        gSoundPlayer->AddTrack(kStartMenuTrack);
        gSoundPlayer->PlayRandomTrack();
    }
    if (auto* bar = As<TInfoBarText>(Find("curs"))) {
        gInfoBar = bar;
        bar->SetColors(11115, 11116);
        bar->SetTextStyleRec(MakeTextStyle(0, 14, 11116), true);
        bar->SetJustification(1, false);
        bar->fShadowColor = ColorIdToColorRef(11115);
        bar->fShadowFlag = 1;
    }
    ClearMainHelp();
    const struct {
        const char* fId;
        int32_t fList, fItem;
    } kButtons[] = {
        {"rand", kListStartMenu, 0},     {"load", kListStartMenu, 1}, {"mult", kListStartMenu, 2},
        {"high", kListStartMenu, 3},     {"scen", kListStartMenu, 4}, {"quit", kListStartMenu, 9},
        {"pref", kListStartMenuMore, 8},
    };
    for (const auto& button : kButtons) SetHelp(Find(button.fId), button.fList, button.fItem);
    // The framed engraving under the seal looks like the cards beside it: it says it is a picture.
    SetHelp(Find("engr"), kListStartMenuMore, kEngravingHelp);
}

void TViewMgr::SetupLoadSaveScreen()
{
    if (TView* main = Find("main")) main->ForceRedraw();
}

void TViewMgr::SetupScenarioScreen()
{
    if (TView* main = Find("main")) main->ForceRedraw();
}

void TViewMgr::SetupHighScoresScreen()
{
    if (TView* main = Find("main")) main->ForceRedraw();
}

void TViewMgr::SetupPlaceholderScreen()
{
    if (auto* content = dynamic_cast<TDialogContent*>(Find("DLOG"))) content->SetUpDialog(std::any{}, 20, 20);
}

// ---- The map screens ----

void TViewMgr::SetupCitySiteScreen(int32_t power)
{
    if (auto* tool = As<TToolBarCluster>(Find("tool"))) tool->ShowReadouts(power);
    Game().HighlightCitySites(power);
    if (auto* site = dynamic_cast<TDialogContent*>(Need("DLOG")))
        site->SetUpDialog(Game().GetCapitalTown(power), Game().StraddlesSeam(power) ? 1 : 0, 0);
    if (TScreenContent* map = ContentOf(Need("main"))) map->BuildPanels();
    if (!AutoPlayRunning())
        ShowMessageOfKind(4, Item(kListCitySite, 4), Item(kListCitySite, 3), MessagePictureSpec{}, 2, false);
}

void TViewMgr::SetupHistoryScreen(int32_t power)
{
    if (auto* tool = As<TToolBarCluster>(Find("tool"))) tool->ShowReadouts(power);
    const std::vector<HistoryEntry> history = Game().GetHistory(power);
    const int32_t n = int32_t(history.size());
    for (int32_t i = std::max(1, n - (kHistoryLines - 1)); i <= n; ++i) {
        const char identifier[5] = {'t', 'x', 't', char(64 + std::min(i, 63)), 0};
        auto* text = As<TStaticText>(Find(identifier));
        if (!text) continue;
        const HistoryEntry& entry = history[size_t(i - 1)];
        text->SetShown(true, true);
        text->SetText("Turn " + std::to_string(entry.fTurn) + ": " + std::to_string(entry.fCount) + " " +
                          HistoryWord(entry),
                      true);
    }
}

void TViewMgr::SetupMapScreen(int32_t power)
{
    if (!PowerInPlay()) Game().SetTurnFlag(kVisitedAll);
    SetUpInfoBar();
    if (auto* readouts = As<TToolBarCluster>(Find("tbr1"))) {
        readouts->ShowReadouts(power);
        readouts->SetHelpTexts();
    }
    if (auto* tool = As<TToolBarCluster>(Find("tool"))) tool->SetHelpTexts();

    // The screen buttons show whether their screen was visited this turn.
    const struct {
        const char* fId;
        int16_t fVisited, fNotVisited;
        uint32_t fFlag;
        int32_t fHelpVisited, fHelpNotVisited; // list 10032; -1 none here
    } kScreenButtons[] = {
        {"dipl", 9433, 9441, kVisitedDiplomacy, 20, 24},  {"trad", 9435, 9443, kVisitedTrade, 19, 23},
        {"city", 9437, 9445, kVisitedCity, 21, 25},       {"tran", 9439, 9447, kVisitedTransport, 22, 26},
        {"mmap", 1049, 9431, kVisitedTechnology, -1, -1},
    };
    for (const auto& b : kScreenButtons) {
        const bool visited = Game().IsTurnFlagSet(b.fFlag);
        if (auto* button = As<TPicture>(Find(b.fId)))
            button->SetPicture(visited ? b.fVisited : b.fNotVisited, false);
    }

    TView* main = Need("main");
    if (TScreenContent* map = ContentOf(main)) map->BuildPanels();
    SetHelp(main, std::string());

    SetHelp(Find("ZmOt") ? Find("ZmOt") : Find("ZmIn"), kListMapPanels, 5);
    SetHelp(Find("mmap") ? Find("mmap") : Find("info"), kListMapPanels, 12);
    SetHelp(Find("DONE"), kListTurnTexts, 0);
    for (const auto& b : kScreenButtons)
        if (b.fHelpVisited >= 0)
            SetHelp(Find(b.fId), kListButtons,
                    Game().IsTurnFlagSet(b.fFlag) ? b.fHelpVisited : b.fHelpNotVisited);

    // The unit panels: civilians, armies, navies.
    const char* panels[] = {"uciv", "uarm", "unav"};
    for (int32_t i = 0; i < 3; ++i) {
        TView* panel = Find(panels[i]);
        if (!panel) continue;
        SetHelp(FindIn(panel, i == 2 ? "next" : "latr"), kListMapPanels, 0);
        SetHelp(FindIn(panel, "dfnd"), kListMapPanels, i + 1);
        SetHelp(FindIn(panel, "done"), kListMapPanels, 4);
    }
    if (TView* civilians = Find("uciv")) {
        SetHelp(FindIn(civilians, "unit"), kListMapPanels, 14);
        SetHelp(FindIn(civilians, "back"), std::string());
        SetHelp(FindIn(civilians, "garr"), kListMapPanels, 15);
    }
    if (TView* armies = Find("uarm")) {
        for (int32_t k = 0; k < 10; ++k) {
            const char identifier[5] = {'p', 'i', 'c', char('0' + k), 0};
            SetHelp(FindIn(armies, identifier), kListArmyClasses, k);
            const char arrow[5] = {'a', 'r', 'r', char('0' + k), 0};
            SetHelp(FindIn(armies, arrow), kListMapPanels, kMarchingArrowsHelp);
        }
        SetHelp(FindIn(armies, "garr"), kListMapPanels, 7);
    }
    if (TView* navies = Find("unav")) {
        SetHelp(FindIn(navies, "back"), std::string());
        SetHelp(FindIn(navies, "bomb"), kListMapPanels, 8);
        const char* aggression[] = {"agr0", "agr1", "agr2"};
        for (int32_t k = 0; k < 3; ++k) SetHelp(FindIn(navies, aggression[k]), kListMapPanels, 9 + k);
    }

    if (TScreenContent* map = ContentOf(main)) map->SelectNextUnit();
}

// ---- Leaving a screen ----

void TViewMgr::LeaveScreen(int32_t screen)
{
    switch (screen) {
    case kScreenTrade:
    case kScreenTrade2:
        CommitTradeOrders();
        break;
    case kScreenCity:
        Game().ReleaseCityView();
        break;
    case kScreenMainMap:
        fMapPicture = nullptr;
        break;
    default:
        break;
    }
}

// ---- Forwarders ----

void TViewMgr::RunCitySiteScreen(int32_t power, const std::function<bool()>& done)
{
    ShowScreen(kScreenCitySite, power);
    bool closing = false;
    while (!done()) {
        if (PumpOneMessage() == 1) continue;
        // The program is quitting: the main window is asked to close once; when nothing more can happen the
        // choice stays unmade.
        if (closing) return;
        closing = true;
        PostCloseMainWindow();
    }
}

bool TViewMgr::ShowDiplomacyFor(int32_t power, int32_t country, int32_t code)
{
    ShowScreen(kScreenDiplomacy, power);
    TScreenContent* content = ContentOf(Find("main"));
    return content && content->ShowOffer(power, country, code);
}

bool TViewMgr::ShowDiplomacyOffer(int32_t from, int32_t to, int32_t kind, int32_t subject)
{
    if (AutoPlayRunning()) return true;
    ShowScreen(kScreenDiplomacy, from);
    TScreenContent* content = ContentOf(Find("main"));
    return content && content->AskOffer(from, to, kind, subject);
}

void TViewMgr::ForwardToMainView(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e)
{
    if (TScreenContent* content = ContentOf(Find("main"))) content->TakeMessage(a, b, c, d, e);
}

void TViewMgr::RedrawCityScreen()
{
    Game().RedrawCityView();
}

void TViewMgr::ClearBuildingWindowEntry(int32_t index)
{
    Game().ClearCityViewEntry(index);
}

void TViewMgr::RedrawMapView()
{
    Game().RedrawMapView();
}

void TViewMgr::ClearMapMarker(int32_t n)
{
    Game().ClearMapMarker(n);
}

void TViewMgr::RebuildMapWorlds()
{
    Game().RebuildMapWorlds();
}

void TViewMgr::RebuildMiniMap()
{
    Game().RebuildMiniMap();
}

void TViewMgr::RebuildProvinceRegions()
{
    Game().RebuildProvinceRegions();
}

void TViewMgr::RefreshMapDialog()
{
    Game().RefreshMapDialog();
}

// ---- Registration ----

void InstallScreenSetups()
{
    const auto with = [](void (TViewMgr::*operation)(int32_t)) {
        return [operation](int32_t argument) {
            if (gViewMgr) (gViewMgr->*operation)(argument);
        };
    };
    const auto without = [](void (TViewMgr::*operation)()) {
        return [operation](int32_t) {
            if (gViewMgr) (gViewMgr->*operation)();
        };
    };
    SetScreenSetup(kScreenCitySite, with(&TViewMgr::SetupCitySiteScreen));
    SetScreenSetup(kScreenPlaceholder, without(&TViewMgr::SetupPlaceholderScreen));
    SetScreenSetup(kScreenBattleReport, with(&TViewMgr::SetupBattleReportMap));
    SetScreenSetup(kScreenStartMenu, without(&TViewMgr::SetupStartMenu));
    SetScreenSetup(kScreenNewGameSetup, without(&TViewMgr::SetupNewGameScreen));
    SetScreenSetup(kScreenLoadSave, without(&TViewMgr::SetupLoadSaveScreen));
    SetScreenSetup(kScreenScenario, without(&TViewMgr::SetupScenarioScreen));
    SetScreenSetup(kScreenHighScores, without(&TViewMgr::SetupHighScoresScreen));
    SetScreenSetup(kScreenDiplomacy, with(&TViewMgr::SetupDiplomacyScreen));
    SetScreenSetup(kScreenTrade, with(&TViewMgr::SetupTradeScreen));
    SetScreenSetup(kScreenTrade2, with(&TViewMgr::SetupTradeScreen));
    SetScreenSetup(kScreenCity, with(&TViewMgr::SetupCityScreen));
    SetScreenSetup(kScreenMainMap, with(&TViewMgr::SetupMapScreen));
    SetScreenSetup(kScreenTransport, with(&TViewMgr::SetupTransportScreen));
    SetScreenSetup(kScreenCouncil, with(&TViewMgr::SetupCouncilScreen));
    SetScreenSetup(kScreenTextPage, with(&TViewMgr::SetupTextPageScreen));
    SetScreenSetup(kScreenTechnology, with(&TViewMgr::SetupTechnologyScreen));
    SetScreenSetup(kScreenBattle, without(&TViewMgr::SetupBattleScreen));
    SetScreenSetup(kScreenBattle2, without(&TViewMgr::SetupBattleScreen));
    SetScreenSetup(kScreenHistory, with(&TViewMgr::SetupHistoryScreen));
    SetScreenSetup(kScreenMovie, without(&TViewMgr::SetupMovieScreen));
    SetScreenSetup(kScreenNewspaper, [](int32_t page) {
        if (gViewMgr) gViewMgr->SetupNewspaperScreen(int16_t(page));
    });
    SetScreenSetup(kScreenTradeRound, with(&TViewMgr::SetupOfferDeskScreen));
    SetScreenSetup(kScreenDealBook, with(&TViewMgr::SetupDealBookScreen));
}
