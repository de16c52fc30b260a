// The help and terrain windows.
#include "screens/shell/HelpWindows.h"

#include <string>

#include "framework/UScrollView.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "platform/Toolbox.h"
#include "screens/map/MapArtCells.h"
#include "screens/map/UMacViewMgr.h"
#include "screens/shell/HelpMgr.h"
#include "world/countries/UCountry.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"

// Fills the help window's topic page and the terrain window's facts for a tile. THelpPicture
// switches between a contents page of links and one item's long text, with the manager's table
// supplying the topic chain. TTerrainHelpPicture turns a tile into a list of fact numbers, shows
// one button for each and explains the selected one. In both, a click arrives in DoEvent and the
// position is worked out from the view's four-character identifier, so those identifiers must stay
// consecutive. The texts are changed without redrawing where possible, followed by one refresh.
const os::RuntimeClass THelpWindow::kRuntimeClass =
    os::DeclareClass<THelpWindow, TFloatWindow>("THelpWindow");
const os::RuntimeClass TTerrainHelpWindow::kRuntimeClass =
    os::DeclareClass<TTerrainHelpWindow, TFloatWindow>("TTerrainHelpWindow");
const os::RuntimeClass THelpPicture::kRuntimeClass = os::DeclareClass<THelpPicture, TPicture>("THelpPicture");
const os::RuntimeClass TTerrainHelpPicture::kRuntimeClass =
    os::DeclareClass<TTerrainHelpPicture, TPicture>("TTerrainHelpPicture");
const os::RuntimeClass TLonelyTileView::kRuntimeClass =
    os::DeclareClass<TLonelyTileView, TView>("TLonelyTileView");

void RegisterHelpWindowClasses()
{
    for (const os::RuntimeClass* cls :
         {&THelpWindow::kRuntimeClass, &TTerrainHelpWindow::kRuntimeClass, &THelpPicture::kRuntimeClass,
          &TTerrainHelpPicture::kRuntimeClass, &TLonelyTileView::kRuntimeClass})
        os::detail::RegisterClass(cls);
}

namespace {

constexpr int32_t kClickSound = 7000;
// Both DoEvent methods act on this event number and leave the rest to TPicture.
constexpr int16_t kStatic = 13;

// The page's text styles: face, size, colour id, font.
TextStyleRec PlainStyle()
{
    return MakeTextStyleEx(0, 12, 11111, 1);
}
TextStyleRec BodyStyle()
{
    return MakeTextStyleEx(0, 12, 11111, 3);
}
TextStyleRec LinkStyle()
{
    return MakeTextStyleEx(4, 12, 11117, 3);
}
TextStyleRec SelectedStyle()
{
    return MakeTextStyleEx(4, 12, 11113, 3);
}

FourCC IdOf(const char* id)
{
    // The first character lands in the highest byte, so identifiers that differ in their last
    // character are neighbouring numbers: "nam1" is 0x6E616D31 and "nam2" one more. The string
    // must have at least four characters.
    return (FourCC(uint8_t(id[0])) << 24) | (FourCC(uint8_t(id[1])) << 16) | (FourCC(uint8_t(id[2])) << 8) |
           FourCC(uint8_t(id[3]));
}

TStaticText* TextIn(TView* page, const char* id)
{
    // Null for a missing page, a missing view or one that is not a static text; callers test for
    // it or pass it to Style, which accepts null.
    return page ? dynamic_cast<TStaticText*>(page->FindSubView(IdOf(id))) : nullptr;
}

// Text, visibility, enabling, justification and style of one of the page's texts (quietly).
void Style(TStaticText* text, bool shown, bool enabled, int16_t justification, const TextStyleRec& style)
{
    if (!text) return;
    text->SetShown(shown, false);
    text->SetEnabledRedraw(enabled, false);
    text->SetJustification(justification, false);
    text->SetTextStyle(style, false);
}

std::string ListString(int32_t list, int32_t index)
{
    // Stays empty when there is no sim manager.
    std::string out;
    if (gSimMgr) gSimMgr->GetListString(list, index, out);
    return out;
}

std::string Format(const std::string& templ, std::initializer_list<std::string_view> args)
{
    std::string out;
    FormatText(out, templ, args);
    return out;
}

void Click()
{
    PlayWidgetSound(kClickSound);
}

} // namespace

