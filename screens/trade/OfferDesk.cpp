// The offer desk.
#include "screens/trade/OfferDesk.h"

#include <algorithm>
#include <string>

#include "framework/DisplayMgr.h"
#include "framework/TextFit.h"
#include "framework/UPictureButton.h"
#include "framework/USoundPlayer.h"
#include "framework/UTextWidgets.h"
#include "framework/UToolBar.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "platform/ResourceMgr.h"
#include "screens/shell/HelpMgr.h"
#include "screens/trade/DealTabControl.h"
#include "screens/trade/TradeBook.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/industry/UCity.h"
#include "world/industry/UCommodity.h"
#include "world/industry/UPopulation.h"
#include "world/managers/TTradeMgr.h"
#include "world/text/TLanguageMgr.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"

// Puts one trade offer at a time before the great power at this machine and passes the answer to
// the trade manager. TakeMessage feeds PresentOffer, which shows either the offer sheet or a
// waiting panel; clicks and keys arrive as events in DoEvent, and AnswerOffer runs the deal and
// posts the next trade command. The panels exist throughout and are moved between a shown and a
// parked place. PresentOffer stores the offer in the desk's fields, which the answer, the advice
// and the trade book read later, so it has to run first. A zero fPrice marks a desk with no offer
// to answer.
const os::RuntimeClass TOfferDeskPicture::kRuntimeClass =
    os::DeclareClass<TOfferDeskPicture, TPicture>("TOfferDeskPicture");

