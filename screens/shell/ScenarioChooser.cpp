// The scenario chooser and its list of titles.
#include "screens/shell/ScenarioChooser.h"

#include "screens/shell/LoungeViews.h"

#include <algorithm>
#include <cctype>

#include "framework/ScreenNumbers.h"
#include "framework/TextFit.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "oslayer/Fs.h"
#include "oslayer/GfxText.h"
#include "platform/MainFrm.h"
#include "platform/QuickDraw.h"
#include "platform/ResourceMgr.h"
#include "platform/WAssetMgr.h"
#include "screens/shell/GameSetupPicture.h"
#include "screens/shell/MapPreview.h"
#include "screens/shell/RandomMapSetup.h"
#include "world/WorldHelpers.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"

// Lists the scenarios whose description files are found, shows the chosen one's texts with a small
// map of its owners, and starts a game as the power picked on that map. The list holds only titles
// and a selection; a click sends event 4 to its parent view, and the chooser's DoEvent answers by
// loading the scenario's files into the description panes and the preview. The picked power lives
// in the preview's fSelectedPower and is checked against the difficulty levels in fDescription,
// where -1 marks a power that cannot be played. Start does nothing until LoadScenario has set a
// scenario and read its map.
const os::RuntimeClass TTextList::kRuntimeClass = os::DeclareClass<TTextList, TView>("TTextList");
const os::RuntimeClass TScenarioChooser::kRuntimeClass =
    os::DeclareClass<TScenarioChooser, TNoHilitePicture>("TScenarioChooser");

void RegisterScenarioChooserClasses()
{
    for (const os::RuntimeClass* cls : {&TTextList::kRuntimeClass, &TScenarioChooser::kRuntimeClass})
        os::detail::RegisterClass(cls);
}

namespace {

constexpr int32_t kListStartMenu = 10039;
constexpr int32_t kListSetup = 10072;
constexpr int32_t kTileRecordBytes = 36;
constexpr int32_t kOwnerOffset = 4;
constexpr uint64_t kMaxDescriptionBytes = 1 << 20; // far more than the texts' limits
constexpr uint64_t kMaxMapBytes = 1 << 20;         // the tiles and the province table after them
// Level for a power whose number is absent from the file; unlike -1 it leaves the power playable.
constexpr int32_t kMissingDifficulty = 2;
constexpr int32_t kListTextColor = 11116;
constexpr int32_t kListShadowColor = 11114;
constexpr int16_t kSelectedBarColor = 5;
constexpr int32_t kListBaseline = 11;
constexpr int16_t kDescriptionSize = 12;
// Text that is still too tall at this size is split into pages instead of shrinking further.
constexpr int16_t kSmallestDescriptionSize = 9;
constexpr int32_t kReadOnHelp = 45;
// Measured together with the text when a page is cut, so the mark itself cannot push the page over
// the pane's height.
constexpr const char* kPageGoesOn = " ...";
// The description panes: the general description (0) and the power's (1).
FourCC DescriptionPane(int32_t pane)
{
    return pane == 0 ? MakeFourCC("sdes") : MakeFourCC("cdes");
}

std::string Item(int32_t list, int32_t item)
{
    std::string text;
    if (gResourceMgr) gResourceMgr->GetIndString(text, list, item);
    return text;
}

// Kind 0 is the description text, kind 1 the map with its tile records.
std::string PathOf(int32_t scenario, int32_t kind)
{
    std::string path;
    TAssetMgr::BuildScenarioPath(path, scenario, kind);
    return path;
}

bool ReadDescriptionFile(int32_t scenario, std::vector<uint8_t>& bytes)
{
    return os::ReadWholeFile(PathOf(scenario, 0), bytes, nullptr, kMaxDescriptionBytes);
}

// One text section from `at`: up to the next '#' (consumed) or the end, at most `limit` characters; a
// section cut at its limit leaves the rest for the next one.
std::string ReadSection(const std::vector<uint8_t>& bytes, size_t& at, int32_t limit)
{
    std::string out;
    while (at < bytes.size() && int32_t(out.size()) < limit) {
        const char c = char(bytes[at++]);
        if (c == '#') return out;
        // Line breaks in the file turn into blanks, so the pane does its own wrapping; '^' is how
        // a text forces a new line. For example "ab^cd\nef#" gives "ab", a carriage return, then
        // "cd ef".
        if (c == '\n' || c == '\r')
            out += ' ';
        else if (c == '^')
            out += '\r';
        else
            out += c;
    }
    return out;
}

// The next decimal integer after white space; false when there is none.
bool ReadInteger(const std::vector<uint8_t>& bytes, size_t& at, int32_t& value)
{
    while (at < bytes.size() && std::isspace(bytes[at])) ++at;
    // Reading goes on with p, and `at` moves past the white space but no further until a number is
    // complete. A failed read leaves `value` untouched and stops before the stray character, so
    // later reads fail at the same place.
    size_t p = at;
    bool negative = false;
    if (p < bytes.size() && (bytes[p] == '-' || bytes[p] == '+')) negative = bytes[p++] == '-';
    // A sign without a digit after it does not count as a number.
    if (p >= bytes.size() || !std::isdigit(bytes[p])) return false;
    int64_t n = 0;
    while (p < bytes.size() && std::isdigit(bytes[p])) {
        // Clamping after each digit keeps the 64-bit product from overflowing however long the
        // number is: 9999999999 gives 2147483647. The negated value also fits, since the clamp is
        // symmetric.
        n = std::min<int64_t>(n * 10 + (bytes[p++] - '0'), INT32_MAX);
    }
    at = p;
    value = int32_t(negative ? -n : n);
    return true;
}

} // namespace