// ---- Windows ----

void THelpWindow::Close()
{
    TFloatWindow::Close();
    // The manager forgets the window only if it still points to this one. CloseHelpWindow has
    // already cleared the pointer, and a different window must not be forgotten by mistake.
    if (gHelpMgr && gHelpMgr->fHelpWindow == this) gHelpMgr->ForgetHelpWindow();
}

void TTerrainHelpWindow::Close()
{
    TFloatWindow::Close();
    if (gHelpMgr && gHelpMgr->fTerrainWindow == this) gHelpMgr->ForgetTerrainWindow();
}

// ---- THelpPicture ----

void THelpPicture::PostCreate(int32_t context)
{
    TPicture::PostCreate(context);
    auto* scroll = dynamic_cast<TScrollView*>(FindSubView(MakeFourCC("swin")));
    // Without the scroll view no body text is made, and ShowItem then skips the long text.
    if (!scroll) return;
    fBody = new TDeluxeText;
    // The body is 28 narrower than the scroll view: a width of 300 leaves 272 for the text. Its
    // height is set again for each item in ShowItem.
    fBody->Init(scroll, Point{0, 0}, Point{scroll->fSize.h - 28, scroll->fSize.v}, Rect{}, BodyStyle(), -2);
    scroll->AdoptContent(fBody);
    scroll->UpdateScrollBar();
}

void THelpPicture::Refresh()
{
    // The methods above and below change the texts quietly, so the whole picture is marked here
    // and drawn once through the window's update.
    ForceRedraw();
    if (TWindow* window = GetOwningWindow()) window->Update();
}

void THelpPicture::ShowContents()
{
    if (!fTopic) return;
    const int16_t id = fTopic->fId;
    if (TStaticText* subject = TextIn(this, "subj")) {
        // String 1 of the topic's group is its subject, and string i + 1 names item i. Topic 3010
        // with five items uses strings 1 to 6 of group 3010.
        subject->SetTextFromResource(id, 1, false);
        Style(subject, true, false, 1, PlainStyle());
    }
    if (TStaticText* toggle = TextIn(this, "togl")) {
        toggle->SetTextFromResource(kListHelpTexts, 9, false);
        toggle->SetShown(false, false);
        toggle->SetEnabledRedraw(false, false);
    }
    static const char* const kNames[kMaxHelpTopicItems] = {"nam1", "nam2", "nam3", "nam4", "nam5"};
    for (int i = 1; i <= kMaxHelpTopicItems; ++i) {
        TStaticText* name = TextIn(this, kNames[i - 1]);
        if (!name) continue;
        if (i <= fTopic->fItemCount) {
            name->SetTextFromResource(id, i + 1, false);
            Style(name, true, true, -2, LinkStyle());
        } else {
            // The window is reused between topics, so slots past the item count have to be hidden
            // and disabled; otherwise names of a longer topic would remain.
            name->SetShown(false, false);
            name->SetEnabledRedraw(false, false);
        }
    }
    if (TStaticText* prev = TextIn(this, "prev")) {
        prev->SetText(ListString(kListHelpTexts, 13), false);
        // A zero id means the chain ends here, so the link is neither visible nor enabled.
        // ShowPreviousTopic relies on that, as an id of 0 would find the table row numbered 0.
        Style(prev, fTopic->fPrevId != 0, fTopic->fPrevId != 0, -1, LinkStyle());
    }
    if (TStaticText* next = TextIn(this, "next")) {
        next->SetText(ListString(kListHelpTexts, 14), false);
        Style(next, fTopic->fNextId != 0, fTopic->fNextId != 0, -1, LinkStyle());
    }
    if (fBody) fBody->SetShown(false, false);
    if (TView* scroll = FindSubView(MakeFourCC("swin"))) scroll->SetShown(false, false);
    Refresh();
}

