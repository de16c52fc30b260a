// The combat report, the army toolbar and the strategic battle summary.
#include "framework/UCombatReport.h"

#include <algorithm>

#include "framework/TWindow.h"
#include "framework/UArtWorlds.h"
#include "framework/UPanelHooks.h"
#include "framework/UPlacards.h"
#include "framework/UUtilities.h"
#include "framework/UWidgetEvents.h"
#include "oslayer/WindowKeys.h"
#include "platform/RunTimeRandom.h"

// Shows the outcome of land battles and drives the strategic map's army toolbar. A CombatReportRec
// enters TCombatReportView through SetUpDialog; ShowReport copies it, totals both sides, fixes the
// page ranges and fills the summary texts. The page buttons then move fPage, which Draw reads to
// pick the side and its entries, so ShowReport has to come first. TArmyToolbar counts a province's
// units through the panel hooks and turns clicks on its parts into calls to those hooks or
// gViewMgr. TStratReportView keeps a BattleSummaryRec and draws all of it on each Draw.
const os::RuntimeClass TCombatReportView::kRuntimeClass =
    os::DeclareClass<TCombatReportView, TPicture>("TCombatReportView");
const os::RuntimeClass TArmyToolbar::kRuntimeClass =
    os::DeclareClass<TArmyToolbar, TUnitToolbarCluster>("TArmyToolbar");
const os::RuntimeClass TStratReportView::kRuntimeClass =
    os::DeclareClass<TStratReportView, TView>("TStratReportView");

void RegisterCombatReportClasses()
{
    for (const os::RuntimeClass* cls :
         {&TCombatReportView::kRuntimeClass, &TArmyToolbar::kRuntimeClass, &TStratReportView::kRuntimeClass})
        os::detail::RegisterClass(cls);
}

namespace {

// The string lists of the reports.
constexpr int32_t kListUnitKinds = 10007;
constexpr int32_t kListBattleSizes = 10013;    // the title by the smaller side's strength
constexpr int32_t kListLossRatios = 10014;     // the narrative's middle line by the ratio of losses
constexpr int32_t kListLossClasses = 10015;    // a side's losses
constexpr int32_t kListActions = 10016;        // what a side did
constexpr int32_t kListOwnQualities = 10017;   // the side of the power at the controls
constexpr int32_t kListOtherQualities = 10018; // any other side
// The battle texts: items 80-82 head the strategic summary's place, winner and loser ([1] the name).
constexpr int32_t kListBattleTexts = 10045;
constexpr int32_t kSummaryPlaceItem = 80;
constexpr int32_t kSummaryWinnerItem = 81;
constexpr int32_t kSummaryLoserItem = 82;
constexpr int32_t kNarrativeChoices = 6;

constexpr int32_t kStrengthPerTitle = 2000;
constexpr int32_t kLastTitle = 4;
constexpr int32_t kLastRatio = 6;
// Upper limits in percent, each included in its class. LossClass takes the first that is not below
// the ratio, so they must stay in ascending order, and kListLossClasses needs one item per limit.
constexpr std::array<int32_t, 6> kLossThresholds = {5, 15, 30, 50, 99, 200};

// Where the report's pages draw.
constexpr int32_t kSideNameY = 176;
constexpr int32_t kFirstEntryY = 192;
constexpr int32_t kEntryStep = 32;
constexpr Rect kListArea{4, 159, 225, 329};
constexpr int16_t kColorStrength = 52;
constexpr int16_t kColorLosses = 51;

// The army toolbar's garrison button: with an upgrade waiting, and without.
constexpr int16_t kGarrisonUpgradePicture = 9429;
constexpr int16_t kGarrisonPicture = 1205;

// Clears the lowest byte of the four-character code and puts the digit's character there: "arr0"
// with digit 3 gives 'arr3'. Only 0 to 9 yield digits.
FourCC IdWithDigit(const char (&prefix)[5], int32_t digit)
{
    return (MakeFourCC(prefix) & 0xFFFFFF00u) | FourCC('0' + digit);
}

int32_t RandomChoice()
{
    return RunTimeRand() % kNarrativeChoices;
}

struct SideSums {
    int32_t fCount = 0;
    int32_t fStrength = 0;
    int32_t fLosses = 0;
};

SideSums SumSide(const std::vector<CombatUnitEntry>& entries)
{
    SideSums sums;
    for (const CombatUnitEntry& e : entries) {
        if (e.fKind == kCombatEntryEnd) break;
        ++sums.fCount;
        sums.fStrength += e.fStrength;
        sums.fLosses += e.fLosses;
    }
    // The cap applies to the side's total, not to each unit: strengths 100 and 50 with losses 120
    // and 10 stay at 130 of 150.
    sums.fLosses = std::min(sums.fLosses, sums.fStrength);
    return sums;
}

// Rounds up, so a part-filled page counts: 4 entries need 1 page, 5 need 2, and an empty side
// needs none.
int32_t PagesOf(int32_t entries)
{
    return (entries + kCombatEntriesPerPage - 1) / kCombatEntriesPerPage;
}

void SetText(TView* view, const std::string& text)
{
    if (auto* textView = dynamic_cast<TStaticText*>(view)) textView->SetText(text, true);
}

void UseFont(int16_t font, int16_t face, int16_t size)
{
    TextFont(font);
    TextFace(face);
    TextSize(size);
    SetForeColor(os::MakeRGB(0, 0, 0));
}

void DrawAt(const std::string& text, int32_t x, int32_t y)
{
    MoveTo(int16_t(x), int16_t(y));
    DrawString(text);
}

} // namespace