namespace {

constexpr int32_t kListButtons = 10032;
constexpr int32_t kListCommodities = 10001;
constexpr int32_t kListCommoditiesInText = 10011;
constexpr int32_t kListDesk = 10048;
constexpr int32_t kListAdvice = 10084;
constexpr int32_t kFavoursNobodyItem = 18; // a minor nation that favours no great power
constexpr int32_t kInfoText = 11116;
constexpr int32_t kInfoShadow = 11111;
constexpr int32_t kDeskText = 11115;
constexpr int32_t kFieldText = 11111;
constexpr int16_t kCommodityIcon = 700;
constexpr int16_t kDeskLabelSize = 12;
constexpr int32_t kNoMoreHelpItem = 37; // "Tick to be offered no more [1] this round."
constexpr int32_t kPurchaseFieldHelp = 40; // the amount field's help (an entry)
constexpr int32_t kNoMoreHelpBeforeOffer =
    39; // the same without the goods' name (an entry, as SetHelpString counts)
constexpr int32_t kAnswerSound = 5000;
constexpr int32_t kOfferSound = 5106;
constexpr int32_t kBookOpenSound = 5102;
constexpr int32_t kBookCloseSound = 5103;
constexpr int32_t kTabSound = 5104;
constexpr int16_t kOfferMusic = 4;
constexpr int16_t kTabPicture = 8804;
constexpr int16_t kBookTabPicture = 8806;
constexpr int32_t kEvtButton = 10;
constexpr int32_t kEvtZone = 20;

// The parameter takes exactly four letters and the terminator, so a literal of another length does
// not compile.
FourCC Id(const char (&id)[5])
{
    return MakeFourCC(id);
}

// The names come stored, with their grammar class: each text puts them in the form its place needs.
std::string F(const std::string& templ, std::initializer_list<std::string_view> args)
{
    std::string out;
    FormatText(out, templ, args, LanguageWordForms());
    return out;
}

std::string ListText(int32_t list, int32_t item)
{
    return ListItemText(list, item);
}

// The commodity's name as a label (`list` 10001) or as it reads inside a sentence (10011).
std::string CommodityName(int32_t commodity, int32_t list = kListCommodities)
{
    // PresentOffer builds the name before it has checked the commodity, so a number outside the
    // range must give an empty text here and not a list lookup.
    return commodity >= 0 && commodity < kNumCommodities ? ListText(list, commodity) : std::string();
}

// Without a simulation manager this is power 0, a valid great power, and not a mark for "none".
int16_t LocalPower()
{
    return gSimMgr ? gSimMgr->GetCurrentPower() : int16_t(0);
}

// Null for a minor nation, for a negative number and for an empty slot, so callers have to test
// the result.
TGreatPower* PowerAt(int32_t country)
{
    return country >= 0 && country < kNumGreatPowers ? gGreatPowers[size_t(country)] : nullptr;
}

// Does nothing for a null view or one that is not a static text. Both setters are told not to
// redraw; the callers here set a text or value with redraw, or force one, afterwards.
void StyleText(TView* view, int16_t size, int32_t colorId, int16_t justification)
{
    auto* text = dynamic_cast<TStaticText*>(view);
    if (!text) return;
    text->SetTextStyle(MakeTextStyle(0, size, colorId), false);
    text->SetJustification(justification, false);
}

// What the power's industry works of a commodity in a turn: the capacity of the building that uses it
// (cotton and wool together feed the textile mill; coal and iron the steel mill).
int32_t IndustryNeed(const TGreatPower& power, int32_t commodity)
{
    const TCity* city = power.fCity;
    if (!city) return 0;
    const auto cap = [city](int32_t building) { return int32_t(city->fCapacity[size_t(building)]); };
    // The need is counted in units of the commodity. A textile mill of capacity 4 gives 8 for
    // cotton and the same 8 for wool: one shared figure, which must not be added up over the two.
    // A steel mill of capacity 4 gives 4 for coal and 4 for iron.
    switch (commodity) {
    case kCotton:
    case kWool:
        return 2 * cap(kTextileMill);
    case kTimber:
        return 2 * cap(kLumberMill);
    case kCoal:
    case kIron:
        return cap(kSteelMill);
    case kOil:
        return 2 * cap(kOilRefinery);
    case kFabric:
        return 2 * cap(kClothingFactory);
    case kLumber:
        return 2 * cap(kFurnitureFactory);
    case kSteel:
        return 2 * cap(kFactory);
    default:
        // Food also lands here; GatherAdviceFacts works out its need from the workers' meal
        // instead.
        return 0;
    }
}

bool IsFood(int32_t commodity)
{
    return commodity == kGrain || commodity == kProduce || commodity == kFish || commodity == kLivestock ||
           commodity == kCannedFood;
}

// The workers the power's food will not feed at the next meal (those it leaves hungry and those fed only by
// substitutes, kept from work), counting the food this round's deals have bought so far.
int32_t FoodShortfall(const TGreatPower& power)
{
    const TCity* city = power.fCity;
    // Without a city or its population there is nobody to feed, so the shortfall is 0 and food
    // shows no need.
    if (!city || !city->fPopulation) return 0;
    // A negative traded figure counts as nothing bought, so it does not take food off the table: 5
    // transported with 3 traded makes 8, with -2 traded it stays 5.
    const auto bought = [&](int32_t c) { return std::max<int32_t>(0, power.fTraded[size_t(c)]); };
    const auto raw = [&](int32_t c) { return int32_t(power.fTransport[size_t(c)]) + bought(c); };
    // The four raw foods are counted from transport, canned food from the stock; this round's
    // purchases are added to both.
    const FoodOutcome meal =
        TPopulationMgr::ComputeMeal(city->fPopulation->fHeadCount, raw(kGrain), raw(kProduce), raw(kFish),
                                    raw(kLivestock), int32_t(power.GetStock(kCannedFood)) + bought(kCannedFood));
    // Each part is held at zero on its own, so a negative one cannot cancel the other: 2 starving
    // and 3 idled give 5, -1 and 3 give 3.
    return std::max(0, meal.fStarving) + std::max(0, meal.fIdled);
}

} // namespace

// The copy keeps the offer but starts with the book closed. The two button pointers would point
// into the other desk's views, so they stay null until PresentOffer looks them up again; their
// users test for null.
TOfferDeskPicture::TOfferDeskPicture(const TOfferDeskPicture& other) : TPicture(other), TScreenContent(other)
{
    fBuyer = other.fBuyer;
    fSeller = other.fSeller;
    fPrice = other.fPrice;
    fCommodity = other.fCommodity;
    fQuantity = other.fQuantity;
    fStopFlag = other.fStopFlag;
    fFullAmountFits = other.fFullAmountFits;
    fBookOpen = 0;
    fAcceptButton = fRejectButton = nullptr;
}

TView* TOfferDeskPicture::Sub(const char* id)
{
    // Packs the letters with the first one highest, so "acce" becomes 0x61636365. The casts to
    // unsigned keep a letter above 127 from spreading its sign bit over the others. The id must
    // have at least four characters, as its length is not checked.
    const FourCC four = (FourCC(uint8_t(id[0])) << 24) | (FourCC(uint8_t(id[1])) << 16) |
                        (FourCC(uint8_t(id[2])) << 8) | FourCC(uint8_t(id[3]));
    return FindSubView(four);
}

