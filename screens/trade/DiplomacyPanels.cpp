// The diplomacy screen's side panels and the map key.
#include "screens/trade/DiplomacyPanels.h"

#include <algorithm>

#include "framework/UPictureButton.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "screens/map/UMacViewMgr.h"
#include "screens/trade/DiplomacyMapView.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/countries/UMinor.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/managers/TTechMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/text/TLanguageMgr.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"

// Draws the diplomacy screen's side panels and map key, and turns button presses into the state
// that the map view holds. When a tool panel is activated it selects a starting button and sets
// the map's tool to match; later radio events change fTool and fToolIndex. The information panel
// changes the map's mode instead and passes it on to the key, which reads the panel's goods list
// and the map's selection when it draws. The offers panel works differently: it shows a question
// and pumps messages until a button, a key or the loss of the screen ends the wait.
const os::RuntimeClass TPanelView::kRuntimeClass = os::DeclareClass<TPanelView, TView>("TPanelView");
const os::RuntimeClass TTreatiesView::kRuntimeClass =
    os::DeclareClass<TTreatiesView, TPanelView>("TTreatiesView");
const os::RuntimeClass TGrantsView::kRuntimeClass = os::DeclareClass<TGrantsView, TPanelView>("TGrantsView");
const os::RuntimeClass TTradePanelView::kRuntimeClass =
    os::DeclareClass<TTradePanelView, TPanelView>("TTradePanelView");
const os::RuntimeClass TInfoPanelView::kRuntimeClass =
    os::DeclareClass<TInfoPanelView, TPanelView>("TInfoPanelView");
const os::RuntimeClass TCouncilPanelView::kRuntimeClass =
    os::DeclareClass<TCouncilPanelView, TPanelView>("TCouncilPanelView");
const os::RuntimeClass TOffersPanelView::kRuntimeClass =
    os::DeclareClass<TOffersPanelView, TPanelView>("TOffersPanelView");
const os::RuntimeClass TMapKey::kRuntimeClass = os::DeclareClass<TMapKey, TPicture>("TMapKey");

namespace {

constexpr const char* kSource = "UDiplomacyPanels";
constexpr int32_t kEventRadio = 12;
constexpr int32_t kEventButton = 10;
// Captions take this colour for the text and the next one for the shadow. The text widgets of the
// offers panel and the map key use the same two ids the other way round.
constexpr int32_t kCaptionText = 11112;
constexpr int32_t kCaptionShadow = 11115;
constexpr int16_t kOfferClickSound = 5000;
constexpr FourCC kAccept = MakeFourCC("acce");
constexpr FourCC kReject = MakeFourCC("reje");
// TMapKey::PostCreate subtracts this from the names' screen positions, so it must change when the
// key is moved: 369, 376 on the screen becomes 44, 19 within the key.
constexpr Point kMapKeyAt{325, 357}; // the key's place on the screen

// The array type admits only literals of four characters, so an id of the wrong length does not
// compile.
FourCC Id(const char (&id)[5])
{
    return MakeFourCC(id);
}

// The n of a member id like 'scr3' (its last character a digit), or -1.
int32_t DigitOf(FourCC id)
{
    // The last character sits in the lowest byte. That is also why the event handlers compare id
    // >> 8: it leaves the first three characters, the family a button belongs to.
    const int32_t last = int32_t(id & 0xFF);
    return last >= '0' && last <= '9' ? last - '0' : -1;
}

// A null source, or one that is no view, gives kNoIdentifier, so the handlers need no test of
// their own.
FourCC SourceId(TEventHandler* source)
{
    auto* view = dynamic_cast<TView*>(source);
    return view ? view->fIdentifier : kNoIdentifier;
}

TCountry* CountryAt(int32_t i)
{
    return i >= 0 && i < kDipMapCountries ? gCountries[i] : nullptr;
}

// Without a manager nobody counts as being at war, and the offer texts fall back to their plain
// forms.
bool AtWar(int32_t a, int32_t b)
{
    return gDiplomacyMgr && gDiplomacyMgr->AreAtWar(a, b);
}

// The nations' names come stored, with their grammar class: each text puts them in the form its place needs.
std::string Format(const std::string& templ, std::initializer_list<std::string_view> args)
{
    std::string out;
    FormatText(out, templ, args, LanguageWordForms());
    return out;
}

std::string Number(int32_t n)
{
    return std::to_string(n);
}

// The callers set the map's tool themselves right afterwards, so the member named here and that
// tool must agree. A missing cluster is reported, and the caller still goes on to set its tool.
void SelectInCluster(TView* panel, const char (&cluster)[5], const char (&member)[5])
{
    auto* group = dynamic_cast<TCluster*>(panel->FindSubView(Id(cluster)));
    if (!group) {
        ReportNilPointer(kSource);
        return;
    }
    SetViewHelpText(std::string(), group);
    group->SetSelection(Id(member));
}

// A 32 x 24 commodity icon of the map view manager's strip at the frame rectangle, index 16 transparent.
void DrawCommodityCell(int32_t commodity, const Rect& destination)
{
    if (!gMacViewMgr || !gMacViewMgr->fCommodityIconStrip || !gMacViewMgr->fCommodityIconStrip->fImage)
        return;
    const os::Image& strip = *gMacViewMgr->fCommodityIconStrip->fImage;
    os::Image cell(32, 24, true);
    // The pixels are copied as they are, so the cell needs the strip's palette to show the same
    // colours.
    cell.fPalette = strip.fPalette;
    // The icons lie side by side in the strip: commodity 13 starts at x = 416.
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 32; ++x) cell.SetPixel(x, y, strip.GetPixel(32 * commodity + x, y));
    DrawImageInFrame(cell, destination, 16);
}

} // namespace