// ---- TCombatReportView ----

std::string TCombatReportView::TitleText(const CombatReportRec& record)
{
    // The weaker side sets the size: strengths of 5000 and 9000 give 5000 / 2000 = item 2, and
    // from 8000 up the title stays at item 4.
    const int32_t smaller =
        std::min(SumSide(record.fSides[0]).fStrength, SumSide(record.fSides[1]).fStrength);
    return ListItemText(kListBattleSizes, std::clamp(smaller / kStrengthPerTitle, 0, kLastTitle)) + " Report";
}

int32_t TCombatReportView::LossClass(int32_t losses, int32_t strength)
{
    // A side without strength has lost nothing that a class could name.
    if (strength <= 0) return -1;
    // Widened to 64 bits because losses * 100 can overflow 32. The percentage is cut, not rounded:
    // 310 of 2000 is 15.5, becomes 15 and still falls in class 1.
    const int32_t ratio = int32_t(int64_t(losses) * 100 / strength);
    for (size_t k = 0; k < kLossThresholds.size(); ++k)
        if (kLossThresholds[k] >= ratio) return int32_t(k);
    return int32_t(kLossThresholds.size() - 1);
}

// Looks below the view itself first, then in the whole window. The flag only decides whether a
// missing part is reported; null comes back either way, so callers must cope with it.
TView* TCombatReportView::Part(const char (&id)[5], bool required)
{
    TView* view = FindSubView(MakeFourCC(id));
    if (!view)
        if (TWindow* window = GetOwningWindow()) view = window->FindSubView(MakeFourCC(id));
    if (!view && required) ReportNilPointer("UCombatReport");
    return view;
}

void TCombatReportView::ShowReport(const CombatReportRec& record)
{
    fRecord = record;
    const SideSums first = SumSide(record.fSides[0]);
    const SideSums second = SumSide(record.fSides[1]);
    fEntryCounts = {int16_t(first.fCount), int16_t(second.fCount)};
    // Page 0 is the summary and the sides follow. With 5 and 4 units the first side takes pages 1
    // and 2, and fSecondSidePage and fLastPage are both 3. With both sides empty fLastPage is 0
    // and only the summary remains.
    fSecondSidePage = int16_t(PagesOf(first.fCount) + 1);
    fLastPage = int16_t(fSecondSidePage + PagesOf(second.fCount) - 1);

    SetText(Part("titl", true), TitleText(record));

    const int32_t local = panel::CurrentPower();
    const std::string firstName = panel::CountryName(record.fFirstSide);
    const std::string secondName = panel::CountryName(record.fSecondSide);
    auto sideLine = [local](const std::string& name, int32_t country) {
        const int32_t quality = country == local ? kListOwnQualities : kListOtherQualities;
        std::string line = name + "'s " + ListItemText(quality, RandomChoice());
        return line + " " + ListItemText(kListActions, RandomChoice());
    };
    // A first side without losses counts as having lost 1, which keeps the ratio below from
    // dividing by zero.
    const int32_t firstLosses = first.fLosses == 0 ? 1 : first.fLosses;
    const double ratio = double(second.fLosses) / firstLosses;
    // Below 1.5, also when the first side lost more, item 0 is used. From there the ratio is cut
    // to a whole number and capped: 1.7 gives item 1, 2.9 item 2, and 9 item 6.
    const int32_t ratioItem = ratio < 1.5 ? 0 : std::min(int32_t(ratio), kLastRatio);
    std::string narrative = sideLine(firstName, record.fFirstSide) + "\n";
    narrative += ListItemText(kListLossRatios, ratioItem) + "\n";
    narrative += sideLine(secondName, record.fSecondSide);
    SetText(Part("repo", true), narrative);

    auto lossLine = [](const std::string& name, int32_t lossClass) {
        return name + ": " + (lossClass >= 0 ? ListItemText(kListLossClasses, lossClass) : std::string()) +
               "\n";
    };
    std::string losses = "Losses\n";
    losses += lossLine(firstName, LossClass(firstLosses, first.fStrength));
    losses += lossLine(secondName, LossClass(second.fLosses, second.fStrength));
    SetText(Part("loss", true), losses);

    fPage = 0;
    ShowPageNumber();
}