// The title is the first line of the file, ended also by a zero byte or by the length limit; an
// empty file gives an empty title.
std::string ScenarioTitle(const std::vector<uint8_t>& bytes)
{
    std::string title;
    for (uint8_t b : bytes) {
        if (b == '\n' || b == '\r' || b == 0 || int32_t(title.size()) >= kScenarioTitleChars) break;
        title += char(b);
    }
    return title;
}

// Order in the file: anything up to the first '#', the general text, one text per power, one level
// per power, then the power to preselect. Empty input gives empty texts, level 2 for each power
// and first power 0.
ScenarioDescription ParseScenarioDescription(const std::vector<uint8_t>& bytes)
{
    ScenarioDescription d;
    size_t at = 0;
    while (at < bytes.size() && bytes[at] != '#') ++at;
    if (at < bytes.size()) ++at;
    d.fGeneral = ReadSection(bytes, at, kScenarioGeneralChars);
    for (std::string& power : d.fPowers) power = ReadSection(bytes, at, kScenarioPowerChars);
    for (int32_t& level : d.fDifficulty) {
        int32_t v = kMissingDifficulty;
        // A missing number fails the read and keeps the default 2, while a number that is present
        // but outside -1 to 4, such as 7, makes the power unplayable.
        if (ReadInteger(bytes, at, v) && (v < -1 || v > 4)) v = -1;
        level = v;
    }
    int32_t first = -1;
    if (!ReadInteger(bytes, at, first)) first = 0;
    // The preselected power must be playable. If the file names power 2 and its level is -1, the
    // lowest power with another level is taken; with none left the result stays -1, and
    // LoadScenario then hides the start button.
    if (first < 0 || first >= kNumGreatPowers || d.fDifficulty[size_t(first)] == -1) {
        first = -1;
        for (int32_t p = 0; p < kNumGreatPowers && first < 0; ++p)
            if (d.fDifficulty[size_t(p)] != -1) first = p;
    }
    d.fFirstPower = first;
    return d;
}

bool ParseScenarioOwners(std::span<const uint8_t> bytes, std::vector<int8_t>& owners)
{
    // Ties the size check below to the record layout, so that the loop cannot read past the bytes
    // it has verified.
    static_assert(kScenarioMapBytes == kNumTiles * kTileRecordBytes);
    // A longer file is accepted because a province table follows the tiles; on a short one
    // `owners` is left as it was.
    if (bytes.size() < size_t(kScenarioMapBytes)) return false;
    owners.assign(size_t(kNumTiles), 0);
    for (int32_t t = 0; t < kNumTiles; ++t)
        owners[size_t(t)] = int8_t(bytes[size_t(t * kTileRecordBytes + kOwnerOffset)]);
    return true;
}