void THelpPicture::ShowItem(int16_t n)
{
    // The limit is the number of slots, not the topic's own item count; links beyond that count
    // are already disabled by ShowContents.
    if (!fTopic || n < 1 || n > kMaxHelpTopicItems) return;
    const int16_t id = fTopic->fId;
    if (TStaticText* subject = TextIn(this, "subj")) {
        subject->SetTextFromResource(id, n + 1, false);
        Style(subject, true, false, 1, PlainStyle());
    }
    // Only shown and styled here; its text was set by ShowContents, which has to run first.
    Style(TextIn(this, "togl"), true, true, 1, LinkStyle());
    for (const char* name : {"nam1", "nam2", "nam3", "nam4", "nam5"})
        if (TStaticText* text = TextIn(this, name)) {
            text->SetShown(false, false);
            text->SetEnabledRedraw(false, false);
        }
    if (TStaticText* prev = TextIn(this, "prev")) {
        prev->SetText(ListString(kListHelpTexts, 13), false);
        // The chain links are hidden while an item is open, so moving along the chain starts from
        // the contents page.
        Style(prev, false, false, -1, LinkStyle());
    }
    if (TStaticText* next = TextIn(this, "next")) {
        next->SetText(ListString(kListHelpTexts, 14), false);
        Style(next, false, false, -1, LinkStyle());
    }
    auto* scroll = dynamic_cast<TScrollView*>(FindSubView(MakeFourCC("swin")));
    if (scroll && fBody) {
        scroll->SetShown(true, false);
        fBody->SetShown(true, false);
        // Item n has its long text under id fId + n: item 2 of topic 3010 is text 3012. With at
        // most five items, this stays below the next topic id ten higher.
        fBody->SetTextFromStringId(id + n);
        const int32_t h = fBody->GetTextHeight() + 8;
        const int32_t bottom = 309;
        // The bottom stays at 309 and the top moves: a text height of 150 gives h 158 and a view
        // 153 high, while 170 gives h 178 and a view 163 high.
        const int32_t top = h < 163 ? 156 : 146;
        scroll->SetFrame(Rect{scroll->fLocation.h, top, scroll->fLocation.h + scroll->fSize.h, bottom},
                         false);
        // The body starts at 0 and takes its full height, so each item opens at its beginning. The
        // scroll bar is updated after both frames, as it depends on them.
        fBody->SetFrame(Rect{fBody->fLocation.h, 0, fBody->fLocation.h + fBody->fSize.h, h}, false);
        scroll->UpdateScrollBar();
    }
    Refresh();
}

void THelpPicture::ShowNextTopic()
{
    if (!fTopic || !gHelpMgr) return;
    // Moving along the chain changes the page's topic without stamping the row, so topics read
    // through the links still count as unshown for BriefScreen. The topic stays as it is if the
    // table is empty.
    if (HelpTopicRec* next = gHelpMgr->FindTopic(fTopic->fNextId)) fTopic = next;
    ShowContents();
}

void THelpPicture::ShowPreviousTopic()
{
    if (!fTopic || !gHelpMgr) return;
    if (HelpTopicRec* prev = gHelpMgr->FindTopic(fTopic->fPrevId)) fTopic = prev;
    ShowContents();
}

int32_t THelpPicture::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    const int32_t result = TPicture::DoEvent(number, source, event);
    if (number != kStatic || !source) return result;
    const FourCC id = source->fIdentifier;
    if (id == MakeFourCC("more")) {
        // This view has no page behind it and just beeps.
        SysBeep(1);
    } else if (id >= MakeFourCC("nam1") && id <= MakeFourCC("nam5")) {
        Click();
        // Subtracting "nam0" makes the item number 1-based: "nam3" gives 3.
        ShowItem(int16_t(id - MakeFourCC("nam0")));
    } else if (id == MakeFourCC("next")) {
        Click();
        ShowNextTopic();
    } else if (id == MakeFourCC("prev")) {
        Click();
        ShowPreviousTopic();
    } else if (id == MakeFourCC("togl")) {
        Click();
        ShowContents();
    }
    return result;
}

// ---- Terrain facts ----