// Takes a screen position and makes it local by subtracting the origin of the view being drawn.
// Justification 0 starts the text at the point, 1 centres it there and -1 ends it there. A
// negative font leaves the choice to SetPortTextStyle.
void DrawPanelCaption(const std::string& text, Point screen, Point origin, int16_t size,
                      int16_t justification, int16_t font)
{
    auto style = [&](int32_t colour) {
        if (font >= 0)
            SetPortTextStyleEx(0, size, colour, font);
        else
            SetPortTextStyle(0, size, colour);
    };
    // The style has to be set before StringWidth is called, because the width is measured in the
    // port's current text style. The shadow goes first, one pixel right and down, so that the text
    // is drawn over it.
    style(kCaptionShadow);
    int32_t x = screen.h - origin.h;
    const int32_t y = screen.v - origin.v;
    if (justification == 1) x -= StringWidth(text) / 2;
    if (justification == -1) x -= StringWidth(text);
    MoveTo(int16_t(x + 1), int16_t(y + 1));
    DrawString(text);
    style(kCaptionText);
    MoveTo(int16_t(x), int16_t(y));
    DrawString(text);
}

// ---- TPanelView ----

void TPanelView::PostCreate(int32_t context)
{
    TView::PostCreate(context);
    fMap = dynamic_cast<TDiplomacyMapView*>(fSuperView);
}

// Looks again for as long as the map is null, so a panel that was not yet under the map at
// PostCreate can still find it later. The result stays null under any other superview, which is
// why callers test it.
TDiplomacyMapView* TPanelView::Map()
{
    if (!fMap) fMap = dynamic_cast<TDiplomacyMapView*>(fSuperView);
    return fMap;
}

void TPanelView::Caption(const std::string& text, Point screen, int16_t size, int16_t justification,
                         int16_t font)
{
    DrawPanelCaption(text, screen, GetGlobalOrigin(), size, justification, font);
}

void TPanelView::Title(int32_t item)
{
    Caption(DipText(kListDiplomacyScreen, item), Point{72, 367}, 14);
}

// ---- The treaties panel ----

void TTreatiesView::PostCreate(int32_t context)
{
    TPanelView::PostCreate(context);
    // 'scr0' to 'scr6' take items 55 to 61, so 'scr5' gets item 60. A button that is not found is
    // passed over.
    for (int32_t n = 0; n <= 6; ++n) {
        const char id[5] = {'s', 'c', 'r', char('0' + n), 0};
        if (TView* member = FindSubView(MakeFourCC(id)))
            SetViewHelpText(DipText(kListDiplomacyScreen, 55 + n), member);
    }
    SetViewHelpText(std::string(), this);
}

void TTreatiesView::Activate()
{
    // 'scr5' is entry 5 of kTools in DoEvent, the consulate tool; the two lines must be changed
    // together.
    SelectInCluster(this, "scro", "scr5");
    if (Map()) Map()->fTool = kToolConsulate;
}

int32_t TTreatiesView::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    // Indexed by the digit of the pressed button, so the order must follow the ids: 'scr3' gives
    // kToolPeace.
    static constexpr std::array<int32_t, 7> kTools = {
        kToolEmpire, kToolAlliance, kToolNonAggression, kToolPeace, kToolWar, kToolConsulate, kToolEmbassy};
    const int32_t n = DigitOf(SourceId(source));
    // The first three characters are compared as well, since DigitOf accepts any id that ends in a
    // digit and another radio button could otherwise change the tool.
    if (number == kEventRadio && n >= 0 && n <= 6 && (SourceId(source) >> 8) == (Id("scr0") >> 8) && Map())
        Map()->fTool = kTools[size_t(n)];
    return TView::DoEvent(number, source, event);
}

void TTreatiesView::Draw(const Rect& rect)
{
    (void)rect;
    Title(32);
    // The lower row's captions stand a few pixels below their buttons, clear of them.
    static constexpr std::array<Point, 7> kAt = {
        {{131, 417}, {131, 471}, {324, 417}, {275, 471}, {382, 471}, {491, 471}, {443, 417}}};
    // Caption k reads item 6 + k. The map key draws the same seven items in its mode 4, so a
    // change to these texts shows in both places.
    for (int32_t k = 0; k < 7; ++k) Caption(DipText(kListDiplomacyScreen, 6 + k), kAt[size_t(k)], 10, 1, 1);
}

// ---- The grants panel ----

