// The help manager.
#include "screens/shell/HelpMgr.h"

#include <cstring>
#include <memory>

#include "framework/ScreenNumbers.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "world/WorldHelpers.h"
#include "world/text/TextFormat.h"
#include "framework/ViewTemplates.h"
#include "platform/McAppStream.h"
#include "platform/WAssetMgr.h"
#include "screens/shell/AdviserWarnings.h"
#include "screens/shell/HelpWindows.h"
#include "world/hooks/WorldHooks.h"
#include "world/savedgame/ReadVersion.h"
#include "world/savedgame/USavedGame.h"
#include "world/turn/TSimMgr.h"

// Decides which help topic the player sees on a screen and keeps the table that remembers what was
// shown and when. HelpOnScreenShown leads to BriefScreen, which picks a row; ShowTopic stamps that
// row, opens or reuses the floating window and hands the row to the page inside it. The page keeps
// a pointer into the table, so the window has to be closed before the table is replaced. A saved
// game is read into a separate staging manager; commit moves its data into the live manager and
// discard drops it.
const os::RuntimeClass THelpMgr::kRuntimeClass = os::DeclareClass<THelpMgr, TObject>("THelpMgr");

// May be null; the saved-game functions and HelpOnScreenShown test it before use.
THelpMgr* gHelpMgr = nullptr;

namespace {

constexpr char kSourceName[] = "HelpMgr";

TWindow* MakeHelpTemplateWindow(int32_t number)
{
    // The asset manager builds the view only when it exists and its fMakeView hook is set.
    // Otherwise the view factory does, and with neither the result is null.
    TObject* made = gAssetMgr && GetAssetMgrHooks().fMakeView
                        ? gAssetMgr->MakeView(number)
                        : (gViewFactory ? gViewFactory->MakeView(number, 0) : nullptr);
    auto* window = dynamic_cast<TWindow*>(made);
    // A template that yields something other than a window is freed here, because the caller
    // receives just null and could not free it.
    if (!window && made) made->Free();
    return window;
}

// Makes a floating window from its template, placed over the current screen and opened; none after the
// assertion when the template builds none.
template <class Window> Window* OpenFloatingWindow(int32_t number)
{
    TWindow* made = MakeHelpTemplateWindow(number);
    // The second cast checks for the class the caller asked for. A window of another class is
    // freed too, so the caller can store the result in its typed pointer and test it for null.
    auto* window = dynamic_cast<Window*>(made);
    if (!window) {
        if (made) made->Free();
        ReportNilPointer(kSourceName);
        return nullptr;
    }
    if (gViewMgr) {
        // The place is set before Open, so the window does not appear at its template position and
        // then jump. Without a view manager it keeps the template position.
        Point at;
        gViewMgr->GetDialogPosition(window, at);
        window->SetLocation(at, false);
    }
    window->Open();
    return window;
}

int16_t CurrentTurn()
{
    return gSimMgr ? gSimMgr->GetTurn() : 0;
}

// The saved-game part: the table read into a staging manager, swapped in on commit.
std::unique_ptr<THelpMgr> sStaged;

void WriteHelpPart(TStream& s)
{
    if (gHelpMgr) {
        gHelpMgr->Write(s);
        return;
    }
    // With no live manager the built rows are written instead, so the part has the same layout
    // either way. This manager lives on the stack and must go through its destructor; Free would
    // delete it.
    THelpMgr blank;
    blank.BuildTopics();
    blank.Write(s);
}

void ReadHelpPart(TStream& s)
{
    sStaged = std::make_unique<THelpMgr>();
    if (gHelpMgr) {
        // Read leaves the counters alone in games before version 43 and the mode alone before
        // version 55. Copying the live values first means that committing such a game keeps them
        // instead of zeroing them.
        sStaged->fTipCounts = gHelpMgr->fTipCounts;
        sStaged->fOfferTextMode = gHelpMgr->fOfferTextMode;
    }
    // An empty list is made directly, since BuildTopics would set the copied mode back to 1.
    sStaged->fTopics = new TPtrList(kHelpTopicSize);
    sStaged->Read(s);
}

void CommitHelpPart()
{
    if (!sStaged) return;
    if (gHelpMgr) {
        // The swap leaves the old rows with the staging manager, so they stay alive while the
        // window that points into them closes; the reset at the end then deletes them.
        std::swap(gHelpMgr->fTopics, sStaged->fTopics);
        gHelpMgr->fTipCounts = sStaged->fTipCounts;
        gHelpMgr->fOfferTextMode = sStaged->fOfferTextMode;
        // The windows point into the old table.
        if (gHelpMgr->fHelpWindow) gHelpMgr->fHelpWindow->CloseAndFree();
        gHelpMgr->fHelpWindow = nullptr;
    }
    sStaged.reset();
}

void DiscardHelpPart()
{
    sStaged.reset();
}

} // namespace