TerrainFacts CollectTerrainFacts(const TMapMgr& map, int32_t tile)
{
    // Slots start at 0, which means unused. The order of the additions below is the order of the
    // buttons, and the first fact is the one opened at the start.
    TerrainFacts facts{};
    const TileRec* t = map.GetTile(tile);
    if (!t) return facts;
    size_t count = 0;
    auto add = [&](int fact) {
        // Facts beyond the last slot are dropped, so those added late are lost first on a crowded
        // tile.
        if (count < facts.size()) facts[count++] = int16_t(fact);
    };
    // The capital goes ahead of the terrain class: on a capital tile of class 4 the list begins
    // 17, 5, elsewhere with 5.
    if (t->fFlags & kTileNationalCapital) add(17);
    add(t->fTerrainClass + 1);
    if (t->fPiece != 0) add(22);
    const bool firstResource = t->fResource[0] >= 0;
    if (firstResource) add(t->fTerrain == kSeaTerrain ? 50 : 19);
    // A second resource counts only when it differs from the first.
    if (t->fResource[1] >= 0 && t->fResource[1] != t->fResource[0]) add(18);
    if (t->fFlags & (kTilePort | kTileDepot)) add(20);
    if (t->fFlags & kTileSettlementDrawn) add(29);
    // Either of the two resource levels is enough, and the terrain class then picks the fact.
    if (map.GetResourceLevel(tile, false) != 0 || map.GetResourceLevel(tile, true) != 0) {
        switch (t->fTerrainClass) {
        case 2:
        case 5:
        case 6:
            add(26);
            break;
        case 3:
        case 7:
            add(29);
            break;
        case 10:
        case 11:
        case 12:
            add(27);
            break;
        case 13:
            add(24);
            break;
        default:
            add(23);
            break;
        }
    }
    if (t->fLandBuyer != -1) add(28);
    // Object kinds 0 to 8 become facts 33 to 41, so a new kind here would collide with 42.
    for (int kind = 0; kind <= 8; ++kind)
        if (map.HasObjectOfKind(tile, kind)) add(33 + kind);
    if (t->fMoveArrow > 0) add(42);
    // Markers 2 to 6 become facts 43 to 47, next to the single facts 48 and 49 below.
    if (t->fZoneMarker >= 2 && t->fZoneMarker <= 6) add(41 + t->fZoneMarker);
    if (t->fZoneMarker == 14) add(48);
    if (t->fZoneMarker == 16 || t->fZoneMarker == 17) add(49);
    return facts;
}

// ---- TTerrainHelpPicture ----

void TTerrainHelpPicture::ShowTile(int16_t tile)
{
    // Cleared first, so without an allocated map no facts of the previous tile remain.
    fItems.fill(0);
    if (gMapMgr && gMapMgr->IsAllocated()) fItems = CollectTerrainFacts(*gMapMgr, tile);
    for (int k = 0; k < kTerrainFactSlots; ++k) {
        // Slot numbers are added to the identifier's last character: slot 3 is "i00d". DoEvent
        // reverses this.
        const FourCC id = MakeFourCC("i00a") + FourCC(k);
        auto* button = dynamic_cast<TStaticText*>(FindSubView(id));
        if (!button) continue;
        button->SetTextStyle(LinkStyle(), false);
        const bool used = fItems[size_t(k)] != 0;
        // An unused button keeps its old text, which does no harm as it is hidden and disabled.
        if (used) button->SetTextFromResource(kListTerrainFacts, fItems[size_t(k)], false);
        button->SetShown(used, false);
        button->SetEnabledRedraw(used, false);
        button->SetJustification(k < 6 ? -2 : -1, false);
    }
    for (const char* id : {"tile", "til2"})
        if (auto* view = dynamic_cast<TLonelyTileView*>(FindSubView(IdOf(id)))) view->SetTile(tile);
    // Kept for ShowItem, so this must come before the call at the end.
    fInfo = dynamic_cast<TDeluxeText*>(FindSubView(MakeFourCC("info")));
    if (fInfo) fInfo->SetTextStyleRec(BodyStyle(), false);

    if (auto* title = dynamic_cast<TStaticText*>(FindSubView(MakeFourCC("titl")))) {
        std::string text;
        const TileRec* t = gMapMgr && gMapMgr->IsAllocated() ? gMapMgr->GetTile(tile) : nullptr;
        // A sea tile is titled with its zone's name and a land tile with its province and owner.
        // If neither can be found, the title is cleared.
        if (t && t->fTerrain == kSeaTerrain) {
            if (TZone* zone = GetZoneOfTile(tile)) zone->GetName(text);
        } else if (t && gSimMgr) {
            const ProvinceRec* province = gMapMgr->GetProvince(t->fProvince);
            const int owner = province ? province->fOwner : -1;
            std::string provinceName, ownerName;
            if (province) gMapMgr->GetProvinceName(t->fProvince, provinceName);
            // The owner is checked against the table's range before indexing; a tile without a
            // province has owner -1 and passes null.
            TCountry::GetDisplayName(owner >= 0 && owner < kNumCountries ? gCountries[owner] : nullptr,
                                     ownerName);
            text = Format(ListString(kListTerrainFacts, owner < kNumGreatPowers ? 29 : 30),
                          {provinceName, ownerName});
            // A province that has changed hands gets a second line naming its first owner.
            if (province && province->fFirstOwner != province->fOwner) {
                std::string previous;
                gSimMgr->GetCountryName(previous, province->fFirstOwner);
                text += "\n" + Format(ListString(kListTerrainFacts, 31), {previous});
            }
        }
        title->SetText(text, false);
        Style(title, true, false, 1, PlainStyle());
    }
    ShowItem(0);
}