bool ReadScenarioOwners(int32_t scenario, std::vector<int8_t>& owners)
{
    std::vector<uint8_t> bytes;
    return os::ReadWholeFile(PathOf(scenario, 1), bytes, nullptr, kMaxMapBytes) &&
           ParseScenarioOwners(bytes, owners);
}

int32_t ScenarioPictureSet(int32_t scenario)
{
    // Indexed by scenario number, so scenario 1 uses set 3. Numbers outside the table give -1, on
    // which Start leaves the current picture set alone.
    constexpr int32_t kSets[16] = {1, 3, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0};
    return scenario >= 0 && scenario < 16 ? kSets[scenario] : -1;
}

// ---- TTextList ----

void TTextList::AppendLine(const std::string& text)
{
    if (fCount >= kMaxScenarios) return;
    std::array<char, 64>& row = fTitles[size_t(fCount)];
    // Clearing the row supplies the zero that ends the title, which Title depends on when it reads
    // the row as a C string.
    row.fill(0);
    size_t n = 0;
    while (n < text.size() && n < size_t(kScenarioTitleChars) && text[n] != '\n') {
        row[n] = text[n];
        ++n;
    }
    ++fCount;
}

std::string TTextList::Title(int32_t row) const
{
    if (row < 0 || row >= fCount) return std::string();
    return std::string(fTitles[size_t(row)].data());
}

void TTextList::Draw(const Rect& rect)
{
    (void)rect;
    const COLORREF text = ColorIdToColorRef(kListTextColor);
    const COLORREF shadow = ColorIdToColorRef(kListShadowColor);
    SetPortTextStyle(0, 14, kListTextColor);
    // With no usable row height nothing is drawn; a height of zero would also keep y from
    // advancing in the loop below.
    if (fRowHeight <= 0 || fRowHeight >= fSize.v) return;
    // The baseline sits the type's ascent below the row's top, so that the first title's capitals are
    // not cut by the list's top edge (eleven pixels at the least).
    const int32_t baseline = std::max<int32_t>(kListBaseline, GetFontForStyle(GetTextStyle()).Ascent());
    int32_t y = 0;
    for (int32_t row = fFirstVisible; row < fCount; ++row) {
        if (row == fSelected) {
            ForeColorIndex(int16_t(TViewMgr::GetPaletteIndex(kSelectedBarColor)));
            PaintRect(Rect{0, y, fSize.h, y + fRowHeight});
        }
        const std::string title = Title(row);
        const int32_t x = fSize.h / 2 - StringWidth(title) / 2;
        // The chosen title in black on its bar, without shadow: the list's cream read 2.5:1 on the bar.
        const bool chosen = row == fSelected;
        if (!chosen) {
            SetForeColor(shadow);
            MoveTo(int16_t(x + 1), int16_t(y + baseline + 1));
            DrawString(title);
        }
        SetForeColor(chosen ? os::MakeRGB(0, 0, 0) : text);
        MoveTo(int16_t(x), int16_t(y + baseline));
        DrawString(title);
        y += fRowHeight;
        // Stops before a row that would reach the bottom edge. With rows of 20 in a height of 100,
        // rows start at 0, 20, 40 and 60; the one at 80 would end at 100 and is left for the next
        // page.
        if (y + fRowHeight >= fSize.v) break;
    }
}

void TTextList::DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    (void)event, (void)b, (void)c;
    // Division rounds toward zero, so without the test for a negative position a click slightly
    // above the list would count as the first visible row.
    if (fRowHeight <= 0 || where.v < 0) return;
    // With fFirstVisible at 10 and rows of 20, a click at height 45 gives row 10 + 2 = 12.
    const int32_t row = fFirstVisible + where.v / fRowHeight;
    if (row >= fCount) return;
    fSelected = row;
    // The new bar is requested before the event goes out, because the chooser answers event 4 by
    // reading files and rebuilding the map.
    ForceRedraw();
    Update();
    if (fSuperView) fSuperView->HandleEvent(4, this, nullptr);
}

// ---- TScenarioChooser ----

TMapPreviewView* TScenarioChooser::Preview()
{
    return dynamic_cast<TMapPreviewView*>(FindSubView(MakeFourCC("pmap")));
}