void TGrantsView::PostCreate(int32_t context)
{
    TPanelView::PostCreate(context);
    // 'doc0' to 'doc7' take items 62 to 69, straight after those of the treaty buttons.
    for (int32_t n = 0; n <= 7; ++n) {
        const char id[5] = {'d', 'o', 'c', char('0' + n), 0};
        if (TView* member = FindSubView(MakeFourCC(id)))
            SetViewHelpText(DipText(kListDiplomacyScreen, 62 + n), member);
    }
    SetViewHelpText(std::string(), this);
}

void TGrantsView::Activate()
{
    SelectInCluster(this, "docs", "doc0");
    if (Map()) {
        // The trade panel writes the same field, so the index is reset along with the tool; a
        // leftover policy index would otherwise be read as a choice of grant.
        Map()->fToolIndex = 0;
        Map()->fTool = kToolGrant;
    }
}

int32_t TGrantsView::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    const int32_t n = DigitOf(SourceId(source));
    if (number == kEventRadio && n >= 0 && n <= 7 && (SourceId(source) >> 8) == (Id("doc0") >> 8) && Map()) {
        // The buttons come in pairs, one pair to an amount, with the even one for a single grant
        // and the odd one for a recurring grant: 'doc5' gives the recurring tool with index 2.
        Map()->fTool = n % 2 == 0 ? kToolGrant : kToolRecurringGrant;
        Map()->fToolIndex = int16_t(n / 2);
    }
    return TView::DoEvent(number, source, event);
}

void TGrantsView::Draw(const Rect& rect)
{
    (void)rect;
    Title(33);
    Caption(DipText(kListDiplomacyScreen, 34), Point{200, 367}, 12);
    // Centred: "Once" and "Every turn" under the legend's two groups of signs, each amount under its
    // pair of buttons (once, every turn).
    static constexpr std::array<std::pair<int32_t, Point>, 6> kCentred = {
        {{35, {422, 384}}, {36, {488, 384}}, {38, {114, 470}}, {39, {251, 470}}, {40, {388, 470}}, {41, {524, 470}}}};
    for (const auto& [item, at] : kCentred) Caption(DipText(kListDiplomacyScreen, item), at, 12, 1);
    const int32_t local = DiplomacyLocalPower();
    const TGreatPower* power = local >= 0 && local < kDipMapGreatPowers ? gGreatPowers[local] : nullptr;
    std::string money;
    // Without a valid local great power the total is written as zero and the line is still drawn.
    FormatMoney(power ? power->GetTotalGrants() : 0, money);
    Caption(DipText(kListDiplomacyScreen, 37) + " " + money, Point{72, 391}, 12);
}

// ---- The trade panel ----

void TTradePanelView::PostCreate(int32_t context)
{
    TPanelView::PostCreate(context);
    if (TView* cluster = FindSubView(Id("clus"))) {
        for (int32_t n = 0; n <= 6; ++n) {
            const char id[5] = {'t', 'r', 'a', char('a' + n), 0};
            // 'traa' to 'trag' take items 70 to 76. The cluster's direct members are all gone
            // through, so each one that bears the id gets the text, not just the first.
            for (TView* member : cluster->fSubViews)
                if (member->fIdentifier == MakeFourCC(id))
                    SetViewHelpText(DipText(kListDiplomacyScreen, 70 + n), member);
        }
        if (TView* link = cluster->FindSubView(Id("link")))
            SetViewHelpText(DipText(kListDiplomacyScreen, 77), link);
    }
    SetViewHelpText(" ", this);
}

void TTradePanelView::Activate()
{
    // Index 0 belongs to 'traa', as DoEvent counts the index from the letter 'a'.
    SelectInCluster(this, "clus", "traa");
    if (Map()) {
        Map()->fToolIndex = 0;
        Map()->fTool = kToolTradePolicy;
    }
}

int32_t TTradePanelView::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    const FourCC id = SourceId(source);
    // An event whose source is the panel itself changes no tool. Whatever happens here, the event
    // still goes on to TView.
    if (number == kEventRadio && Map() && source != this) {
        if (id == Id("link")) {
            // The index is left as it was: DiplomacyOrderText reads none for the empire embargo.
            Map()->fTool = kToolEmpireEmbargo;
        } else if ((id >> 8) == (Id("traa") >> 8)) {
            const int32_t n = int32_t(id & 0xFF) - 'a';
            // The test keeps the index inside kTradePolicyValues: 'trad' gives 3. The entry that
            // equals kTradePolicyEmbargo switches to the embargo tool, and the index is set in
            // either case because the policy value is looked up from it.
            if (n >= 0 && n <= 6) {
                Map()->fToolIndex = int16_t(n);
                Map()->fTool =
                    kTradePolicyValues[size_t(n)] == kTradePolicyEmbargo ? kToolEmbargo : kToolTradePolicy;
            }
        }
    }
    return TView::DoEvent(number, source, event);
}