void TTerrainHelpPicture::ShowItem(int16_t k)
{
    if (k < 0 || k >= kTerrainFactSlots) return;
    const int16_t fact = fItems[size_t(k)];
    if (auto* item = dynamic_cast<TStaticText*>(FindSubView(MakeFourCC("item")))) {
        item->SetTextFromResource(kListTerrainFacts, fact, false);
        Style(item, true, false, 1, PlainStyle());
    }
    for (int i = 0; i < kTerrainFactSlots; ++i)
        if (auto* button = dynamic_cast<TStaticText*>(FindSubView(MakeFourCC("i00a") + FourCC(i))))
            button->SetTextStyle(i == k ? SelectedStyle() : LinkStyle(), true);
    if (fInfo) {
        // Fact numbers count from 1, but the explanation is fetched one lower: fact 17 takes index
        // 16 of its list.
        fInfo->SetText(ListString(kListTerrainExplanations, fact - 1), true);
        fInfo->SetShown(true, true);
    }
}

int32_t TTerrainHelpPicture::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    const int32_t result = TPicture::DoEvent(number, source, event);
    if (number == kStatic && source && source->fIdentifier >= MakeFourCC("i00a") &&
        source->fIdentifier <= MakeFourCC("i00l")) {
        Click();
        // "i00c" gives slot 2; ShowItem refuses a number beyond the slots.
        ShowItem(int16_t(source->fIdentifier - MakeFourCC("i00a")));
    }
    return result;
}

// ---- TLonelyTileView ----

void TLonelyTileView::SetTile(int16_t tile)
{
    // The tile number is kept, not its record, so each Draw looks up the tile as it is then.
    fTile = tile;
    ForceRedraw();
}

void TLonelyTileView::Draw(const Rect& rect)
{
    (void)rect;
    // Drawing needs both the terrain artwork and an allocated map; lacking either, the view stays
    // as it is.
    if (!gMacViewMgr || !gMacViewMgr->fTerrainStrip || !gMapMgr || !gMapMgr->IsAllocated()) return;
    const TileRec* t = gMapMgr->GetTile(fTile);
    if (!t) return;
    const int32_t cell = t->fTerrain == kSeaTerrain ? SeaTerrainCell(t->fReliefMask, t->fArtVariant)
                                                    : LandTerrainCell(t->fTerrainClass, t->fArtVariant);
    // A negative cell means there is no artwork to copy.
    if (cell < 0) return;
    SetForeColor(0);
    // The strip holds cells of 64 by 64 side by side, so cell 3 spans 192 to 256 across. The
    // target is the view's whole area, whatever its size.
    CopyWorldToPort(gMacViewMgr->fTerrainStrip, Rect{64 * cell, 0, 64 * cell + 64, 64},
                    Rect{0, 0, fSize.h, fSize.v}, false);
    BackColorIndex(19);
}