// Moves a panel to any place, into view as well as out of it. A missing panel is reported and
// otherwise ignored, so the desk goes on without it.
void TOfferDeskPicture::Park(TView* view, Point where, bool redraw)
{
    if (!view) {
        ReportNilPointer("UOfferDesk");
        return;
    }
    // A panel already in place is left alone, so repeated offers cause no needless move or redraw.
    if (view->fLocation.h != where.h || view->fLocation.v != where.v) view->SetLocation(where, redraw);
}

// Sets the styles, help texts and sounds that do not depend on an offer. The base class goes
// first, and each pane is looked up with a checked cast, so a pane that is absent or of another
// type is passed over.
void TOfferDeskPicture::PostCreate(int32_t context)
{
    TView::PostCreate(context);
    if (auto* treasury = dynamic_cast<TDropShadowText*>(Sub("trea")))
        SetDropShadowTextStyle(treasury, 0, 14, kInfoText, kDeskText);
    if (auto* capacity = dynamic_cast<TDropShadowNumberText*>(Sub("mCap"))) {
        SetDropShadowNumberTextStyle(capacity, 0, 12, kInfoText, kDeskText);
        SetHelpString(kListDesk, 1, capacity);
        capacity->SetValue(0, true);
    }
    if (auto* tabs = dynamic_cast<TDealTabControl*>(Sub("tabs"))) {
        // The tabs are laid out according to whether oil is known; DoEvent passes the same
        // condition when it turns a tab number back into a commodity, and the two must agree.
        tabs->SetUp(kTabPicture, DealTabsOilKnown());
        tabs->ForceRedraw();
    }
    if (auto* tool = dynamic_cast<TToolBarCluster*>(Sub("tool"))) {
        tool->SetHelpTexts();
        tool->ShowReadouts(LocalPower());
    }
    if (TView* cluster = Sub("clus")) cluster->SetEnabledRedraw(false, true);
    // These panes start without a help text. ShowTradeBook gives the list one while the book is
    // open and clears it on closing.
    for (const char* id : {"main", "shee", "wait", "book", "list"}) SetViewHelpText(std::string(), Sub(id));
    SetHelpString(kListDesk, 2, Sub("tabs"));
    SetHelpString(kListDesk, 5, Sub("done"));
    SetHelpString(kListDesk, 6, Sub("reje"));
    SetHelpString(kListDesk, 7, Sub("acce"));
    // The box's own words until an offer names its goods (PresentOffer).
    SetHelpString(kListDesk, kNoMoreHelpBeforeOffer, Sub("nomo"));
    SetHelpString(kListDesk, 1, Sub("mPic"));
    SetHelpString(kListDesk, kPurchaseFieldHelp, Sub("purc"));
    SetHelpString(kListButtons, 3, Sub("quer"));
    SetHelpString(kListAdvice, 18, Sub("ForM"));
    if (TView* wait = Sub("wait"))
        if (auto* text = dynamic_cast<TStaticText*>(wait->FindSubView(Id("text")))) {
            text->SetTextStyle(MakeTextStyle(0, 14, kInfoShadow), false);
            text->SetJustification(1, false);
        }
    // The sound is kept on the button so that PressByKey can play the same one for a key press.
    if (auto* accept = dynamic_cast<TPictureButton*>(Sub("acce"))) accept->fClickSound = kAnswerSound;
    if (auto* reject = dynamic_cast<TPictureButton*>(Sub("reje"))) reject->fClickSound = kAnswerSound;
    if (auto* advice = dynamic_cast<TPictureButton*>(Sub("ForM"))) advice->fClickSound = 7000;
}

// The five message values are buyer, seller, quantity, price and commodity, in that order. The
// price keeps its 32 bits; the others are cut to 16.
void TOfferDeskPicture::TakeMessage(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e)
{
    PresentOffer(int16_t(a), int16_t(b), int16_t(c), d, int16_t(e));
}