void TScenarioChooser::PostCreate(int32_t context)
{
    TNoHilitePicture::PostCreate(context);
    gLoadingSavedGame = 0;
    // Counts the rows filled in fScenarioOfRow; it advances together with the list's own lines,
    // which keeps both indexed by the same row.
    fScenarioCount = 0;
    const bool network = gSimMgr && gSimMgr->fNetworkRole != 0;
    auto* list = dynamic_cast<TTextList*>(FindSubView(MakeFourCC("list")));
    for (int32_t n = 0; n < kMaxScenarios && list; ++n) {
        // In a network game this range of scenarios is not offered at all.
        if (network && n >= kNetworkHiddenFirst && n <= kNetworkHiddenLast) continue;
        if (!FileExists(PathOf(n, 0))) continue;
        std::vector<uint8_t> bytes;
        if (!ReadDescriptionFile(n, bytes)) continue;
        list->AppendLine(ScenarioTitle(bytes));
        // Rows and scenario numbers differ as soon as one is skipped: with files for 0, 1 and 3,
        // row 2 stands for scenario 3. Anything that starts from a row must go through this table.
        fScenarioOfRow[size_t(fScenarioCount++)] = int16_t(n);
    }
    if (list) list->ForceRedraw();
    // "More Scenarios" turns the list's page: it stands there only while the titles fill more than one.
    if (auto* more = dynamic_cast<TDropShadowText*>(FindSubView(MakeFourCC("more")))) {
        const bool pages = list && list->fCount > list->RowsPerPage();
        SetDropShadowTextStyle(more, 0, 14, 11116, 11114);
        more->SetText(pages ? Item(kListSetup, 33) : std::string(), false);
        more->SetShown(pages, false);
        more->SetEnabled(pages);
    }
    for (const int32_t pane : {0, 1})
        if (auto* text = dynamic_cast<TDeluxeText*>(FindSubView(DescriptionPane(pane))))
            text->SetTextStyleRec(MakeTextStyle(0, kDescriptionSize, 11114), false);
    // No scenario is chosen yet, which makes Start return at once, even when it is called from the
    // keyboard.
    fSelectedScenario = -1;
    if (auto* bar = dynamic_cast<TInfoBarText*>(FindSubView(MakeFourCC("curs")))) {
        gInfoBar = bar;
        bar->SetColors(11115, 11116);
        bar->SetJustification(1, true);
    }
    SetHelpString(kListSetup, 24, this);
    SetHelpStringById(kListStartMenu, 20, MakeFourCC("exit"));
    SetHelpStringById(kListStartMenu, 22, MakeFourCC("pmap"));
    SetHelpStringById(kListSetup, 25, MakeFourCC("star"));
    SetHelpStringById(kListSetup, 26, MakeFourCC("list"));
    SetHelpStringById(kListSetup, 28, MakeFourCC("more"));
}

void TScenarioChooser::DescribePower(int32_t power)
{
    // Replacing the whole record also resets the page to the first. A power out of range, such as
    // the -1 of a scenario without a playable power, gives an empty text.
    fPages[1] = DescriptionPages{
        power >= 0 && power < kNumGreatPowers ? fDescription.fPowers[size_t(power)] : std::string(), 0, 0};
    ShowDescriptionPage(1);
}