void TCombatReportView::ShowPageNumber()
{
    if (TView* page = Part("page", false))
        SetText(page, "Page " + std::to_string(fPage + 1) + " of " + std::to_string(fLastPage + 1));
}

void TCombatReportView::SetUpDialog(const std::any& record, int32_t a, int32_t b)
{
    (void)a, (void)b;
    // std::any_cast matches the stored type exactly: the record by value, or a pointer stored as
    // const CombatReportRec*. Any other content, or a null pointer, leaves the report as it was.
    if (const auto* report = std::any_cast<CombatReportRec>(&record))
        ShowReport(*report);
    else if (const auto* pointer = std::any_cast<const CombatReportRec*>(&record); pointer && *pointer)
        ShowReport(**pointer);
}

int32_t TCombatReportView::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    auto* from = dynamic_cast<TView*>(source);
    if (number == kEvtPictureDefault && from && from != this) {
        const bool up = from->fIdentifier == MakeFourCC("pgup");
        const bool down = from->fIdentifier == MakeFourCC("pgdn");
        TView* summary[] = {Part("titl", true), Part("repo", true), Part("loss", true), Part("orde", false)};
        TView* pageUp = Part("pgup", false);
        TView* pageDown = Part("pgdn", true);
        if (up) {
            // From page 1, or on a press at page 0, the way back leads to the summary: its texts
            // return and 'pgup' goes away. Farther in only the page number changes, since Draw
            // shows the units.
            if (fPage <= 1) {
                fPage = 0;
                for (TView* view : summary)
                    if (view) view->SetShown(true, true);
                if (pageUp) pageUp->SetShown(false, true);
            } else {
                --fPage;
            }
            if (pageDown) pageDown->SetShown(true, true);
        } else if (down) {
            // Leaving page 0 swaps the summary's texts for the drawn unit list. With no units at
            // all fLastPage is 0, so neither branch moves the page and the check below just hides
            // 'pgdn'.
            if (fPage == 0 && fLastPage > 0) {
                fPage = 1;
                for (TView* view : summary)
                    if (view) view->SetShown(false, true);
                if (pageUp) pageUp->SetShown(true, true);
            } else if (fPage > 0 && fPage < fLastPage) {
                ++fPage;
            }
            if (fPage >= fLastPage && pageDown) pageDown->SetShown(false, true);
        }
        if (up || down) InvalidateRect(&kListArea);
        ShowPageNumber();
    }
    return TControl::DoEvent(number, source, event);
}