void TTradePanelView::Draw(const Rect& rect)
{
    (void)rect;
    Title(42);
    // The figures under the short buttons stand clear of them; those above the tall ones as they were.
    static constexpr std::array<Point, 6> kAt = {
        {{82, 442}, {131, 388}, {182, 442}, {234, 388}, {285, 442}, {332, 388}}};
    for (int32_t k = 0; k < 6; ++k) Caption(DipText(kListDiplomacyScreen, 43 + k), kAt[size_t(k)], 12);
    // Each centred under its buttons: the subsidies, the embargo, the empire embargo.
    static constexpr std::array<Point, 3> kCentred = {{{213, 462}, {405, 462}, {510, 462}}};
    for (int32_t k = 0; k < 3; ++k)
        Caption(DipText(kListDiplomacyScreen, 49 + k), kCentred[size_t(k)], 12, 1);
}

// ---- The information panel ----

void TInfoPanelView::PostCreate(int32_t context)
{
    TPanelView::PostCreate(context);
    // The digits are the map's modes and the items do not follow their order: 'ovr4' takes item
    // 79, ahead of 'ovr1' with 80.
    const std::array<std::pair<const char*, int32_t>, 4> kHelp = {
        {{"ovr0", 78}, {"ovr4", 79}, {"ovr1", 80}, {"ovr2", 81}}};
    for (const auto& [id, item] : kHelp)
        if (TView* member = FindSubView(PaneId(id)))
            SetViewHelpText(DipText(kListDiplomacyScreen, item), member);
    SetViewHelpText(std::string(), this);
}

// The button, fKeyMode and the key are all put to mode 0 together, so the key's picture fits the
// button shown as pressed.
void TInfoPanelView::Activate()
{
    SelectInCluster(this, "clus", "ovr0");
    if (Map()) Map()->fTool = kToolSelect;
    fKeyMode = 0;
    if (auto* key = dynamic_cast<TMapKey*>(FindSubView(Id("mkey")))) key->SetMode(0);
}

int32_t TInfoPanelView::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    const FourCC id = SourceId(source);
    const int32_t n = DigitOf(id);
    // The digit serves directly as the mode of the map, of fKeyMode and of the key, so the ids
    // cannot be renumbered on their own. Digit 3 is refused.
    if (number == kEventRadio && (id >> 8) == (Id("ovr0") >> 8) && (n == 0 || n == 1 || n == 2 || n == 4)) {
        if (TDiplomacyMapView* map = Map()) {
            map->fMode = n;
            // The map is coloured by its mode, so its whole frame must be painted anew; the panel
            // and the key take the new mode even when there is no map.
            map->InvalidateRect(&map->fMapFrame);
        }
        fKeyMode = n;
        if (auto* key = dynamic_cast<TMapKey*>(FindSubView(Id("mkey")))) key->SetMode(n);
    }
    return TView::DoEvent(number, source, event);
}

// Fills the list of goods that the map key draws in mode 2, from the front, with -1 for an empty
// place. For a great power these are the goods 13 to 16 in which it has orders on the market; for
// a minor they are its largest resources, four at most. The list is cleared first, so an unknown
// country leaves it empty rather than showing the previous one's goods.
void TInfoPanelView::SetCountry(int32_t country)
{
    fKeyList.fill(-1);
    const TCountry* c = CountryAt(country);
    if (!c) return;
    if (country < kDipMapGreatPowers) {
        size_t k = 0;
        for (int32_t good = 13; good <= 16; ++good)
            if (gTradeMgr && gTradeMgr->fMarket[size_t(good)].fOrders[size_t(country)] != 0 &&
                k < fKeyList.size())
                fKeyList[k++] = int16_t(good);
        return;
    }
    const auto* minor = dynamic_cast<const TMinor*>(c);
    if (!minor) return;
    std::array<std::pair<int32_t, int16_t>, 7> figures{};
    // Each figure is paired with its resource number, so that the number is still known after the
    // sort.
    for (int32_t r = 0; r < 7; ++r) figures[size_t(r)] = {minor->fResourceSlots[size_t(r)], int16_t(r)};
    // Resource 6 counts only once kTechOil exists in the world. At zero it sorts behind the
    // positive figures, and the last loop drops it.
    if (!(gTechMgr && gTechMgr->ExistsInWorld(kTechOil))) figures[6].first = 0;
    // Sorts by figure, largest first. Figures 3, 0, 5, 1, 0, 2, 4 for resources 0 to 6 give the
    // list 2, 6, 0, 5; without the oil technology it would be 2, 0, 5, 3.
    for (size_t i = 0; i <= 5; ++i)
        for (size_t j = i + 1; j <= 6; ++j)
            if (figures[j].first > figures[i].first) std::swap(figures[i], figures[j]);
    // Zero figures are left out, so a minor with two resources fills two places and the others
    // stay at -1.
    for (size_t k = 0; k < 4; ++k)
        if (figures[k].first > 0) fKeyList[k] = figures[k].second;
}