// ---- Records ----

void PackHelpTopic(const HelpTopicRec& t, uint8_t out[kHelpTopicSize])
{
    // Each field has a fixed offset with its low byte first: fId 3010 is 0x0BC2 and is stored as
    // C2 0B. UnpackHelpTopic must use the same offsets.
    os::StoreU16LE(out + 0, uint16_t(t.fId));
    os::StoreU16LE(out + 2, uint16_t(t.fPrevId));
    os::StoreU16LE(out + 4, uint16_t(t.fNextId));
    os::StoreU16LE(out + 6, uint16_t(t.fScreenId));
    os::StoreU16LE(out + 8, uint16_t(t.fTurnMark));
    out[10] = t.fShown;
    out[11] = t.fPad;
    os::StoreU16LE(out + 12, uint16_t(t.fItemCount));
}

HelpTopicRec UnpackHelpTopic(const uint8_t in[kHelpTopicSize])
{
    HelpTopicRec t;
    t.fId = os::LoadI16LE(in + 0);
    t.fPrevId = os::LoadI16LE(in + 2);
    t.fNextId = os::LoadI16LE(in + 4);
    t.fScreenId = os::LoadI16LE(in + 6);
    t.fTurnMark = os::LoadI16LE(in + 8);
    t.fShown = in[10];
    t.fPad = in[11];
    t.fItemCount = os::LoadI16LE(in + 12);
    return t;
}

// Built once, on the first call. Row order matters: FindTopic takes the first match, and TopicsOf
// keeps this order for BriefScreen to choose from. The links form chains, such as 3010, 3020,
// 3220, 3230, 3240 on screen 2013, and the last row has id 0.
const std::vector<HelpTopicRec>& DefaultHelpTopics()
{
    // id, previous, next, screen, turn mark, shown, padding, items
    static const std::vector<HelpTopicRec> kTopics = {
        {3010, 0, 3020, 2013, 1, 0, 0, 5},    {3020, 3010, 3220, 2013, 2, 0, 0, 5},
        {3030, 0, 3140, 2011, 1, 0, 0, 5},    {3050, 0, 3060, 2009, 1, 0, 0, 5},
        {3060, 3050, 0, 2009, 3, 0, 0, 4},    {3070, 0, 3110, 2008, 1, 0, 0, 5},
        {3080, 0, 0, 2300, 1, 0, 0, 4},       {3090, 0, 3100, 6666, 1, 0, 0, 5},
        {3100, 3090, 3270, 6666, 1, 0, 0, 5}, {3110, 3070, 0, 2008, 2, 0, 0, 5},
        {3120, 0, 0, 8500, 1, 0, 0, 4},       {3130, 0, 0, 2014, 1, 0, 0, 5},
        {3140, 3030, 3150, 2011, 2, 0, 0, 5}, {3150, 3140, 0, 2011, 3, 0, 0, 5},
        {3170, 0, 0, 1351, 1, 0, 0, 3},       {3180, 0, 0, 3800, 1, 0, 0, 5},
        {3190, 0, 0, 2016, 1, 0, 0, 5},       {3210, 0, 0, 8800, 1, 0, 0, 4},
        {3220, 3020, 3230, 2013, 3, 0, 0, 5}, {3230, 3220, 3240, 2013, 4, 0, 0, 4},
        {3240, 3230, 0, 2013, 5, 0, 0, 5},    {3250, 0, 0, 4150, 0, 0, 0, 3},
        {3260, 0, 0, 8451, 1, 0, 0, 5},       {3270, 3100, 0, 6666, 1, 0, 0, 2},
        {3280, 0, 0, 952, 1, 0, 0, 5},        {3290, 0, 0, 4300, 1, 0, 0, 2},
        {3310, 0, 0, 6667, 1, 0, 0, 1},       {3340, 0, 0, 6668, 1, 0, 0, 1},
        {3350, 0, 0, 6669, 1, 0, 0, 1},       {0, 0, 3001, 0, 0, 0, 0, 3},
    };
    return kTopics;
}