// Stores the offer, then takes one of two ways: a power that does not decide gets the waiting
// panel and an early return, the deciding buyer gets the filled-in sheet.
void TOfferDeskPicture::PresentOffer(int16_t buyer, int16_t seller, int16_t quantity, int32_t price,
                                     int16_t commodity)
{
    const int16_t local = LocalPower();
    // This must be settled before the next line replaces a buyer of -1 with the local power;
    // tested afterwards, a message without a buyer would look like an offer to this player.
    const bool decides = buyer != -1 && buyer == local;
    if (buyer == -1) buyer = seller = local;
    fBuyer = buyer;
    fSeller = seller;
    // The zero tells ShowTradeBook to use the waiting panel and GiveFieldTheKeys to leave the keys
    // alone.
    fPrice = decides ? price : 0;
    fCommodity = commodity;
    fQuantity = decides ? quantity : int16_t(0);
    fStopFlag = 0;

    if (auto* bar = dynamic_cast<TInfoBarText*>(Sub("curs"))) {
        gInfoBar = bar;
        bar->SetColors(kInfoText, kInfoShadow);
    } else {
        ReportNilPointer("UOfferDesk");
    }
    SetViewHelpText(std::string(), this);

    const std::string commodityName = CommodityName(commodity, kListCommoditiesInText);
    const std::string sellerName = StoredCountryName(seller);
    std::string priceText;
    FormatMoney(price, priceText);
    const std::string quantityText = std::to_string(quantity);

    TView* sheet = Sub("shee");
    TView* wait = Sub("wait");
    if (!decides) {
        TView* icon = wait ? wait->FindSubView(Id("icow")) : nullptr;
        std::string message;
        // The range test also guards the picture number below: commodity 3 shows picture 703,
        // while a number outside the list gets the general text and no icon.
        if (commodity == kNoParticularCommodity || commodity < 0 || commodity >= kNumCommodities) {
            message = ListText(kListDesk, 11);
            if (icon) {
                icon->SetShown(false, true);
                SetViewHelpText(std::string(), icon);
            }
        } else {
            message = ListText(kListDesk, 10);
            if (auto* picture = dynamic_cast<TPicture*>(icon)) {
                picture->SetPicture(int16_t(kCommodityIcon + commodity), false);
                picture->SetShown(true, true);
            }
        }
        if (auto* text = dynamic_cast<TStaticText*>(wait ? wait->FindSubView(Id("text")) : nullptr))
            text->SetText(F(message, {commodityName}), true);
        Park(sheet, kDeskParked, true);
        // With the book open the waiting panel stays off the desk; closing the book brings it in,
        // since fPrice is 0 by now.
        if (!fBookOpen) Park(wait, kDeskWaitShown, true);
        if (TView* advice = Sub("ForM")) advice->SetEnabledRedraw(false, false);
        if (TWindow* window = GetOwningWindow()) window->Update();
        return;
    }

    // Closing the book picks the panel by fPrice, so the price has to be stored before this call.
    // It returns at once when the book is already closed, which is why both panels are still
    // placed explicitly below.
    ShowTradeBook(false);
    Park(sheet, kDeskSheetShown, false);
    Park(wait, kDeskParked, false);
    for (const char* id : {"acce", "reje", "ForM"})
        if (TView* button = Sub(id)) button->SetEnabledRedraw(true, false);
    // Role 0 gets no sound for a new offer.
    if (gSimMgr && gSimMgr->fNetworkRole != 0) PlayWidgetSound(kOfferSound);

    if (auto* offer = dynamic_cast<TStaticText*>(Sub("offe"))) {
        StyleText(offer, 12, kDeskText, 1);
        offer->SetText(F(ListText(kListDesk, 12), {sellerName, quantityText, commodityName, priceText}), true);
    }
    if (auto* label = dynamic_cast<TStaticText*>(Sub("purT"))) {
        StyleText(label, 12, kDeskText, -1);
        label->SetTextFromResource(kListDesk, 14, true);
    }
    if (auto* unit = dynamic_cast<TStaticText*>(Sub("unit"))) {
        StyleText(unit, 12, kDeskText, -2);
        unit->SetTextFromResource(kListDesk, 15, true);
    }
    if (auto* stop = dynamic_cast<TStaticText*>(Sub("noof"))) {
        StyleText(stop, 12, kDeskText, -2);
        stop->SetText(F(ListText(kListDesk, 15), {CommodityName(commodity)}), false);
        FitTextLegibly(*stop, kDeskLabelSize); // "No more Canned Food" on its one short line
        stop->ForceRedraw();
        // The box and its label say what a tick does.
        const std::string help = F(ListText(kListDesk, kNoMoreHelpItem), {CommodityName(commodity)});
        // The cast gives both list entries the type TView*; without it the compiler cannot deduce
        // the list's type.
        for (TView* view : {static_cast<TView*>(stop), Sub("nomo")})
            if (view) SetViewHelpText(help, view);
    }

    const TGreatPower* power = PowerAt(local);
    const int32_t free = power ? power->GetFreeMerchantCapacity() : 0;
    if (auto* capacity = dynamic_cast<TNumberText*>(Sub("mCap"))) {
        StyleText(capacity, 14, kFieldText, 1);
        capacity->SetValue(free, true);
    }
    if (sheet) sheet->ForceRedraw();

    // The amount is cut to the free merchant capacity, and the flag remembers whether it was. An
    // offer of 10 with 6 free leaves 6 and the flag at 0, so AnswerOffer explains a larger entry
    // with the message that names the 6. A negative capacity gives 0. The offer's sentence above
    // still names the full 10.
    fFullAmountFits = 1;
    if (fQuantity > free) {
        fQuantity = int16_t(std::max(0, free));
        fFullAmountFits = 0;
    }
    if (auto* field = dynamic_cast<TNumberText*>(Sub("purc"))) {
        // AnswerOffer checks the typed number against this maximum.
        field->fMaximum = fQuantity;
        StyleText(field, 14, kFieldText, 1);
        field->SetValue(fQuantity, true);
        field->BecomeTarget();
        // The range is wide enough for the whole number, so the first key typed replaces the
        // suggested amount.
        field->SetSelection(0, 32767);
    } else {
        ReportNilPointer("UOfferDesk");
    }
    if (auto* icon = dynamic_cast<TPicture*>(Sub("icon"))) icon->SetPicture(int16_t(kCommodityIcon + commodity), true);

    // Kept for AnswerOffer, which disables both buttons once the offer is answered.
    fAcceptButton = Sub("acce");
    fRejectButton = Sub("reje");
    for (TView* button : {fAcceptButton, fRejectButton})
        if (button) button->SetEnabledRedraw(true, false);
    if (auto* stop = dynamic_cast<TToggleButton*>(Sub("nomo"))) {
        stop->SetEnabledRedraw(true, false);
        // Each offer starts unticked, so a tick does not carry over from one commodity to the
        // next.
        stop->SetOn(false, true);
    }
    if (auto* tool = dynamic_cast<TToolBarCluster*>(Sub("tool"))) tool->ShowReadouts(local);
    for (const Rect& r : {Rect{323, 174, 544, 428}, Rect{572, 146, 616, 170}}) InvalidateRect(&r);

    if (auto* advice = dynamic_cast<TDropShadowText*>(Sub("info"))) {
        SetDropShadowTextStyle(advice, 0, 12, kInfoText, kDeskText);
        advice->SetJustification(-2, false);
    }
    // Comes after the buyer, seller and commodity are stored, because the advice is worked out
    // from those fields and not from arguments.
    UpdateAdvice();
    if (gSoundPlayer) gSoundPlayer->PlayTrack(kOfferMusic, true);
}