void TInfoPanelView::Draw(const Rect& rect)
{
    (void)rect;
    TDiplomacyMapView* map = Map();
    const int32_t s = map ? map->fSelected : -1;
    const TCountry* country = CountryAt(s);
    Title(0);
    Caption(CountryStartingName(s), Point{167, 367}, 14);
    Caption(DipText(kListDiplomacyScreen, 1), Point{72, 408}, 12);
    // With no country selected the panel ends here, after the title, the name line and the first
    // label; the lines below all read the country.
    if (!country) return;
    const int32_t status = country->fStatus;
    const bool great = s < kDipMapGreatPowers;
    // A conquered minor gets neither the two labels for minors nor the trade favourite; its line
    // about the conqueror and its count of provinces remain.
    const bool minorInPlay = !great && !IsConqueredStatus(status);
    if (great) {
        Caption(DipText(kListDiplomacyScreen, 2), Point{72, 425}, 12);
        Caption(DipText(kListDiplomacyScreen, 3), Point{72, 442}, 12);
    } else if (minorInPlay) {
        Caption(DipText(kListDiplomacyScreen, 97), Point{72, 425}, 12);
        Caption(DipText(kListDiplomacyScreen, 98), Point{72, 442}, 12);
    }
    // The status less its base is the index of the owner, so kStatusEmpireBase + 3 names country
    // 3. The stored name is used because Format puts it into the form the sentence needs.
    if (IsEmpireStatus(status))
        Caption(Format(DipText(kListDiplomacyScreen, 22), {StoredCountryName(status - kStatusEmpireBase)}),
                Point{72, 390}, 12);
    else if (IsConqueredStatus(status))
        // From the panel's left, as an empire's line: begun under the name, a conqueror's long name ran under
        // the map key.
        Caption(Format(DipText(kListDiplomacyScreen, 23), {StoredCountryName(status - kStatusConqueredBase)}),
                Point{72, 390}, 12);
    Caption(Number(int32_t(country->fProvinces.size())), Point{167, 408}, 12);
    if (great) {
        if (const TGreatPower* power = gGreatPowers[s]) {
            // The words for the ranks start at item 25, so rank 2 reads item 27. Item 30 is a
            // caption of the map key, so ranks have to stay within 0 to 4.
            Caption(DipText(kListDiplomacyScreen, 25 + power->RankArmedForces()), Point{167, 425}, 12);
            // A conquered great power is still ranked by its armed forces, but no longer by its
            // industry.
            if (!IsConqueredStatus(status))
                Caption(DipText(kListDiplomacyScreen, 25 + power->RankIndustry()), Point{167, 442}, 12);
        }
    } else if (minorInPlay) {
        // A negative answer, or no manager, puts item 24 where the favourite's name would stand.
        const int32_t favoured = gDiplomacyMgr ? gDiplomacyMgr->ChooseTradeFavourite(s) : -1;
        Caption(favoured >= 0 ? CountryName(favoured) : DipText(kListDiplomacyScreen, 24), Point{167, 442},
                12);
    }
}

// ---- The council panel ----

void TCouncilPanelView::Draw(const Rect& rect)
{
    (void)rect;
    // The middle of the panel is the axis of the table: the names end there, and the votes begin
    // four pixels to its right.
    const int32_t c = fSize.h / 2;
    // Positions here are within the panel, unlike those of the other panels. A zero origin makes
    // DrawPanelCaption use the points as they are.
    const Point origin{0, 0};
    const TDiplomacyMgr* dip = gDiplomacyMgr;
    // A first candidate of -1 means that there is no vote to show, and the panel then holds a
    // single line.
    const bool candidates = dip && dip->fCandidate1 != -1;
    if (!candidates) {
        DrawPanelCaption(DipText(kListDiplomacyScreen, 52), Point{c, 36}, origin, 18, 1);
        return;
    }
    const int32_t turn = gSimMgr ? gSimMgr->GetTurn() : 0;
    // Four turns make a year, and the years are cut down to full tens before 1815 is added: turn
    // 130 is year 32, cut to 30, and shows 1845. The order of the integer divisions and the
    // multiplication matters.
    DrawPanelCaption(Format(DipText(kListDiplomacyScreen, 53), {Number(turn / 4 / 10 * 10 + 1815)}),
                     Point{c, 36}, origin, 18, 1);
    DrawPanelCaption(CountryName(dip->fCandidate1) + ":", Point{c, 60}, origin, 14, -1);
    DrawPanelCaption(Number(dip->fVotes1), Point{c + 4, 60}, origin, 14);
    DrawPanelCaption(CountryName(dip->fCandidate2) + ":", Point{c, 76}, origin, 14, -1);
    DrawPanelCaption(Number(dip->fVotes2), Point{c + 4, 76}, origin, 14);
    DrawPanelCaption(DipText(kListDiplomacyScreen, 54), Point{c, 92}, origin, 14, -1);
    DrawPanelCaption(Number(dip->fAbstentions), Point{c + 4, 92}, origin, 14);
}

// ---- The offers panel ----

TOffersPanelView::~TOffersPanelView()
{
    // The panel can go away while WaitForAnswer is still running on it. The answer object is
    // shared with that loop, so the mark set here can still be read once the panel is gone.
    fAnswer->fPanelGone = true;
}

void TOffersPanelView::Free()
{
    // Set before the base class frees the view, since the members must not be touched afterwards.
    fAnswer->fPanelGone = true;
    TPanelView::Free();
}