// Shows the pane's text from fAt and works out fNext, the offset of the following page; fNext is 0
// when nothing follows.
void TScenarioChooser::ShowDescriptionPage(int32_t pane)
{
    auto* text = dynamic_cast<TDeluxeText*>(FindSubView(DescriptionPane(pane)));
    if (!text) return;
    DescriptionPages& pages = fPages[size_t(pane)];
    // The offset is limited to the text's length because substr throws beyond it.
    const std::string rest = pages.fText.substr(std::min(pages.fAt, pages.fText.size()));
    text->SetText(rest, false);
    ShrinkTextToFit(*text, kSmallestDescriptionSize, kDescriptionSize);
    pages.fNext = 0;
    if (text->GetTextHeight() > text->fSize.v) {
        // The longest start of the rest that ends at a blank or a line break and fits with the mark of a
        // page to come; a first word too long for the pane is a page of its own.
        std::vector<size_t> breaks;
        for (size_t i = 1; i < rest.size(); ++i)
            if (rest[i] == ' ' || rest[i] == '\r') breaks.push_back(i);
        // Binary search for how many breaks fit, assuming that longer text is never lower. With
        // breaks at 5, 11 and 20, mid is first 2 and tests 11 characters; if they fit, mid is 3
        // and tests 20; if those do not, lo stays 2 and the cut is at 11.
        size_t lo = 0, hi = breaks.size();
        while (lo < hi) {
            // Rounded up so that `lo = mid` always makes progress; rounding down would loop
            // forever once hi is lo + 1.
            const size_t mid = (lo + hi + 1) / 2;
            text->SetText(rest.substr(0, breaks[mid - 1]) + kPageGoesOn, false);
            if (text->GetTextHeight() <= text->fSize.v)
                lo = mid;
            else
                hi = mid - 1;
        }
        // When no break fits, the cut falls at the first one; a rest without breaks is shown
        // whole, with no page after it.
        const size_t cut = lo > 0 ? breaks[lo - 1] : breaks.empty() ? rest.size() : breaks.front();
        text->SetText(rest.substr(0, cut) + (cut < rest.size() ? kPageGoesOn : ""), false);
        // The extra 1 skips the blank or line break at the cut, so the next page does not begin
        // with it.
        if (cut < rest.size()) pages.fNext = pages.fAt + cut + 1;
    }
    // A text with pages to come answers clicks and says so in the info bar.
    const bool paged = pages.fNext != 0 || pages.fAt != 0;
    text->SetActive(paged);
    if (paged)
        SetHelpString(kListSetup, kReadOnHelp, text);
    else
        text->fHelpFlag = 0;
    text->SetShown(true, false);
    text->ForceRedraw();
}

void TScenarioChooser::LoadScenario(int32_t scenario)
{
    fSelectedScenario = int16_t(scenario);
    std::vector<uint8_t> bytes;
    ReadDescriptionFile(scenario, bytes);
    // Must precede the page and DescribePower calls, which take their texts from fDescription.
    fDescription = ParseScenarioDescription(bytes);
    fPages[0] = DescriptionPages{fDescription.fGeneral, 0, 0};
    ShowDescriptionPage(0);
    const int32_t first = fDescription.fFirstPower;
    DescribePower(first);
    std::vector<int8_t> owners;
    fMapShown = ReadScenarioOwners(scenario, owners);
    if (TMapPreviewView* preview = Preview()) {
        if (fMapShown) {
            preview->RenderMap(owners.data());
        } else {
            // Without its map the scenario shows an empty sea and cannot be started.
            std::vector<int8_t> sea(kNumTiles, int8_t(kFirstSeaZoneOwner));
            preview->RenderMap(sea.data());
        }
        // A new scenario replaces any power picked on the previous one, since that power may not
        // be playable here.
        preview->fSelectedPower = first;
        preview->MarkSelectedCountry();
        preview->SetShown(true, false);
        preview->SetEnabledRedraw(true, false);
        preview->ForceRedraw();
    }
    const bool startable = fMapShown && first >= 0;
    if (TView* start = FindSubView(MakeFourCC("star"))) {
        start->SetEnabledRedraw(startable, true);
        start->SetShown(startable, true);
    }
    if (fPictureId != kScenarioChosenPicture) SetPicture(int16_t(kScenarioChosenPicture), true);
}