// Returns false when an accepted amount is out of range: the offer then stays open with the number
// selected for retyping. Rejecting is a deal of quantity 0, so it still goes to the trade manager
// and takes the state of the "no more" box with it.
bool TOfferDeskPicture::AnswerOffer(FourCC buttonId)
{
    auto* stop = dynamic_cast<TToggleButton*>(Sub("nomo"));
    auto* field = dynamic_cast<TNumberText*>(Sub("purc"));
    if (!Sub("clus") || !stop || !field) ReportNilPointer("UOfferDesk");
    fStopFlag = stop && stop->IsOn() ? 1 : 0;
    // The typed text is read whole: a number too large for the quantity counts as above the maximum, never
    // as what is left of it after cutting.
    const int64_t typed = field ? int64_t(ParseDecimal(field->GetText())) : 0;
    int32_t quantity = 0;
    // Only accepting looks at the typed number; a rejection goes through whatever the field holds.
    if (buttonId == Id("acce")) {
        const int32_t maximum = field ? field->fMaximum : 0;
        // With a maximum of 6, typing 9 is refused, while 6 and 0 pass; accepting 0 sends the same
        // deal as rejecting.
        if (typed > maximum || typed < 0) {
            const std::string message = fFullAmountFits ? ListText(kListDesk, 16)
                                                        : F(ListText(kListDesk, 17), {std::to_string(maximum)});
            if (gDisplayMgr) gDisplayMgr->ShowMessage(message, 0);
            if (field) field->SetSelection(0, 32767);
            return false;
        }
        quantity = int32_t(typed);
    }
    // The cast loses nothing: the number is at most the field's maximum, which PresentOffer took
    // from a 16-bit quantity.
    fQuantity = int16_t(quantity);
    // The deal runs before the toolbar is refreshed below, so the readouts are taken after it.
    if (gTradeMgr) gTradeMgr->ExecuteDeal(fBuyer, fSeller, fQuantity, fPrice, fCommodity, fStopFlag != 0, false);
    // GiveFieldTheKeys looks at the accept button, so disabling it also stops the amount field
    // from taking the keys back before the next offer.
    for (TView* button : {fAcceptButton, fRejectButton})
        if (button) button->SetEnabledRedraw(false, false);
    if (fQuantity != 0)
        if (auto* tool = dynamic_cast<TToolBarCluster*>(Sub("tool"))) tool->ShowReadouts(fBuyer);
    // A machine in network role 2 does not post the next step itself; other roles do, and so does
    // a desk without a simulation manager.
    if (!gSimMgr || gSimMgr->fNetworkRole != 2) TNextTradeCommand::InitAndPost();
    return true;
}