void TOffersPanelView::PostCreate(int32_t context)
{
    TPanelView::PostCreate(context);
    fAccept = FindSubView(kAccept);
    fReject = FindSubView(kReject);
    // A missing button is reported but does not stop the setup, so later uses of the two pointers
    // test them again.
    if (!fAccept || !fReject) ReportNilPointer(kSource);
    for (TView* button : {fAccept, fReject})
        if (auto* b = dynamic_cast<TUpDownPictureButton*>(button)) b->fClickSound = kOfferClickSound;
    for (const char* id : {"prop", "text"})
        if (auto* text = dynamic_cast<TDeluxeText*>(FindSubView(PaneId(id)))) {
            text->SetTextStyleRec(MakeTextStyle(0, 12, 11115), false);
            text->fShadowColor = ColorIdToColorRef(11112);
            text->fShadowFlag = 1;
            text->SetJustification(1, false);
        }
    if (fAccept) SetViewHelpText(DipText(kListProposals, 6), fAccept);
    if (fReject) SetViewHelpText(DipText(kListProposals, 7), fReject);
    SetViewHelpText(std::string(), this);
}

int32_t TOffersPanelView::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    const FourCC id = SourceId(source);
    // The id of the pressed button is itself the answer. Storing it ends the loop in
    // WaitForAnswer, which goes on for as long as the value is 0.
    if (number == kEventButton && (id == kAccept || id == kReject)) fAnswer->fAnswer = id;
    return TPanelView::DoEvent(number, source, event);
}

int32_t TOffersPanelView::DoKeyEvent(KeyEventRec& key)
{
    TView* button = nullptr;
    if (key.fCode == 3 || key.fCode == 13) button = fAccept;
    if (key.fCode == 27) button = fReject;
    // Other keys end here: the map forwards keys to this panel, so handing them back up would loop.
    if (!button) return 0;
    if (auto* b = dynamic_cast<TUpDownPictureButton*>(button)) PlayWidgetSound(b->fClickSound);
    // The posted event has the button as its source and so meets the test in DoEvent: keys and
    // clicks set the answer by the same path. The click sound is played here separately.
    PostViewEvent(button, kEventButton, button);
    return 1;
}

// The cluster not wanted is moved to kPanelAwayAt rather than hidden, and the wanted one is
// brought back to its place. Both are moved on each call, so the previous state does not matter.
void TOffersPanelView::ShowCluster(bool sheet)
{
    TView* shown = FindSubView(Id(sheet ? "shee" : "wait"));
    TView* hidden = FindSubView(Id(sheet ? "wait" : "shee"));
    if (shown) shown->SetLocation(Point{8, 7}, true);
    if (hidden) hidden->SetLocation(kPanelAwayAt, true);
}

// Words the proposal and picks a longer variant when other wars bear on it. An alliance takes item
// 8 if some third great power fights the proposer but not the player: with player 0 and proposer
// 2, power 4 at war with 2 alone gives item 8, while at war with both it gives item 1. Peace takes
// item 9 if an ally of the player is at war with the proposer.
std::string TOffersPanelView::OfferText(int32_t player, int32_t proposer, int32_t code)
{
    const int32_t a = player, b = proposer;
    const std::string nameB = StoredCountryName(b);
    // The test never sees the player, the proposer or a great power that does not exist.
    auto some = [&](auto test) {
        for (int32_t i = 0; i < kDipMapGreatPowers; ++i)
            if (i != a && i != b && CountryAt(i) && test(i)) return true;
        return false;
    };
    switch (code) {
    case kActEmpire:
        return Format(DipText(kListProposals, 0), {nameB});
    case kActAlliance:
        return Format(
            DipText(kListProposals, some([&](int32_t i) { return AtWar(i, b) && !AtWar(i, a); }) ? 8 : 1),
            {nameB});
    case kActNonAggression:
        return Format(DipText(kListProposals, 2), {nameB});
    case kActPeace:
        return Format(DipText(kListProposals, some([&](int32_t i) {
                                  return gDiplomacyMgr &&
                                         gDiplomacyMgr->GetTreatyState(i, a) == kTreatyAlliance &&
                                         AtWar(i, b);
                              })
                                                  ? 9
                                                  : 3),
                      {nameB});
    case kActProtection:
        return Format(DipText(kListProposals, 4), {nameB, nameB});
    // A waiting note rather than an offer: it names nobody, and ShowOffer puts it into the other
    // cluster and does not wait.
    case 666:
        return DipText(kListNetworkWait, 0);
    default:
        return std::string();
    }
}