void TCombatReportView::DrawEntry(const CombatUnitEntry& entry, int32_t y)
{
    UseFont(3, 0, 9);
    DrawAt(entry.fName + " (" + ListItemText(kListUnitKinds, entry.fKind) + ")", 6, y);
    GWorldPtr strip = PictureStripWorld(kReportStripPicture);
    if (strip) CopyWorldToPort(strip, Rect{0, 0, 217, 6}, Rect{6, y + 2, 223, y + 7}, false);
    // Both ends scale by 3/7 from x = 7. Strength 500 with losses 200 gives 214 + 7 = 221 for the
    // full bar and 214 - 85 + 7 = 136 for what is left.
    const int32_t strength = entry.fStrength * 3 / 7 + 7;
    const int32_t left = entry.fStrength * 3 / 7 - entry.fLosses * 3 / 7 + 7;
    PenSize(1, 4);
    ForeColorIndex(int16_t(TViewMgr::GetPaletteIndex(kColorStrength)));
    MoveTo(7, int16_t(y + 3));
    LineTo(int16_t(strength), int16_t(y + 3));
    ForeColorIndex(int16_t(TViewMgr::GetPaletteIndex(kColorLosses)));
    // LineTo leaves the pen at the end of the strength bar, so this line runs back from there over
    // the lost part, 221 to 136 in the example. It depends on the strength bar being drawn just
    // before.
    LineTo(int16_t(left), int16_t(y + 3));
    ForeColorIndex(int16_t(TViewMgr::GetPaletteIndex(0)));
    PenNormal();
    if (!strip) return;
    CopyWorldToPort(strip, Rect{0, 6, 172, 16}, Rect{6, y + 8, 178, y + 18}, true);
    // A level too low for the strip shows no mark rather than a strip of negative width.
    const int32_t levelWidth = 2 * entry.fLevel - 24;
    // Levels up to 12 give no width; level 20 gives 2 * 20 - 24 = 16 pixels.
    if (entry.fLevel != 0 && levelWidth > 0)
        CopyWorldToPort(strip, Rect{0, 18, levelWidth, 23}, Rect{31, y + 11, levelWidth + 31, y + 19}, true);
    if (entry.fFlag != 0) CopyWorldToPort(strip, Rect{0, 18, 5, 23}, Rect{124, y + 11, 129, y + 19}, true);
}

void TCombatReportView::Draw(const Rect& rect)
{
    TPicture::Draw(rect);
    if (fPage == 0) return;
    const bool firstSide = fPage < fSecondSidePage;
    const int32_t side = firstSide ? 0 : 1;
    UseFont(3, 1, 12);
    DrawAt(panel::CountryName(firstSide ? fRecord.fFirstSide : fRecord.fSecondSide), 6, kSideNameY);
    // Turns the page into an index within the side: on page 2 the first side starts at entry 4,
    // and on page fSecondSidePage the second side starts at 0.
    const int32_t first = (firstSide ? fPage - 1 : fPage - fSecondSidePage) * kCombatEntriesPerPage;
    const std::vector<CombatUnitEntry>& entries = fRecord.fSides[size_t(side)];
    for (int32_t i = 0; i < kCombatEntriesPerPage; ++i) {
        const int32_t index = first + i;
        if (index < 0 || index >= fEntryCounts[size_t(side)] || size_t(index) >= entries.size()) break;
        DrawEntry(entries[size_t(index)], kFirstEntryY + kEntryStep * i);
    }
}

// ---- TArmyToolbar ----

void TArmyToolbar::ShowProvince(int32_t province)
{
    fProvince = int16_t(province);
    std::array<int32_t, kPanelUnitClasses> total{};
    std::array<int32_t, kPanelUnitClasses> idle{};
    bool upgrade = false;
    const PanelGameHooks& hooks = GetPanelGameHooks();
    // Outside 0 to 383, or without the hook, the counts stay zero, and the loop over the classes
    // still runs and clears what an earlier province showed.
    if (province >= 0 && province < 384 && hooks.fProvinceUnits) {
        for (const ProvinceUnitFacts& unit : hooks.fProvinceUnits(province)) {
            if (unit.fUnitClass < 0 || unit.fUnitClass >= kPanelUnitClasses) continue;
            // Order 0 counts as idle and in the total, 2 to 4 only in the total, any other order
            // in neither. Two units at 0 and one at 3 show 3 on the placard and 2 on the arrow.
            if (unit.fOrder == 0) {
                ++idle[size_t(unit.fUnitClass)];
                ++total[size_t(unit.fUnitClass)];
            } else if (unit.fOrder >= 2 && unit.fOrder <= 4) {
                ++total[size_t(unit.fUnitClass)];
            }
            upgrade = upgrade || unit.fCanUpgrade;
        }
    }
    for (int32_t c = 0; c < kPanelUnitClasses; ++c) {
        if (auto* placard = dynamic_cast<TArmyPlacard*>(FindSubView(IdWithDigit("pic0", c))))
            placard->SetCount(int16_t(total[size_t(c)]), true);
        if (auto* arrow = dynamic_cast<TNumberedArrowButton*>(FindSubView(IdWithDigit("arr0", c)))) {
            if (total[size_t(c)] != 0 && c != 0) {
                arrow->SetShown(true, true);
                arrow->SetNumber(int16_t(idle[size_t(c)]), true);
            } else {
                arrow->SetShown(false, true);
            }
        }
    }
    if (auto* garrison = dynamic_cast<TPicture*>(FindSubView(MakeFourCC("garr"))))
        garrison->SetPicture(upgrade ? kGarrisonUpgradePicture : kGarrisonPicture, true);
    if (gViewMgr) gViewMgr->RefreshToolbar();
}