// ---- THelpMgr ----

THelpMgr::~THelpMgr()
{
    delete fTopics;
}

void THelpMgr::BuildTopics()
{
    fOfferTextMode = 1;
    delete fTopics;
    fTopics = new TPtrList(kHelpTopicSize);
    // While a saved game loads the list stays empty but exists, so TopicCount gives 0 and Read has
    // a list to fill.
    if (gLoadingSavedGame) return;
    for (const HelpTopicRec& topic : DefaultHelpTopics()) fTopics->Append(&topic);
}

void THelpMgr::ResetTopics()
{
    // The marks become 0, not their built values. At any turn above 0, ShowScreenHelp then takes
    // the first row of a screen, because its test for a lower mark is strict.
    for (int32_t i = 1; i <= TopicCount(); ++i) {
        TopicAt(i)->fTurnMark = 0;
        TopicAt(i)->fShown = 0;
    }
}

int32_t THelpMgr::TopicCount() const
{
    return fTopics ? fTopics->GetCount() : 0;
}

HelpTopicRec* THelpMgr::TopicAt(int32_t index) const
{
    return fTopics ? static_cast<HelpTopicRec*>(fTopics->At(index)) : nullptr;
}

HelpTopicRec* THelpMgr::FindTopic(int16_t id) const
{
    for (int32_t i = 1; i <= TopicCount(); ++i)
        if (TopicAt(i)->fId == id) return TopicAt(i);
    // A missing id gives the last row, not null; null comes back just for an empty table. Callers
    // therefore cannot use the result to tell whether the id exists.
    return TopicAt(TopicCount());
}

std::vector<HelpTopicRec*> THelpMgr::TopicsOf(int16_t screen) const
{
    // The pointers lead into the table itself, so ShowTopic can stamp the row, and they must not
    // be kept once the table is replaced.
    std::vector<HelpTopicRec*> out;
    for (int32_t i = 1; i <= TopicCount(); ++i)
        if (TopicAt(i)->fScreenId == screen) out.push_back(TopicAt(i));
    return out;
}

void THelpMgr::Write(TStream& s) const
{
    // The records are written from their packed form, so the bytes do not depend on the host's layout.
    const int32_t count = TopicCount();
    // The record size goes first, low byte first, so that Read can refuse a table with another
    // record size.
    const uint8_t size[2] = {uint8_t(kHelpTopicSize), 0};
    s.WriteBytes(size, 2);
    s.WriteLong(count);
    for (int32_t i = 1; i <= count; ++i) {
        uint8_t bytes[kHelpTopicSize];
        PackHelpTopic(*TopicAt(i), bytes);
        s.WriteBytes(bytes, kHelpTopicSize);
    }
    for (int16_t n : fTipCounts) {
        // Unlike the records, the counters are stored high byte first: 258 becomes 01 02. Read
        // puts them together in that order.
        const uint8_t bytes[2] = {uint8_t(uint16_t(n) >> 8), uint8_t(n)};
        s.WriteBytes(bytes, 2);
    }
    s.WriteShort(fOfferTextMode);
}

void THelpMgr::Read(TStream& s)
{
    uint8_t sizeBytes[2] = {};
    s.ReadBytes(sizeBytes, 2);
    const int32_t elementSize = sizeBytes[0] | (sizeBytes[1] << 8);
    const int32_t count = s.ReadLong();
    if (s.Failed()) return;
    const int32_t left = s.BytesLeft();
    // The count is checked before any row is read. At the limit of 256 rows the table takes 3584
    // bytes; a negative BytesLeft skips the length comparison, and the failure checks in the loop
    // then catch a short stream.
    if (elementSize != kHelpTopicSize || count < 0 || count > kMaxSavedHelpTopics ||
        (left >= 0 && int64_t(count) * kHelpTopicSize > left)) {
        s.SetFailed();
        return;
    }
    std::vector<HelpTopicRec> topics;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t bytes[kHelpTopicSize];
        s.ReadBytes(bytes, kHelpTopicSize);
        if (s.Failed()) return;
        const HelpTopicRec topic = UnpackHelpTopic(bytes);
        // The contents page has five name slots, so a row with a count outside 0 to 5 is refused.
        if (topic.fItemCount < 0 || topic.fItemCount > kMaxHelpTopicItems) {
            s.SetFailed();
            return;
        }
        topics.push_back(topic);
    }
    // Counters and mode go into locals that start with the present values. A failure further on
    // leaves the manager unchanged, and an older version keeps what it had.
    std::array<int16_t, 5> tips = fTipCounts;
    int16_t mode = fOfferTextMode;
    const int32_t version = EffectiveReadVersion();
    if (version >= kVersionHelpTipCounts)
        for (int16_t& n : tips) {
            uint8_t bytes[2] = {};
            s.ReadBytes(bytes, 2);
            n = int16_t((bytes[0] << 8) | bytes[1]);
        }
    if (version >= kVersionOfferTextMode) mode = s.ReadShort();
    if (s.Failed()) return;
    // Past the last failure check, so table, counters and mode change together or not at all.
    if (!fTopics) fTopics = new TPtrList(kHelpTopicSize);
    fTopics->DeleteAll();
    for (const HelpTopicRec& topic : topics) fTopics->Append(&topic);
    fTipCounts = tips;
    fOfferTextMode = mode;
}