void TOfferDeskPicture::ShowTradeBook(bool open)
{
    // Asking for the state the book is already in does nothing, so callers need not check first
    // and no sound is repeated.
    if (open == (fBookOpen != 0)) return;
    // The book takes the place of whichever panel is in use: the waiting panel without an offer,
    // otherwise the sheet.
    TView* sheet = fPrice == 0 ? Sub("wait") : Sub("shee");
    TView* book = Sub("book");
    // The amount field is hidden while the book is open and comes back when it closes.
    if (TView* field = Sub("purc")) field->SetShown(!open, false);
    auto* tabs = dynamic_cast<TDealTabControl*>(Sub("tabs"));
    if (open) {
        Park(book, kDeskBookShown, true);
        Park(sheet, kDeskParked, true);
        SetPicture(kOfferDeskBookPicture, true);
        PlayWidgetSound(kBookOpenSound);
        if (tabs) {
            tabs->SetUp(kBookTabPicture, DealTabsOilKnown());
            tabs->ForceRedraw();
            SetHelpString(kListDesk, 4, tabs);
        }
        SetHelpString(kListDesk, 1, Sub("list"));
        fBookOpen = 1;
        return;
    }
    Park(book, kDeskParked, true);
    // The panel is chosen by the price at closing time, so a book opened while waiting and closed
    // by a new offer gives way to the sheet.
    Park(sheet, fPrice == 0 ? kDeskWaitShown : kDeskSheetShown, true);
    SetPicture(kOfferDeskPicture, true);
    PlayWidgetSound(kBookCloseSound);
    // The book and the tabs are both set to -1, no commodity, so nothing stays selected from the
    // last visit.
    if (auto* pages = dynamic_cast<TTradeBookView*>(book)) pages->ShowCommodity(-1);
    if (tabs) {
        tabs->SetUp(kTabPicture, DealTabsOilKnown());
        tabs->SetSelectedTab(-1, true);
        SetHelpString(kListDesk, 2, tabs);
    }
    SetViewHelpText(std::string(), Sub("list"));
    fBookOpen = 0;
}

// Called after each event and mouse release, since either may have moved the keyboard target
// elsewhere.
void TOfferDeskPicture::GiveFieldTheKeys()
{
    auto* field = dynamic_cast<TNumberText*>(Sub("purc"));
    const TView* accept = Sub("acce");
    // The field takes the keys only while an offer is open to answer: a price is set, the book is
    // closed, the field is shown and the accept button is enabled.
    if (!field || fPrice == 0 || fBookOpen || !field->fShown || !accept || !accept->IsEnabled()) return;
    field->BecomeTarget();
}