int32_t TScenarioChooser::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    const FourCC id = source ? source->fIdentifier : 0;
    auto* list = dynamic_cast<TTextList*>(FindSubView(MakeFourCC("list")));
    if (number == 4 && list && source == list) {
        if (list->fSelected >= 0 && list->fSelected < fScenarioCount) {
            PlayWidgetSound(kSetupClickSound);
            BeginWaitCursor();
            LoadScenario(fScenarioOfRow[size_t(list->fSelected)]);
            EndWaitCursor();
        }
    } else if (number == int32_t(MakeFourCC("pick"))) {
        TMapPreviewView* preview = Preview();
        if (preview && source == preview) {
            const int32_t power = preview->fPickedPower;
            // Clicks on an unplayable power or on the one already selected change nothing, so the
            // selection stays valid for Start.
            if (power >= 0 && power < kNumGreatPowers && fDescription.fDifficulty[size_t(power)] != -1 &&
                power != preview->fSelectedPower) {
                PlayWidgetSound(kSetupClickSound);
                preview->fSelectedPower = power;
                preview->MarkSelectedCountry();
                preview->ForceRedraw();
                DescribePower(power);
            }
        }
        return 0;
    } else if (id == DescriptionPane(0) || id == DescriptionPane(1)) {
        // The next page of a long description, after the last the first again.
        const int32_t pane = id == DescriptionPane(0) ? 0 : 1;
        DescriptionPages& pages = fPages[size_t(pane)];
        if (pages.fNext != 0 || pages.fAt != 0) {
            PlayWidgetSound(kSetupClickSound);
            // On the last page fNext is 0, so this same assignment goes back to the start of the
            // text.
            pages.fAt = pages.fNext;
            ShowDescriptionPage(pane);
        }
        return 0;
    } else if (number == 10 && id == MakeFourCC("star")) {
        Start();
    } else if (number == kEvtStaticTextDefault && id == MakeFourCC("more") && list) {
        PlayWidgetSound(kSetupClickSound);
        list->fFirstVisible += list->RowsPerPage();
        // Wraps past the end: with 14 titles and 10 to a page, the offset goes 0, 10, then 20,
        // which becomes 0. The selection is not touched, so the chosen title may be off the
        // visible page.
        if (list->fFirstVisible >= list->fCount) list->fFirstVisible = 0;
        list->ForceRedraw();
    } else if (number == kEvtHotZone && id == MakeFourCC("exit")) {
        Exit();
    }
    return TNoHilitePicture::DoEvent(number, source, event);
}

int32_t TScenarioChooser::DoKeyEvent(KeyEventRec& key)
{
    // The keys reach Start even while the start button is hidden or disabled, which is why Start
    // makes its own checks.
    if (key.fCode == 3 || key.fCode == 13) {
        Start();
        return 1;
    }
    if (key.fCode == 27) {
        Exit();
        return 1;
    }
    return TNoHilitePicture::DoKeyEvent(key);
}

void TScenarioChooser::Start()
{
    TSimMgr* sim = gSimMgr;
    TMapPreviewView* preview = Preview();
    if (!sim || fSelectedScenario < 0 || !fMapShown || !preview) return;
    const int32_t power = preview->fSelectedPower;
    // Also ensures that the level handed to SetDifficulty below is 0 to 4.
    if (power < 0 || power >= kNumGreatPowers || fDescription.fDifficulty[size_t(power)] == -1) return;
    const int32_t n = fSelectedScenario;
    if (const int32_t set = ScenarioPictureSet(n); set >= 0) sim->SetWorldPictureSet(int16_t(set));
    sim->CreateWorldManagers(true);
    // On failure the player stays on this screen: no difficulty is set and no next step is posted.
    if (!sim->CreateScenarioWorld(int16_t(n))) return;
    // The level belongs to the chosen power, so the same scenario can be harder with one country
    // than with another.
    sim->SetDifficulty(fDescription.fDifficulty[size_t(power)]);
    // A network game goes on in the lounge, where the players take their powers.
    if (sim->fNetworkRole != 0) {
        // The hooks are optional; without both of them the lounge is still opened, but the chosen
        // power is not passed on.
        if (GetLoungeHooks().fTakeSetupChoice && GetLoungeHooks().fKeptPlayerName)
            GetLoungeHooks().fTakeSetupChoice(GetLoungeHooks().fKeptPlayerName(), power);
        PostShowScreen(kScreenLounge);
        return;
    }
    sim->SetCurrentPower(int16_t(power));
    // Each slot is reset to the computer first, so that exactly one, the chosen power, ends up as
    // a person whatever the block held before.
    for (int16_t& kind : sim->fStartBlock.fPlayerKind) kind = kPlayerComputer;
    sim->fStartBlock.fPlayerKind[size_t(power)] = kPlayerPerson;
    TSimMgr::PostStep();
}

void TScenarioChooser::Exit()
{
    // Without the hook, a network game also falls through to the start menu.
    if (gSimMgr && gSimMgr->fNetworkRole != 0 && GetLoungeHooks().fReturnToSetup) {
        GetLoungeHooks().fReturnToSetup();
        return;
    }
    PostShowScreen(kScreenStartMenu);
}