void THelpMgr::Free()
{
    // The pointer is cleared because the destructor, run by the delete below, deletes fTopics
    // again.
    delete fTopics;
    fTopics = nullptr;
    delete this;
}

void THelpMgr::ShowTopic(HelpTopicRec* topic)
{
    if (!topic) return;
    // The row is stamped before the window is made, so it counts as shown in this turn even when
    // the window cannot be built.
    topic->fShown = 1;
    topic->fTurnMark = CurrentTurn();
    if (!fHelpWindow) {
        fHelpWindow = OpenFloatingWindow<THelpWindow>(kHelpWindowTemplate);
        if (!fHelpWindow) return;
        // Escape closes the briefing in front, not the screen under it with the briefing.
        fHelpWindow->fClosesOnEscape = true;
    }
    auto* page = dynamic_cast<THelpPicture*>(fHelpWindow->FindSubView(MakeFourCC("DLOG")));
    if (!page) {
        ReportNilPointer(kSourceName);
        return;
    }
    page->fTopic = topic;
    fHelpWindow->SetTitle("");
    int32_t adviser = gViewMgr ? gViewMgr->GetMessagePictureIndex() : 0;
    // The three status tabs choose their own adviser: screen 6668 gives 1 and so picture 3001.
    // Other topics use the view manager's index.
    if (topic->fScreenId >= kHelpStatusTabScreen && topic->fScreenId <= kHelpStatusTabScreen + 2)
        adviser = topic->fScreenId - kHelpStatusTabScreen;
    page->SetPicture(int16_t(kHelpWindowTemplate + adviser), false);
    if (TView* coat = fHelpWindow->FindSubView(MakeFourCC("coat"))) {
        const int16_t power = gSimMgr ? gSimMgr->GetCurrentPower() : -1;
        auto* picture = dynamic_cast<TPicture*>(coat);
        // Without a sim manager the power is -1, and the coat is hidden instead of keeping the
        // picture of an earlier showing.
        if (power >= 0 && power < kNumGreatPowers && picture) {
            picture->SetPicture(int16_t(9500 + power), false);
            coat->SetShown(true, false);
        } else {
            coat->SetShown(false, false);
        }
    } else {
        ReportNilPointer(kSourceName);
    }
    if (auto* title = dynamic_cast<TStaticText*>(page->FindSubView(MakeFourCC("titl")))) {
        title->SetShown(true, false);
        title->SetEnabledRedraw(false, false);
        title->SetJustification(1, false);
        title->SetTextStyle(MakeTextStyleEx(0, 12, 11111, 1), false);
        std::string text;
        if (gSimMgr) {
            const TSimMgr* sim = gSimMgr;
            FormatListText(text,
                           [sim](int list, int index) {
                               std::string out;
                               sim->GetListString(list, index, out);
                               return out;
                           },
                           kListHelpTexts, 6, {{kListHelpTexts, adviser}});
        }
        title->SetText(text, false);
    }
    page->ShowContents();
}