// Collects what AdviceText needs from the managers and the stored offer. A missing manager gives
// mode 0 or embassy level 0, and a missing buyer or unknown commodity returns before any goods are
// counted.
OfferAdviceFacts TOfferDeskPicture::GatherAdviceFacts() const
{
    OfferAdviceFacts facts;
    facts.fMode = gHelpMgr ? gHelpMgr->fOfferTextMode : 0;
    facts.fEmbassy = gDiplomacyMgr ? gDiplomacyMgr->GetEmbassyLevel(fBuyer, fSeller) : 0;
    const TCountry* seller = fSeller >= 0 && fSeller < kNumCountries ? gCountries[size_t(fSeller)] : nullptr;
    facts.fSellerInEmpire = seller && seller->IsInEmpireOf(fBuyer);
    // Favourites are stored for minor nations only, counted from the first of them: with seven
    // great powers, seller 9 reads slot 2. A great power as seller leaves the field at its
    // default.
    if (gDiplomacyMgr && fSeller >= kNumGreatPowers && fSeller < kNumCountries)
        facts.fFavouredPower = gDiplomacyMgr->fTradeFavourite[size_t(fSeller - kNumGreatPowers)];
    const TGreatPower* buyer = PowerAt(fBuyer);
    if (!buyer || fCommodity < 0 || fCommodity >= kNumCommodities) return facts;
    // Adds to the facts instead of setting them, so that two commodities can be summed.
    const auto figures = [&](int32_t c) {
        facts.fStock += buyer->fCity ? buyer->GetStock(c) : 0;
        facts.fTraded += buyer->fTraded[size_t(c)];
        facts.fCollected += buyer->fTransport[size_t(c)];
    };
    // Cotton and wool feed the same mill, so their supplies are summed but the need is taken once.
    // With 3 cotton and 4 wool in stock, 7 stand against the 8 of a mill of capacity 4.
    if (fCommodity == kCotton || fCommodity == kWool) {
        figures(kCotton);
        figures(kWool);
        facts.fNeed = IndustryNeed(*buyer, kCotton);
    } else {
        figures(fCommodity);
        // This is 0 for food and is replaced below. With 2 in stock, 3 traded, 5 collected and 4
        // workers unfed the need becomes 14, above the 10 at hand; with none unfed it equals the
        // 10, and AdviceText sees no need.
        facts.fNeed = IndustryNeed(*buyer, fCommodity);
    }
    // Food is not the industry's but the workers': it is needed while the next meal would leave some unfed.
    if (IsFood(fCommodity))
        facts.fNeed = facts.fStock + facts.fTraded + facts.fCollected + FoodShortfall(*buyer);
    return facts;
}

// Mode 1 gives a recommendation, mode 2 the facts behind it, and any other mode a fixed text. The
// facts come in as an argument, so the wording depends on them and not on the desk's stored offer.
std::string TOfferDeskPicture::AdviceText(const OfferAdviceFacts& facts, int16_t seller, int16_t buyer,
                                          const std::string& sellerName, int16_t commodity)
{
    const std::string commodityName = CommodityName(commodity, kListCommoditiesInText);
    // The names come stored, with their grammar class: each text puts them in the form its place needs.
    const auto text = [](int32_t n, std::initializer_list<std::string_view> args) {
        std::string out;
        FormatText(out, ListText(kListAdvice, n), args, LanguageWordForms());
        return out;
    };
    if (facts.fMode == 1) {
        // The two reasons to buy: an embassy with a seller outside the buyer's empire, and goods
        // still needed. The need has to exceed the supply: 8 against 3 + 2 + 2 counts, 8 against 8
        // does not.
        const bool a = facts.fEmbassy >= 1 && !facts.fSellerInEmpire;
        const bool b = facts.fNeed > facts.fStock + facts.fTraded + facts.fCollected;
        if (!a && !b) {
            // With neither reason the advice changes its wording; a seller in the empire has its
            // own sentence and no lead before it.
            const std::string lead = facts.fSellerInEmpire ? std::string() : ListText(kListAdvice, 5);
            const std::string part1 = facts.fSellerInEmpire ? text(16, {sellerName}) : text(6, {sellerName});
            return lead + part1 + text(7, {commodityName});
        }
        const std::string part1 = !a ? std::string()
                                  : facts.fEmbassy == 2 ? text(1, {sellerName})
                                                        : text(2, {sellerName});
        return ListText(kListAdvice, 0) + part1 + (b ? text(3, {commodityName}) : text(4, {commodityName}));
    }
    if (facts.fMode == 2) {
        std::string part1;
        // The order of these tests matters: a great power has no favourite to look up, and the
        // last text names the favoured power, so the case of no favourite must be caught before
        // it.
        if (seller < kNumGreatPowers)
            part1 = text(8, {sellerName});
        else if (facts.fFavouredPower == buyer)
            part1 = text(14, {sellerName});
        else if (!IsGreatPowerId(facts.fFavouredPower))
            part1 = text(kFavoursNobodyItem, {sellerName});
        else
            part1 = text(9, {sellerName, StoredCountryName(facts.fFavouredPower)});
        std::string part2;
        if (facts.fEmbassy == 2)
            part2 = facts.fSellerInEmpire ? text(15, {sellerName}) : text(10, {sellerName});
        else if (facts.fEmbassy == 1)
            part2 = text(11, {sellerName});
        else
            part2 = text(12, {sellerName});
        // The figures fill the template by position, after the name: stock, need, collected,
        // traded. The name is the label form here, not the one for use inside a sentence.
        const std::string part3 =
            text(13, {CommodityName(commodity), std::to_string(facts.fStock), std::to_string(facts.fNeed),
                      std::to_string(facts.fCollected), std::to_string(facts.fTraded)});
        return part1 + part2 + part3;
    }
    return ListText(kListDesk, 9);
}