// Chooses the question by kind and passes a name once for each place it fills in the text. Where a
// kind has two variants they share one argument list, so both texts must use the names in the same
// order.
std::string TOffersPanelView::QuestionText(int32_t player, int32_t nation, int32_t power, int32_t kind)
{
    const int32_t a = player, n = nation, p = power;
    const std::string nameN = StoredCountryName(n), nameP = StoredCountryName(p);
    // Unlike the helper in OfferText this one leaves out no existing great power, so the tests
    // must exclude for themselves whom they do not mean.
    auto some = [&](auto test) {
        for (int32_t i = 0; i < kDipMapGreatPowers; ++i)
            if (CountryAt(i) && test(i)) return true;
        return false;
    };
    // True when a great power other than p fights the nation but not the player. Kind 10 then
    // reads item 4 instead of 0, and kind 11 item 8 instead of 3.
    const bool otherAtWarWithNation = some([&](int32_t i) { return i != p && AtWar(i, n) && !AtWar(i, a); });
    switch (kind) {
    case 10:
        return Format(DipText(kListDiplomacyQuestions, otherAtWarWithNation ? 4 : 0), {nameP, nameN, nameP});
    case 11:
        return Format(DipText(kListDiplomacyQuestions, otherAtWarWithNation ? 8 : 3),
                      {nameN, nameP, nameN, nameN});
    case 20: {
        // Kind 20 looks at the allies of p instead: one that is not at war with the player changes
        // item 1 to item 5.
        const bool allyOfPower = some([&](int32_t i) {
            return gDiplomacyMgr && gDiplomacyMgr->GetTreatyState(i, p) == kTreatyAlliance && !AtWar(i, a);
        });
        return Format(DipText(kListDiplomacyQuestions, allyOfPower ? 5 : 1), {nameP, nameN, nameN, nameP});
    }
    default:
        return Format(DipText(kListDiplomacyQuestions, 2), {nameP, nameN, nameP, nameN});
    }
}

// Returns true only when the player accepts. Code 666 shows its note and returns false at once;
// the other codes hold the caller in WaitForAnswer until the offer is decided.
bool TOffersPanelView::ShowOffer(int32_t player, int32_t proposer, int32_t code)
{
    if (TDiplomacyMapView* map = Map()) {
        // The proposer is selected before the wait begins, so the map shows that country while the
        // question stands.
        map->fSelected = int16_t(proposer);
        map->InvalidateRect(&map->fMapFrame);
    }
    const std::string text = OfferText(player, proposer, code);
    if (code == 666) {
        if (auto* note = dynamic_cast<TStaticText*>(FindSubView(Id("text")))) note->SetText(text, true);
        ShowCluster(false);
        return false;
    }
    if (auto* proposal = dynamic_cast<TStaticText*>(FindSubView(Id("prop")))) proposal->SetText(text, true);
    ShowCluster(true);
    return WaitForAnswer();
}

// Waits for the answer just as ShowOffer does, but leaves the map's selection alone.
bool TOffersPanelView::AskOffer(int32_t player, int32_t nation, int32_t power, int32_t kind)
{
    ShowCluster(true);
    if (auto* proposal = dynamic_cast<TStaticText*>(FindSubView(Id("prop"))))
        proposal->SetText(QuestionText(player, nation, power, kind), true);
    return WaitForAnswer();
}

// Runs a message loop inside the call. The messages it pumps bring the click or key that sets the
// answer, and they may also destroy this panel, so no member may be used once the loop has begun.
bool TOffersPanelView::WaitForAnswer()
{
    // The new text has to be painted now, before the loop starts to wait for messages.
    ForceRedraw();
    Update();
    // The answer outlives the panel: when the screen goes away during the wait, the wait ends with no.
    const std::shared_ptr<OfferAnswer> answer = fAnswer;
    // Clears the answer to the previous offer, which would otherwise end the loop at once and be
    // returned for this one.
    answer->fAnswer = 0;
    TScreenHold hold;
    while (answer->fAnswer == 0 && !answer->fPanelGone)
        if (PumpOneMessage() != 1) break; // the program is quitting
    // Quitting leaves the answer at 0 and so counts as no, just like a panel that has gone.
    return !answer->fPanelGone && answer->fAnswer == kAccept;
}

// ---- The map key ----

void TMapKey::PostCreate(int32_t context)
{
    TPicture::PostCreate(context);
    static constexpr std::array<Point, 7> kAt = {
        {{369, 376}, {369, 401}, {369, 425}, {369, 450}, {478, 376}, {478, 401}, {478, 425}}};
    const Point origin = kMapKeyAt; // the names are placed by their screen positions
    constexpr int32_t kNameWidth = 82; // to the next column's swatch
    constexpr int16_t kSmallestNameSize = 9;
    for (int32_t i = 0; i < 7; ++i) {
        // A great power that is not there still gets a line, with a stock text in place of its
        // name.
        const std::string text = CountryAt(i) ? CountryName(i) : DipText(kListDiplomacyMessages, 2);
        // A long name is set smaller until it stands in its swatch's room.
        TextStyleRec style = MakeTextStyleEx(0, 10, 11115, 3);
        // The size starts at 10 and stops at 9, so there is at most one step down; a name that is
        // still too wide keeps size 9.
        while (style.fSize > kSmallestNameSize && GetFontForStyle(style).MeasureWidth(text) > kNameWidth)
            --style.fSize;
        auto* name = new TDeluxeText();
        // Init puts the name under the key as a subview, which is how SetMode later finds it by
        // its id, 'nam0' to 'nam6'.
        name->Init(this, Point{kAt[size_t(i)].h - origin.h, kAt[size_t(i)].v - origin.v}, Point{kNameWidth, 25},
                   Rect{}, style, -2);
        const char id[5] = {'n', 'a', 'm', char('0' + i), 0};
        name->fIdentifier = MakeFourCC(id);
        name->fShadowColor = ColorIdToColorRef(11112);
        name->fShadowFlag = 1;
        name->SetText(text, false);
        // The names start hidden; SetMode shows them when mode 0 is chosen.
        name->SetShown(false, false);
    }
}