void THelpMgr::ShowScreenHelp()
{
    const int16_t screen = gViewMgr ? gViewMgr->fCurrentScreen : 0;
    const int16_t turn = CurrentTurn();
    HelpTopicRec* seen = nullptr;
    HelpTopicRec* due = nullptr;
    HelpTopicRec* root = nullptr;
    // The bound falls with each match, so the unshown row with the lowest mark wins. In turn 3
    // with nothing shown on screen 2013, row 3010 (mark 1) is taken and row 3020 (mark 2) no
    // longer passes.
    int16_t bound = turn;
    for (HelpTopicRec* topic : TopicsOf(screen)) {
        if (topic->fShown) {
            seen = topic;
        } else if (topic->fTurnMark < bound) {
            due = topic;
            bound = topic->fTurnMark;
        } else if (topic->fPrevId == 0) {
            root = topic;
        }
    }
    // An overdue unshown topic comes first, then the last row already seen, then an unshown chain
    // start. All three can be null, which ShowTopic ignores.
    ShowTopic(due ? due : seen ? seen : root);
}

void THelpMgr::ShowGameHelp()
{
    const std::vector<HelpTopicRec*> topics = TopicsOf(kHelpReferenceScreen);
    if (!topics.empty()) ShowTopic(topics.front());
}

void THelpMgr::ShowTabHelp(int16_t n)
{
    const std::vector<HelpTopicRec*> topics = TopicsOf(int16_t(kHelpStatusTabScreen + n));
    if (!topics.empty()) ShowTopic(topics.front());
}

void THelpMgr::CloseHelpWindow()
{
    // The member is cleared before the window closes, so code run during closing already finds the
    // manager without a window.
    THelpWindow* window = fHelpWindow;
    fHelpWindow = nullptr;
    if (window) window->CloseAndFree();
}

void THelpMgr::CloseTerrainWindow()
{
    TTerrainHelpWindow* window = fTerrainWindow;
    fTerrainWindow = nullptr;
    if (window) window->CloseAndFree();
}

bool THelpMgr::BriefScreen(int16_t screen)
{
    // The terrain window stays open just over the main map and the city site.
    if (screen != kScreenMainMap && screen != kScreenCitySite) CloseTerrainWindow();
    if (!gSimMgr || gSimMgr->fOptions[kOptionBriefings] == 0) {
        CloseHelpWindow();
        return false;
    }
    const int16_t turn = CurrentTurn();
    HelpTopicRec* chosen = nullptr;
    if (!(screen == kScreenNewspaper && gLoadingSavedGame)) {
        for (HelpTopicRec* topic : TopicsOf(screen)) {
            // One topic per screen and turn. In turn 7, with 3010 seen in turn 6, row 3020 is
            // shown and gets mark 7; on returning to the screen in that turn the mark is found and
            // no briefing opens.
            if (topic->fTurnMark == turn) {
                // An earlier unshown row may already have been chosen, so it has to be dropped
                // before leaving the loop.
                chosen = nullptr;
                break;
            }
            if (!chosen && topic->fShown == 0) chosen = topic;
        }
    }
    if (chosen) {
        ShowTopic(chosen);
        return true;
    }
    // With nothing to brief, a help window left from the previous screen is closed.
    CloseHelpWindow();
    return false;
}

void THelpMgr::ShowTileInfo(int16_t tile)
{
    if (!fTerrainWindow) {
        fTerrainWindow = OpenFloatingWindow<TTerrainHelpWindow>(kTerrainHelpTemplate);
        if (!fTerrainWindow) return;
        fTerrainWindow->fClosesOnEscape = true; // as the briefing
    }
    if (auto* page = dynamic_cast<TTerrainHelpPicture*>(fTerrainWindow->FindSubView(MakeFourCC("DLOG"))))
        page->ShowTile(tile);
}

void THelpMgr::CycleOfferTextMode()
{
    // Runs 0, 1, 2 and back to 0; a newly built manager starts at 1.
    fOfferTextMode = int16_t((fOfferTextMode + 1) % 3);
}

// ---- Start-up, the saved game and the screens ----

THelpMgr* MakeHelpMgr()
{
    auto* manager = new THelpMgr;
    manager->BuildTopics();
    return manager;
}

void InstallHelpSavedGamePart()
{
    gSavedGameParts[kPartHelp] =
        SavedGamePartHooks{&WriteHelpPart, &ReadHelpPart, &CommitHelpPart, &DiscardHelpPart};
}

void RemoveHelpSavedGamePart()
{
    gSavedGameParts[kPartHelp] = {};
    // A read that was neither committed nor discarded would otherwise keep its staging manager
    // after the hooks are gone.
    sStaged.reset();
}

void HelpOnScreenShown(int32_t screen)
{
    if (!gHelpMgr) return;
    ShowTurnStartHints();
    gHelpMgr->BriefScreen(int16_t(screen));
    gHelpMgr->NoteScreenShown(int16_t(screen));
}