void TOfferDeskPicture::UpdateAdvice()
{
    auto* info = dynamic_cast<TStaticText*>(Sub("info"));
    if (!info) return;
    const OfferAdviceFacts facts = GatherAdviceFacts();
    // The fixed text of mode 0 is justified differently from the longer advice, so this is set
    // again on each change of mode.
    info->SetJustification(facts.fMode == 0 ? 1 : -2, false);
    // The area is marked in the parent view, one pixel further to the left and top than the pane:
    // a frame from (100, 50) is repainted from (99, 49).
    Rect frame = info->GetFrame();
    frame.left -= 1;
    frame.top -= 1;
    if (info->fSuperView) info->fSuperView->InvalidateRect(&frame);
    info->SetText(AdviceText(facts, fSeller, fBuyer, StoredCountryName(fSeller), fCommodity), true);
}

int32_t TOfferDeskPicture::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    auto* view = dynamic_cast<TView*>(source);
    // A source that is not a view gets id 0, which matches none of the panes below, so the event
    // just goes on to the base class.
    const FourCC id = view ? view->fIdentifier : 0;
    if (number >= kEvtDealTab && number < kEvtDealTab + kDealTabCount && id == Id("tabs")) {
        // The event number carries the tab: kEvtDealTab + 2 is tab 2, turned into a commodity for
        // the present set of tabs.
        const int16_t commodity = DealTabCommodity(number - kEvtDealTab, DealTabsOilKnown());
        if (!fBookOpen)
            ShowTradeBook(true);
        else
            PlayWidgetSound(kTabSound);
        if (auto* book = dynamic_cast<TTradeBookView*>(Sub("book"))) book->ShowCommodity(commodity);
    } else if (number == kEvtButton && (id == Id("acce") || id == Id("reje"))) {
        AnswerOffer(id);
    } else if (number == kEvtButton && id == Id("ForM")) {
        if (gHelpMgr) gHelpMgr->CycleOfferTextMode();
        UpdateAdvice();
    } else if (number == kEvtZone && id == Id("done")) {
        ShowTradeBook(false);
    }
    // The base class gets the event even when it was handled above. Its result is kept, because
    // the desk may have been freed by then and its panes must not be touched.
    const int32_t result = TControl::DoEvent(number, source, event);
    if (!IsFreed()) GiveFieldTheKeys();
    return result;
}

// Posts the event of a button press, so a key takes the same way through DoEvent and AnswerOffer
// as a click. The sound is played here because no click takes place; a null button does nothing.
void TOfferDeskPicture::PressByKey(TView* button)
{
    if (!button) return;
    if (auto* picture = dynamic_cast<TPictureButton*>(button)) PlayWidgetSound(picture->fClickSound);
    PostViewEvent(this, kEvtButton, button);
}

int32_t TOfferDeskPicture::DoKeyEvent(KeyEventRec& key)
{
    // Return (13) and code 3 accept, Escape (27) rejects; other keys go to the base class. Those
    // three report the key as handled even if the button is not found.
    if (key.fCode == 3 || key.fCode == 13)
        PressByKey(Sub("acce"));
    else if (key.fCode == 27)
        PressByKey(Sub("reje"));
    else
        return TPicture::DoKeyEvent(key);
    return 1;
}

bool TOfferDeskPicture::HandleMouseUp(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    for (TView* button : {fAcceptButton, fRejectButton})
        if (button && button->fShown) button->SetShown(false, true);
    const bool handled = TView::HandleMouseUp(where, event, b, c);
    // Handling the release may have freed the desk, so the field is looked up only if it is still
    // alive.
    if (!IsFreed()) GiveFieldTheKeys();
    return handled;
}