void TMapKey::SetMode(int32_t mode)
{
    // By colouring: relations 5014, trade 5015, treaties 5013; 5012 is the key of colouring 3, which no
    // button picks.
    static constexpr std::array<int16_t, 5> kPictures = {0, 2, 3, 0, 1};
    fMode = int16_t(mode);
    // Mode 0 takes 5011 without the table. The clamp keeps any other number inside the table, so a
    // mode of 7 would show 5013 just as 4 does.
    SetPicture(int16_t(mode == 0 ? 5011 : 5012 + kPictures[size_t(std::clamp(mode, 0, 4))]), true);
    for (int32_t i = 0; i < 7; ++i) {
        const char id[5] = {'n', 'a', 'm', char('0' + i), 0};
        // The names belong to mode 0 alone; the captions of the other modes are written by Draw.
        if (TView* name = FindSubView(MakeFourCC(id))) name->SetShown(mode == 0, true);
    }
    ForceRedraw();
}

void TMapKey::Draw(const Rect& rect)
{
    // The picture must come first, since the captions are drawn on top of it.
    TPicture::Draw(rect);
    const Point origin = GetGlobalOrigin();
    auto at = [&](const std::string& text, Point screen, int16_t size, int16_t justification = 0,
                  int16_t font = -1) { DrawPanelCaption(text, screen, origin, size, justification, font); };
    // Takes a position within the key. The origin added here is subtracted again by
    // DrawPanelCaption, so 32, 76 stays 32, 76.
    auto inside = [&](const std::string& text, Point local) {
        DrawPanelCaption(text, Point{local.h + origin.h, local.v + origin.v}, origin, 12);
    };
    // The selection and the goods are reached through the information panel as superview. Under
    // any other parent s stays -1 and no goods are drawn.
    auto* info = dynamic_cast<TInfoPanelView*>(fSuperView);
    TDiplomacyMapView* map = info ? info->Map() : nullptr;
    const int32_t s = map ? map->fSelected : -1;
    const std::string name = StoredCountryName(s);
    switch (fMode) {
    case 0:
        at(DipText(kListDiplomacyScreen, 5), Point{478, 465}, 10, 0, 3);
        at(DipText(kListDiplomacyScreen, 30), Point{431, 369}, 10, 0, 3);
        break;
    case 1:
        at(DipText(kListDiplomacyScreen, 14), Point{363, 425}, 12);
        at(DipText(kListDiplomacyScreen, 15), Point{498, 425}, 12);
        at(DipText(kListDiplomacyScreen, 16), Point{363, 459}, 12);
        at(Format(DipText(kListDiplomacyScreen, 13), {name}), Point{445, 370}, 12, 1);
        break;
    case 2: {
        // The well of the nation's goods is labelled "Goods"; the signs below are the trade policies the
        // title names.
        at(DipText(kListDiplomacyScreen, 96), Point{339, 408}, 12);
        inside(DipText(kListDiplomacyScreen, 19), Point{32, 76});
        // The right column stands clear of "Empire embargo" on the left.
        inside(DipText(kListDiplomacyScreen, 20), Point{166, 76});
        inside(DipText(kListDiplomacyScreen, 21), Point{32, 104});
        at(Format(DipText(kListDiplomacyScreen, 17), {name}), Point{445, 370}, 12, 1);
        const TCountry* country = CountryAt(s);
        // A conquered country keeps the title and the captions of this mode, but its goods are not
        // shown.
        if (info && country && !IsConqueredStatus(country->fStatus))
            for (size_t k = 0; k < info->fKeyList.size(); ++k)
                if (info->fKeyList[k] != -1) {
                    // Places are 32 pixels apart, so the third one, k = 2, starts at 500. The
                    // rectangle is passed on without subtracting the key's origin, unlike the
                    // captions.
                    const int32_t x = 436 + 32 * int32_t(k);
                    DrawCommodityCell(info->fKeyList[k], Rect{x, 393, x + 32, 393 + 24});
                }
        break;
    }
    case 4: {
        static constexpr std::array<Point, 7> kAt = {
            {{361, 400}, {361, 419}, {361, 459}, {485, 391}, {485, 408}, {485, 425}, {485, 459}}};
        for (int32_t k = 0; k < 7; ++k) at(DipText(kListDiplomacyScreen, 6 + k), kAt[size_t(k)], 12);
        at(Format(DipText(kListDiplomacyScreen, 31), {name}), Point{445, 370}, 12, 1);
        break;
    }
    default:
        break;
    }
}