int32_t TArmyToolbar::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    (void)event;
    auto* from = dynamic_cast<TView*>(source);
    if (!from || number == kEvtHiliteOn || number == kEvtHiliteOff || number == kEvtHiliteToggle) return 0;
    const PanelGameHooks& hooks = GetPanelGameHooks();
    const FourCC id = from->fIdentifier;
    if ((id & 0xFFFFFF00u) == (MakeFourCC("arr0") & 0xFFFFFF00u)) {
        const int32_t unitClass = int32_t(id & 0xFF) - '0';
        if (unitClass < 0 || unitClass >= kPanelUnitClasses) return 0;
        // kEvtStepUp releases a unit; every other event that gets this far holds one back. The
        // hook's result becomes the number on the arrow, or 0 without a hook.
        const auto& change = number == kEvtStepUp ? hooks.fReleaseUnitOfClass : hooks.fHoldBackUnitOfClass;
        const int32_t left = change ? change(unitClass, fProvince) : 0;
        if (auto* arrow = dynamic_cast<TNumberedArrowButton*>(from)) arrow->SetNumber(int16_t(left), true);
        if (gViewMgr) gViewMgr->RefreshToolbar();
        return 0;
    }
    const int32_t order = id == MakeFourCC("dfnd")   ? 2
                          : id == MakeFourCC("latr") ? 3
                          : id == MakeFourCC("done") ? 4
                                                     : 0;
    if (order != 0) {
        if (hooks.fSetProvinceOrders) hooks.fSetProvinceOrders(order);
        if (hooks.fSelectNextUnit) hooks.fSelectNextUnit();
        return 0;
    }
    if (id == MakeFourCC("garr")) {
        // Control opens the roster without needing a province; a plain click needs a selected one,
        // -1 meaning none.
        if (IsKeyDown(os::VK_CONTROL)) {
            if (gViewMgr) gViewMgr->ShowArmyRoster();
        } else if (const int32_t selected = hooks.fSelectedProvince ? hooks.fSelectedProvince() : -1;
                   selected != -1 && gViewMgr) {
            gViewMgr->ShowGarrison(selected);
        }
    }
    return 0;
}

TArmyToolbar* FindArmyToolbar()
{
    return dynamic_cast<TArmyToolbar*>(TViewMgr::FindMainSubview(MakeFourCC("uarm")));
}

// ---- TStratReportView ----

void TStratReportView::SetReport(const BattleSummaryRec& record)
{
    fReport = record;
    ForceRedraw();
}

void TStratReportView::SetUpDialog(const std::any& record, int32_t a, int32_t b)
{
    (void)a, (void)b;
    if (const auto* report = std::any_cast<BattleSummaryRec>(&record)) SetReport(*report);
}

void TStratReportView::Draw(const Rect& rect)
{
    // White serves the fill alone; UseFont, which also sets black, must follow before any text, or
    // it would be white on white.
    SetForeColor(os::MakeRGB(255, 255, 255));
    PaintRect(rect);
    UseFont(3, 1, 10);
    auto headed = [](int32_t item, const std::string& name) {
        return panel::FormatText(ListItemText(kListBattleTexts, item), {name});
    };
    DrawAt(headed(kSummaryPlaceItem, panel::ProvinceName(fReport.fProvince)), 12, 64);
    DrawAt(headed(kSummaryWinnerItem, panel::CountryName(fReport.fWinner)), 12, 80);
    // Lists the kinds with a count other than zero, 16 pixels apart, and returns the line after
    // the last. The array index doubles as the item in kListUnitKinds.
    auto drawCounts = [](const std::array<int16_t, 30>& counts, int32_t y) {
        UseFont(3, 0, 10);
        for (size_t kind = 0; kind < counts.size(); ++kind) {
            if (counts[kind] == 0) continue;
            DrawAt(std::to_string(counts[kind]) + " " + ListItemText(kListUnitKinds, int32_t(kind)), 12, y);
            y += 16;
        }
        return y;
    };
    // Three kinds from 96 take 96, 112 and 128 and return 144, so the loser's heading sits at 160
    // and its units begin at 176.
    const int32_t after = drawCounts(fReport.fWinnerCounts, 96);
    UseFont(3, 1, 10);
    DrawAt(headed(kSummaryLoserItem, panel::CountryName(fReport.fLoser)), 12, after + 16);
    drawCounts(fReport.fLoserCounts, after + 32);
}
