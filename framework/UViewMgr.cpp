// The view manager: screen switching, cursors and colour codes, message boxes and template dialogs.
#include "framework/UViewMgr.h"

#include "framework/TextFit.h"
#include "framework/UScrollView.h"

#include "framework/DisplayMgr.h"
#include "framework/USmallViews.h"
#include "framework/UToolBar.h"
#include "framework/UUtilities.h"
#include "framework/ViewTemplates.h"
#include "oslayer/Fs.h"
#include "oslayer/ResMod.h"
#include "oslayer/Window.h"
#include "platform/CDib.h"
#include "platform/MainFrm.h"
#include "platform/QuickDraw.h"
#include "platform/ResourceMgr.h"
#include "platform/TObject.h"
#include "platform/WAssetMgr.h"

#include <algorithm>
#include <optional>
#include <utility>

const os::RuntimeClass TViewMgr::kRuntimeClass = os::DeclareClass<TViewMgr, TObject>("TViewMgr");
const os::RuntimeClass TModalMessageCommand::kRuntimeClass =
    os::DeclareClass<TModalMessageCommand, TCommand>("TModalMessageCommand");
static const os::ClassRegistrar sRegisterTViewMgr(TViewMgr::kRuntimeClass);
static const os::ClassRegistrar sRegisterTModalMessageCommand(TModalMessageCommand::kRuntimeClass);

TViewMgr* gViewMgr = nullptr;
int32_t gMessagePictureOverride = 0;

namespace {

constexpr int16_t kSmallestInstructionSize = 9; // the text-entry dialog's instruction

// Where the program's cursor pictures live: bitmaps named "~C1000" to "~C1053".
const char kCursorModulePath[] = "Data/Cursors.gob";

ViewMgrGameHooks& GameHooks()
{
    static ViewMgrGameHooks hooks;
    return hooks;
}

RosterHooks& Rosters()
{
    static RosterHooks hooks;
    return hooks;
}

std::map<int32_t, ScreenSetup>& Setups()
{
    static std::map<int32_t, ScreenSetup> setups;
    return setups;
}

int32_t RunningPhase()
{
    return GameHooks().fRunningPhase ? GameHooks().fRunningPhase() : -1;
}

int32_t CurrentPower()
{
    return GameHooks().fCurrentPower ? GameHooks().fCurrentPower() : -1;
}

bool PowerInPlay()
{
    const int32_t power = CurrentPower();
    return GameHooks().fIsCountryActive ? GameHooks().fIsCountryActive(power) : power >= 0;
}

// Puts a text view that its text overflows into a scroll view of its place inside its superview: the text
// becomes the scroller's content, as wide as the scroller less its bar and as tall as the text.
void MakeScrollingText(TStaticText* info)
{
    TView* super = info->fSuperView;
    if (!super) return;
    auto* scroll = new TScrollView();
    scroll->Init(super, info->fLocation, info->fSize);
    const int32_t width = info->fSize.h - 28;
    info->SetFrame(Rect{0, 0, width, info->fSize.v}, false);
    info->SetFrame(Rect{0, 0, width, std::max(info->fSize.v, info->GetTextHeight())}, false);
    scroll->AdoptContent(info);
    scroll->UpdateScrollBar();
}

void PlaySound(int32_t sound)
{
    if (GameHooks().fPlaySound) GameHooks().fPlaySound(sound);
}

// Item `item` (from 0) of a string list: entry item + 1 of the list.
std::string ListString(int32_t list, int32_t item)
{
    if (GameHooks().fListString) return GameHooks().fListString(list, item);
    std::string out;
    if (gResourceMgr) gResourceMgr->GetIndString(out, list, item + 1);
    return out;
}

// The game's placeholders: "[", anything, a digit d, anything, "]" becomes argument d (from 1; "[0]" the
// template itself); a "[" closed before any digit gives nothing and one never closed ends the text. Word
// forms are not asked for: the view manager's texts take names as they stand.
std::string FillPlaceholders(const std::string& templ, std::initializer_list<std::string> args)
{
    std::string out;
    for (size_t i = 0; i < templ.size(); ++i) {
        if (templ[i] != '[') {
            out += templ[i];
            continue;
        }
        size_t j = i + 1;
        while (j < templ.size() && templ[j] != ']' && (templ[j] < '0' || templ[j] > '9')) ++j;
        if (j < templ.size() && templ[j] >= '0' && templ[j] <= '9') {
            const size_t d = size_t(templ[j] - '0');
            if (d == 0)
                out += templ;
            else if (d <= args.size())
                out += *(args.begin() + (d - 1));
        }
        const size_t close = templ.find(']', j);
        if (close == std::string::npos) break;
        i = close;
    }
    return out;
}

void ReplaceFirst(std::string& text, const std::string& what, const std::string& with)
{
    const size_t at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
}

TWindow* MainWindow()
{
    return gDisplayMgr ? dynamic_cast<TWindow*>(gDisplayMgr->GetMainView()) : nullptr;
}

TWindow* MakeTemplateWindow(int32_t number)
{
    // Through the asset manager once it is connected to the view factory, else from the factory itself.
    TObject* made = gAssetMgr && GetAssetMgrHooks().fMakeView
                        ? gAssetMgr->MakeView(number)
                        : (gViewFactory ? gViewFactory->MakeView(number, 0) : nullptr);
    auto* window = dynamic_cast<TWindow*>(made);
    if (!window && made) made->Free();
    return window;
}

void Place(TWindow* window)
{
    Point at;
    gViewMgr->GetDialogPosition(window, at);
    window->SetLocation(at, false);
}

// Network games: no network message is handled while a box is up.
class PollingPause {
public:
    PollingPause()
    {
        const bool network = GameHooks().fNetworkRole && GameHooks().fNetworkRole() != 0;
        if (network && GameHooks().fSetMessagePolling) {
            fActive = true;
            fWas = GameHooks().fSetMessagePolling(false);
        }
    }
    ~PollingPause()
    {
        if (fActive) GameHooks().fSetMessagePolling(fWas);
    }
    PollingPause(const PollingPause&) = delete;
    PollingPause& operator=(const PollingPause&) = delete;

private:
    bool fActive = false;
    bool fWas = false;
};

// A window's 'DLOG' view, when it has one, sets itself up with no record.
void SetUpDialogView(TWindow* window)
{
    if (auto* content = dynamic_cast<TDialogContent*>(window->FindSubView(MakeFourCC("DLOG"))))
        content->SetUpDialog(std::any(), 0, 0);
}

void PoseAndFree(TWindow* window)
{
    PoseThenCloseAndFree(window);
}

// A cursor picture as window-layer pixels: the top-left pixel's index is the transparent background.
uint32_t MakeCursorFrom(CDib& dib)
{
    const DibSize size = dib.GetSize();
    if (size.cx <= 0 || size.cy <= 0 || size.cx > 256 || size.cy > 256) return 0;
    const uint8_t* background = dib.PixelAddress(0, 0);
    if (!background) return 0;
    const uint8_t transparent = *background;
    std::vector<uint32_t> argb(size_t(size.cx) * size_t(size.cy), 0);
    for (int32_t y = 0; y < size.cy; ++y) {
        for (int32_t x = 0; x < size.cx; ++x) {
            const uint8_t* p = dib.PixelAddress(x, y);
            if (!p || *p == transparent) continue;
            const PaletteEntry c = dib.ColorAt(*p);
            argb[size_t(y) * size_t(size.cx) + size_t(x)] =
                0xFF000000u | (uint32_t(c.fRed) << 16) | (uint32_t(c.fGreen) << 8) | c.fBlue;
        }
    }
    return os::CreateColorCursor(argb, size.cx, size.cy, 0, 0);
}

} // namespace

void SetScreenSetup(int32_t screen, ScreenSetup setup)
{
    if (setup)
        Setups()[screen] = std::move(setup);
    else
        Setups().erase(screen);
}

void ClearScreenSetups()
{
    Setups().clear();
}

void InstallViewMgrGameHooks(ViewMgrGameHooks hooks)
{
    GameHooks() = std::move(hooks);
}

ViewMgrGameHooks& GetViewMgrGameHooks()
{
    return GameHooks();
}

TViewMgr::TViewMgr() = default;

TViewMgr::~TViewMgr()
{
    if (gViewMgr == this) gViewMgr = nullptr;
}

void TViewMgr::Read(TStream& s)
{
    (void)s;
    fCounter = 0;
    fCurrentScreen = 0;
    fIncludeLocation = Point{0, 0};
    fMapPicture = nullptr;
}

TView* TViewMgr::FindMainSubview(FourCC identifier)
{
    TWindow* main = MainWindow();
    return main ? main->FindSubView(identifier) : nullptr;
}

// ---- Cursors and colour codes ----

void TViewMgr::LoadCursors()
{
    os::ResModule module;
    if (!module.LoadFile(os::ResolvePath(kCursorModulePath))) return;
    for (int32_t n = 0; n < kCursorCount; ++n) {
        CDib dib;
        const std::string name = "~C" + std::to_string(kFirstCursorId + n);
        if (dib.LoadFromResource(os::ResKey::Name(name), module)) fCursors[size_t(n)] = MakeCursorFrom(dib);
    }
}

uint32_t TViewMgr::GetCursor(int32_t id) const
{
    if (id < kFirstCursorId || id >= kFirstCursorId + kCursorCount) return 0;
    return fCursors[size_t(id - kFirstCursorId)];
}

void TViewMgr::SetCursor(int32_t id) const
{
    os::SetWindowCursor(GetCursor(id));
}

int32_t TViewMgr::GetPaletteIndex(int32_t code)
{
    static const uint8_t kCountries[23] = {22,  42,  34, 28, 43, 30, 46, 10,  11,  13,  41, 222,
                                           223, 250, 44, 49, 51, 65, 72, 208, 205, 206, 207};
    if (code >= 0 && code <= 22) return kCountries[code];
    if (code == 37) return 32;
    struct Entry {
        int32_t fCode;
        uint8_t fIndex;
    };
    static const Entry kInterface[] = {
        {50, 26},   {51, 45},    {52, 24},     {53, 10},    {55, 189},    {56, 44},    {58, 198},
        {59, 39},   {60, 28},    {61, 11},     {62, 21},    {63, 32},     {64, 34},    {65, 27},
        {66, 33},   {67, 41},    {68, 23},     {69, 95},    {70, 190},    {71, 223},   {72, 100},
        {73, 250},  {74, 49},    {75, 102},    {76, 137},   {77, 173},    {78, 28},    {79, 231},
        {80, 230},  {81, 246},   {82, 12},     {83, 239},   {84, 249},
        // The bars under light items on a dark well, chosen and pressed (the set-up's lists, the sea names).
        {85, 48},   {86, 20},
        // The relation bands, hostile to friendly: entries of their own (data/palette.txt).
        {200, 2},   {201, 57},   {202, 60},    {203, 79},   {204, 135},   {205, 146},  {206, 169},
        {207, 177}, {208, 240},
        {11111, 0}, {11112, 19}, {11113, 203}, {11114, 92}, {11115, 210}, {11116, 40}, {11117, 1},
    };
    for (const Entry& e : kInterface)
        if (e.fCode == code) return e.fIndex;
    return 255;
}

void TViewMgr::SetForeColorCode(int32_t code)
{
    ForeColorIndex(int16_t(GetPaletteIndex(code)));
}

void TViewMgr::SetBackColorCode(int32_t code)
{
    BackColorIndex(int16_t(GetPaletteIndex(code)));
}

void TViewMgr::SetColor(int32_t code, bool fore)
{
    if (fore)
        SetForeColorCode(code);
    else
        SetBackColorCode(code);
}

// ---- Screens ----

void TViewMgr::RefreshToolbar()
{
    TWindow* main = MainWindow();
    if (!main) return;
    auto* toolbar = dynamic_cast<TToolBarCluster*>(
        main->FindSubView(MakeFourCC(fCurrentScreen == kScreenMainMap ? "tbr1" : "tool")));
    if (toolbar) toolbar->ShowReadouts(CurrentPower());
}

namespace {

int32_t gScreenHolds = 0;
std::vector<std::function<void()>> gHeldWork;

} // namespace

TScreenHold::TScreenHold()
{
    ++gScreenHolds;
}

TScreenHold::~TScreenHold()
{
    if (--gScreenHolds > 0) return;
    std::vector<std::function<void()>> work;
    work.swap(gHeldWork);
    for (auto& post : work)
        if (post) post();
}

bool TScreenHold::IsHeld()
{
    return gScreenHolds > 0;
}

bool TScreenHold::Defer(std::function<void()> post)
{
    if (gScreenHolds <= 0) return false;
    gHeldWork.push_back(std::move(post));
    return true;
}

void TViewMgr::ShowScreen(int32_t screen, int32_t argument)
{
    // A screen asked for while a wait holds this one is shown once the wait is over (quitting is not held).
    if (screen != kScreenNone && screen != fCurrentScreen &&
        TScreenHold::Defer([screen] { PostShowScreen(screen); }))
        return;
    SetForeColor(os::MakeRGB(0, 0, 0));
    SetBackColor(os::MakeRGB(255, 255, 255));
    const int32_t phase = RunningPhase();
    if (screen != fCurrentScreen) {
        switch (phase) {
        case 103:
            PlaySound(7003);
            break;
        case 104:
            PlaySound(7004);
            break;
        case 105:
            PlaySound(7006);
            break;
        case 106:
            PlaySound(7005);
            break;
        default:
            break;
        }
    }

    // The screen shown is told first that it is being left (or refreshed).
    LeaveScreen(fCurrentScreen);
    if (fCurrentScreen != kScreenNone && GameHooks().fLeaveScreen) GameHooks().fLeaveScreen(fCurrentScreen);

    TWindow* main = MainWindow();
    if (screen == kScreenNone) {
        fCurrentScreen = kScreenNone;
        if (gDisplayMgr) gDisplayMgr->fCopiedScreen = 0;
        if (main) main->Close();
        const std::vector<TWindow*> windows = gWindowList;
        for (TWindow* window : windows) {
            if (std::find(gWindowList.begin(), gWindowList.end(), window) == gWindowList.end()) continue;
            if (window->fIdentifier == MakeFourCC("mapW") || window->fIdentifier == MakeFourCC("trnW"))
                window->CloseAndFree();
        }
        return;
    }

    auto setup = Setups().find(screen);
    if (screen == fCurrentScreen) {
        if (argument != -1) fScreenArgument = int16_t(argument);
        bool refresh = false;
        bool redraw = false;
        switch (screen) {
        case kScreenBattleReport:
        case kScreenTrade:
        case kScreenTrade2:
        case kScreenCity:
        case kScreenMainMap:
        case kScreenTransport:
        case kScreenTechnology:
        case kScreenDealBook:
            refresh = redraw = true;
            break;
        case kScreenDiplomacy:
            refresh = redraw = phase == 104;
            break;
        case kScreenNewspaper:
            refresh = true;
            break;
        case kScreenLounge:
            if (main) {
                auto* event = new TEvent();
                event->fNumber = 666;
                event->fSource = main;
                event->fTarget = main;
                main->PostEvent(event);
            }
            break;
        default:
            break;
        }
        if (redraw && main) main->ForceRedraw();
        if (refresh && setup != Setups().end()) setup->second(fScreenArgument);
    } else {
        if (gAssetMgr) gAssetMgr->PrepareScreen(screen);
        if (main) {
            main->Open();
            if (TView* old = main->FindSubView(MakeFourCC("Incl"))) {
                old->ForceRedraw();
                old->Free();
            }
        }
        if (screen != kScreenTextPage) fScreenArgument = int16_t(argument);
        if (main) {
            auto* include = new TIncludeView();
            include->Init(0, main, screen, fIncludeLocation, std::string(), 1);
            include->PostCreate(0);
            include->fIdentifier = MakeFourCC("Incl");
            include->ForceRedraw();
        }
        if (gDisplayMgr) gDisplayMgr->CopyMainWindowToWorld(int16_t(screen));
        fCurrentScreen = int16_t(screen);
        // Until a screen's own set-up exists, showing it does what every set-up does with the widgets all
        // screens share: the toolbar's readouts, the info bar and the help texts.
        if (setup != Setups().end()) {
            // The text page keeps the argument of the screen below it; its own (the technology) is its
            // set-up's.
            setup->second(screen == kScreenTextPage ? argument : fScreenArgument);
        } else {
            RefreshToolbar();
            SetUpScreenWidgets(screen);
        }
    }

    const bool autoplay = GameHooks().fAutoPlayRunning && GameHooks().fAutoPlayRunning();
    if (GameHooks().fHelpStep && !autoplay && PowerInPlay()) GameHooks().fHelpStep(screen);
}

void TViewMgr::SetMoviePlaying(int16_t flag)
{
    fMoviePlaying = flag;
    if (flag != 0) return;
    if (GameHooks().fSoundOn) {
        const int32_t sound = GameHooks().fOptionWord ? GameHooks().fOptionWord(2) : 0;
        const int32_t music = GameHooks().fOptionWord ? GameHooks().fOptionWord(3) : 0;
        GameHooks().fSoundOn(sound, music);
    }
    fMovieView = nullptr;
    switch (RunningPhase()) {
    case 1:
        PostShowScreen(kScreenStartMenu);
        break;
    case 14:
    case 22:
    case 23:
        PostShowScreen(kScreenCouncil);
        break;
    case 11: // the person's power ruined by the money lenders
    case 25: // the last power standing, or the person's power conquered
        // Won or lost, a game that ends for the person ends on its final score.
        PostShowScreen(kScreenFinalScore);
        break;
    default:
        if (GameHooks().fStartGame) GameHooks().fStartGame(0);
        break;
    }
}

// ---- Message boxes ----

int32_t TViewMgr::GetMessagePictureIndex()
{
    switch (RunningPhase()) {
    case 6:
    case 12:
    case 14:
    case 15:
    case 100:
    case 102:
    case 103:
    case 104:
        return 0;
    case 10:
    case 13:
    case 20:
    case 21:
    case 22:
    case 23:
    case 25:
    case 101:
        return 1;
    default:
        return 2;
    }
}

void TViewMgr::ShowMessage(const std::string& text, const MessagePictureSpec& picture)
{
    ShowMessageBox(text, picture, GetMessagePictureIndex(), false);
}

bool TViewMgr::ShowMessageBox(const std::string& text, const MessagePictureSpec& picture,
                              int32_t pictureIndex, bool withCancel)
{
    return ShowMessageOfKind(3, std::string(), text, picture, pictureIndex, withCancel);
}

bool TViewMgr::ShowMessageOfKind(int32_t kind, const std::string& title, const std::string& text,
                                 const MessagePictureSpec& picture, int32_t pictureIndex, bool withCancel)
{
    return RunMessageBox(kind, title, text.data(), int32_t(text.size()), picture, pictureIndex, withCancel);
}

bool TViewMgr::ShowMessageFromList(int32_t list, int32_t index, int32_t pictureIndex, bool withCancel)
{
    std::string text;
    if (gResourceMgr) gResourceMgr->GetIndString(text, list, index);
    return ShowMessageBox(text, MessagePictureSpec{}, pictureIndex, withCancel);
}

namespace {
constexpr int32_t kMessageTextMargin = 8; // a message box's text from the sides of its field
} // namespace

bool TViewMgr::RunMessageBox(int32_t kind, const std::string& titleTail, const char* text, int32_t length,
                             const MessagePictureSpec& picture, int32_t pictureIndex, bool withCancel)
{
    const int32_t notice = picture.fTag == kNoticePictureTag ? picture.fPicture : 0;
    const TextStyleRec style = MakeTextStyle(0, 12, 11111);
    if (notice && gAssetMgr) gAssetMgr->NotePhase(11);
    TWindow* window = MakeTemplateWindow(notice ? kNoticeTemplate : kMessageBoxTemplate);
    if (!window) {
        ReportNilPointer("UViewMgr");
        return true;
    }
    window->SetModal(true);
    // Escape answers Cancel when the box offers it, else OK, its only answer.
    window->SetDefaultAndCancel(MakeFourCC("okay"), MakeFourCC(withCancel ? "cncl" : "okay"));
    Place(window);

    auto* dialog = dynamic_cast<TPicture*>(window->FindSubView(MakeFourCC("DLOG")));
    auto* coat = window->FindSubView(MakeFourCC("coat"));
    if (!dialog || !coat) {
        ReportNilPointer("UViewMgr");
        window->Free();
        return true;
    }
    const int32_t index = std::clamp(pictureIndex, 0, 2);
    int32_t pictureId = 9421 + 2 * index;
    if (index == 2 && gMessagePictureOverride != 0) pictureId = gMessagePictureOverride;
    dialog->SetPicture(int16_t(pictureId), false);

    const int32_t power = CurrentPower();
    const bool hasPower = power >= 0 && power <= 6 && !std::exchange(fNextWithoutCoat, false);
    if (hasPower) {
        if (auto* coatPicture = dynamic_cast<TPicture*>(coat))
            coatPicture->SetPicture(int16_t(9500 + power), false);
    } else {
        coat->SetShown(false, false);
        // No coat of arms to show: the box without its empty well, and no minister yet to speak.
        dialog->SetPicture(int16_t(kNoPowerMessagePicture), false);
        if (kind == kKindPlainMessage) kind = kKindGameNote;
    }

    if (notice) {
        dialog->SetPicture(int16_t(9514 + index), false);
        if (auto* reward = dynamic_cast<TPicture*>(window->FindSubView(MakeFourCC("rewa"))))
            reward->SetPicture(int16_t(notice), false);
    } else if (auto* title = dynamic_cast<TStaticText*>(window->FindSubView(MakeFourCC("titl")))) {
        const std::string heading =
            FillPlaceholders(ListString(10057, kind), {ListString(10057, pictureIndex)});
        title->SetTextStyle(style, false);
        title->SetJustification(1, false);
        title->SetText(heading + "\r\r" + titleTail, false);
    } else {
        ReportNilPointer("UViewMgr");
        window->Free();
        return true;
    }

    if (auto* info = dynamic_cast<TStaticText*>(window->FindSubView(MakeFourCC("info")))) {
        // The text keeps a margin from the sides of its field, which the pane fills to the pixel.
        info->fInset.left = std::max<int32_t>(info->fInset.left, kMessageTextMargin);
        info->fInset.right = std::max<int32_t>(info->fInset.right, kMessageTextMargin);
        info->SetTextStyle(style, false);
        info->SetText(std::string(text ? text : "", text ? size_t(std::max(0, length)) : 0), false);
        // A long text gets 10 more pixels at the top; a text that still does not fit scrolls.
        if (info->GetTextHeight() > info->fSize.v) {
            Rect frame = info->GetFrame();
            frame.top -= 10;
            info->SetFrame(frame, false);
            if (info->GetTextHeight() > info->fSize.v) MakeScrollingText(info);
        }
    }
    if (withCancel) {
        if (TView* cancel = window->FindSubView(MakeFourCC("cncl"))) {
            cancel->SetShown(true, false);
            cancel->SetEnabledRedraw(true, false);
        }
    }
    PollingPause pause;
    if (notice) {
        static const int32_t kSounds[13] = {3020, 3021, 3022, 3023, 3024, 3010, 3026,
                                            3027, 3029, 3030, 3031, 3031, 3033};
        if (kind >= 0 && kind <= 12) PlaySound(kSounds[kind]);
    }
    const FourCC answer = PoseThenCloseAndFree(window);
    return answer != MakeFourCC("cncl");
}

void TViewMgr::ShowSessionNote(const std::string& text)
{
    fNextWithoutCoat = true;
    RunMessageBox(kKindGameNote, std::string(), text.data(), int32_t(text.size()), MessagePictureSpec{}, 0,
                  false);
    fNextWithoutCoat = false;
}

void TViewMgr::ShowEventNotice(int32_t kind, int32_t argument)
{
    if (kind < 0 || kind > 12) return;
    std::string text = ListString(10042, kind);
    int16_t picture = int16_t(9480 + kind);
    int32_t index = 1;
    switch (kind) {
    case 0:
        ReplaceFirst(text, "[0]", ListString(10006, argument));
        picture = argument == 8 ? 9493 : argument == 9 ? 9494 : argument == 12 ? 9495 : 9480;
        break;
    case 1: {
        const int32_t entry = GameHooks().fLocalTechEntry ? GameHooks().fLocalTechEntry() : -1;
        picture = entry == 28 ? 9496 : entry == 29 ? 9497 : 9481;
        break;
    }
    case 2:
        index = 0;
        break;
    case 3:
    case 4:
        if (GameHooks().fNoticeWord) ReplaceFirst(text, "[0]", GameHooks().fNoticeWord(kind, argument));
        index = 2;
        break;
    case 5:
        break;
    case 6:
    case 10:
        if (GameHooks().fNoticeWord) ReplaceFirst(text, "[0]", GameHooks().fNoticeWord(kind, argument));
        break;
    case 7:
        picture = argument == -1 ? 9498 : 9487;
        index = 2;
        break;
    case 8:
        index = 2;
        break;
    case 9:
    case 11:
        index = 0;
        break;
    default:
        break;
    }
    RunMessageBox(kind, std::string(), text.data(), int32_t(text.size()),
                  MessagePictureSpec{kNoticePictureTag, picture}, index, false);
}

void TViewMgr::RunNoticeWindow()
{
    if (GameHooks().fAutoPlayRunning && GameHooks().fAutoPlayRunning()) return;
    TWindow* window = MakeTemplateWindow(kNoticeWindowTemplate);
    auto* dialog = window ? dynamic_cast<TPicture*>(window->FindSubView(MakeFourCC("DLOG"))) : nullptr;
    if (!dialog) {
        ReportNilPointer("UViewMgr");
        if (window) window->Free();
        return;
    }
    window->SetModal(true);
    window->SetDefaultAndCancel(MakeFourCC("pic5"), window->fDialogBehavior.fCancelButton);
    Place(window);
    dialog->SetPicture(9421, false);
    PollingPause pause;
    PoseAndFree(window);
}

void TViewMgr::GetDialogPosition(TWindow* window, Point& out)
{
    const int32_t w = window ? window->fSize.h : 0;
    const int32_t h = window ? window->fSize.v : 0;
    const int32_t left = 0; // the game view's client area starts at the frame's corner
    const int32_t top = 0;
    switch (fCurrentScreen) {
    case kScreenCitySite:
    case kScreenMainMap:
        out = Point{left + 5 + (512 - w) / 2, top + 22 + (448 - h) / 2};
        break;
    case kScreenDiplomacy:
    case kScreenTrade:
    case kScreenTrade2:
    case kScreenCity:
    case kScreenTransport:
    case kScreenTextPage:
    case kScreenBattle:
    case kScreenBattle2:
    case kScreenTradeRound:
    case kScreenDealBook:
        out = Point{left + 5 + (630 - w) / 2, top + 30 + (448 - h) / 2};
        break;
    default:
        out = Point{left + 5 + (630 - w) / 2, top + 30 + (465 - h) / 2};
        break;
    }
}

// ---- Template dialogs ----

TWindow* TViewMgr::OpenTemplateWindow(int32_t number)
{
    TWindow* window = MakeTemplateWindow(number);
    if (!window) {
        ReportNilPointer("UViewMgr");
        return nullptr;
    }
    SetUpDialogView(window);
    window->Open();
    return window;
}

void TViewMgr::RunTemplateDialog(int32_t number)
{
    TWindow* window = MakeTemplateWindow(number);
    if (!window) {
        ReportNilPointer("UViewMgr");
        return;
    }
    SetUpDialogView(window);
    window->SetModal(true);
    PoseAndFree(window);
}

FourCC TViewMgr::RunTextEntryDialog(const std::string& instruction, std::string& text,
                                    const std::string* firstCaption, const std::string& secondCaption,
                                    bool chooseSecond, bool withCancel, int16_t maxLetters,
                                    const TextEntryHelp& help)
{
    TWindow* window = MakeTemplateWindow(kTextEntryTemplate);
    auto* inst = window ? dynamic_cast<TStaticText*>(window->FindSubView(MakeFourCC("inst"))) : nullptr;
    auto* edit = window ? dynamic_cast<TEditText*>(window->FindSubView(MakeFourCC("plan"))) : nullptr;
    if (!inst || !edit) {
        ReportNilPointer("UViewMgr");
        if (window) window->Free();
        return kNoIdentifier;
    }
    window->SetModal(true);
    window->SetDefaultAndCancel(MakeFourCC("okay"), withCancel ? MakeFourCC("canc") : kNoIdentifier);
    // Without a Cancel button Escape still leaves the dialog, as an OK that changes nothing (the window
    // closes itself; what was typed or chosen is dropped below).
    window->fClosesOnEscape = !withCancel;
    inst->SetTextStyle(MakeTextStyle(0, 14, 0), false);
    inst->SetText(instruction, false);
    // A long instruction is set smaller rather than run on under the field below it.
    ShrinkTextToFit(*inst, kSmallestInstructionSize);
    edit->SetTextStyle(MakeTextStyle(0, 12, 0), false);
    if (maxLetters >= 0) edit->fMaxChars = maxLetters;
    edit->SetText(text, false);
    edit->BecomeTarget();
    edit->SetSelection(0, int32_t(edit->GetText().size()));
    window->SetFocusView(edit);
    if (gDisplayMgr) {
        const int32_t index = GetPaletteIndex(11116);
        gDisplayMgr->SetColorTriple(uint8_t(index), 0, 0);
    }
    BackColorIndex(59);

    auto* choice = dynamic_cast<TCluster*>(window->FindSubView(MakeFourCC("1or2")));
    if (firstCaption && choice) {
        // The dialog's picture with a paper field under the choice, where its dark captions read.
        if (auto* picture = dynamic_cast<TPicture*>(window->FindSubView(MakeFourCC("DLOG"))))
            picture->SetPicture(kTextEntryChoicePicture, false);
        choice->SetShown(true, false);
        choice->SetEnabledRedraw(true, false);
        const TextStyleRec captionStyle = MakeTextStyle(0, 12, 11115);
        const std::pair<const char*, const std::string*> captions[] = {{"one1", firstCaption},
                                                                       {"two2", &secondCaption}};
        for (const auto& [id, caption] : captions) {
            FourCC code = (FourCC(uint8_t(id[0])) << 24) | (FourCC(uint8_t(id[1])) << 16) |
                          (FourCC(uint8_t(id[2])) << 8) | FourCC(uint8_t(id[3]));
            if (auto* item = dynamic_cast<TStaticText*>(choice->FindSubView(code))) {
                item->SetTextStyle(captionStyle, false);
                item->SetJustification(1, false);
                item->SetText(*caption, false);
            }
        }
        choice->SetSelection(MakeFourCC(chooseSecond ? "two2" : "one1"));
    }
    if (withCancel) {
        if (TView* cancel = window->FindSubView(MakeFourCC("canc"))) {
            cancel->SetShown(true, false);
            cancel->SetEnabledRedraw(true, false);
        }
    }
    // Each part says in the information bar what it takes or does.
    const std::pair<FourCC, const std::string*> helps[] = {{MakeFourCC("plan"), &help.fField},
                                                           {MakeFourCC("okay"), &help.fOkay},
                                                           {MakeFourCC("canc"), &help.fCancel},
                                                           {MakeFourCC("one1"), &help.fFirst},
                                                           {MakeFourCC("two2"), &help.fSecond}};
    for (const auto& [id, said] : helps)
        if (TView* part = window->FindSubView(id); part && !said->empty()) SetViewHelpText(*said, part);
    // The field makes its control when the window opens: opened first, it takes the keys typed at once,
    // its text selected to be typed over.
    window->Open();
    edit->BecomeTarget();
    edit->SetSelection(0, int32_t(edit->GetText().size()));
    FourCC result = window->PoseModally();
    if (!IsLiveWindow(window)) {
        // Freed while posed (Escape without a Cancel button, or the screen left under it): the text stays as
        // it was given; as cancelled where there is a Cancel, else as an OK of the choice as it was given.
        if (withCancel) return MakeFourCC("canc");
        if (firstCaption && choice) return MakeFourCC(chooseSecond ? "two2" : "one1");
        return MakeFourCC("okay");
    }
    if (firstCaption && choice && result != MakeFourCC("canc")) result = choice->GetSelection();
    text = edit->GetText();
    window->Close();
    window->Free();
    return result;
}

// ---- The dialogs of the map and domestic screens ----

namespace {

// A dialog window from its template, modal when asked and placed over the current screen when asked; none
// (after the warning) when the template builds no window.
TWindow* MakeDialog(int32_t number, bool modal, bool place)
{
    TWindow* window = MakeTemplateWindow(number);
    if (!window) {
        ReportNilPointer("UViewMgr");
        return nullptr;
    }
    if (modal) window->SetModal(true);
    if (place) Place(window);
    return window;
}

// The window's view of that identifier, or none after the warning (the window is then freed).
TView* RequireView(TWindow*& window, FourCC identifier)
{
    TView* view = window ? window->FindSubView(identifier) : nullptr;
    if (!view && window) {
        ReportNilPointer("UViewMgr");
        window->Free();
        window = nullptr;
    }
    return view;
}

TDialogContent* ContentOf(TView* view)
{
    return dynamic_cast<TDialogContent*>(view);
}

// The current screen's 'DLOG' view is told the place first (the map shows where a report is about).
void TellScreenPlace(int32_t place)
{
    if (TDialogContent* content = ContentOf(TViewMgr::FindMainSubview(MakeFourCC("DLOG"))))
        content->TellPlace(place);
}

FourCC PoseCloseAndFree(TWindow* window)
{
    return PoseThenCloseAndFree(window);
}

// A dialog whose 'DLOG' view takes the record: made, set up and posed; kNoIdentifier when it could not be.
std::optional<FourCC> RunRecordDialog(int32_t number, const std::any& record, int32_t a, int32_t b,
                                      bool center = false, TView** dialogOut = nullptr)
{
    TWindow* window = MakeDialog(number, true, false);
    TView* dialog = RequireView(window, MakeFourCC("DLOG"));
    if (!dialog) return std::nullopt;
    if (TDialogContent* content = ContentOf(dialog)) content->SetUpDialog(record, a, b);
    if (center) window->Center(true, true);
    Place(window);
    if (dialogOut) *dialogOut = dialog;
    return PoseCloseAndFree(window);
}

} // namespace

bool TViewMgr::RunPlaceCityDialog(const std::any& record)
{
    // A dialog that could not be shown chose no place, as Cancel does.
    const std::optional<FourCC> answer = RunRecordDialog(kPlaceCityDialog, record, 0, 0, true);
    return answer && *answer != MakeFourCC("cncl");
}

void TViewMgr::RunBuildingDialog(const std::any& record, int32_t a, int32_t b)
{
    TWindow* window = MakeDialog(kBuildingDialog, true, false);
    TView* dialog = RequireView(window, MakeFourCC("DLOG"));
    if (!dialog) return;
    TDialogContent* content = ContentOf(dialog);
    if (content) content->SetUpDialog(record, a, b);
    Place(window);
    // The view answers the button while its window still stands.
    const FourCC answer = window->PoseModally();
    if (!IsLiveWindow(window)) return; // freed while posed, its view with it
    if (content) content->TakeClosingButton(answer);
    window->Close();
    window->Free();
}

void TViewMgr::ShowCombatReport(const std::any& report, int32_t place)
{
    TellScreenPlace(place);
    (void)RunRecordDialog(kCombatReportWindow, report, 0, 0);
}

FourCC TViewMgr::RunEngineerDialog(int32_t tile)
{
    return RunRecordDialog(kEngineerDialog, std::any(tile), tile, 0).value_or(kNoIdentifier);
}

void TViewMgr::ShowTileInfo(int32_t tile)
{
    const int32_t special = GameHooks().fSpecialSeaTile ? GameHooks().fSpecialSeaTile() : -1;
    if (tile < 0 || tile != special) {
        if (GameHooks().fShowTerrainInfo) GameHooks().fShowTerrainInfo(tile);
        return;
    }
    if (TWindow* window = MakeDialog(kSpecialTileNotice, false, true)) PoseCloseAndFree(window);
}

void TViewMgr::RunNameDialog(std::string& text)
{
    TWindow* window = MakeDialog(kNameDialog, true, true);
    TView* dialog = RequireView(window, MakeFourCC("DLOG"));
    auto* name = dialog ? dynamic_cast<TStaticText*>(dialog->FindSubView(MakeFourCC("name"))) : nullptr;
    if (!dialog) return;
    if (!name) {
        ReportNilPointer("UViewMgr");
        window->Free();
        return;
    }
    window->PoseModally();
    if (!IsLiveWindow(window)) return; // freed while posed: the name stays
    text = name->GetText();
    window->Close();
    window->Free();
}

void TViewMgr::ShowBattleNotice(const std::any& battle, int32_t capitalTile)
{
    TellScreenPlace(capitalTile);
    (void)RunRecordDialog(kBattleNotice, battle, 0, 0);
}

void TViewMgr::ShowGarrison(int32_t province)
{
    TWindow* window = MakeDialog(kGarrisonWindow, true, true);
    TView* page = RequireView(window, MakeFourCC("page"));
    if (!page) return;
    if (TDialogContent* content = ContentOf(page)) content->SetUpDialog(std::any(province), province, 0);
    PoseCloseAndFree(window);
    if (TDialogContent* map = ContentOf(fMapPicture)) map->TellPlace(province);
    RefreshToolbar();
}

void TViewMgr::ShowFleetRosterPage(const std::any& taskForce)
{
    TWindow* window = MakeDialog(kFleetRosterWindow, true, true);
    TView* page = RequireView(window, MakeFourCC("page"));
    if (!page) return;
    if (TDialogContent* content = ContentOf(page)) content->SetUpDialog(taskForce, 0, 0);
    PoseCloseAndFree(window);
}

bool TViewMgr::ShowCivReport(const std::any& unit)
{
    // Only its Cancel button stops the work: Return and Escape answer as OK, which leaves the job as it is,
    // as does a report that could not be shown.
    TWindow* window = MakeDialog(kCivReportWindow, true, false);
    TView* dialog = RequireView(window, MakeFourCC("DLOG"));
    if (!dialog) return true;
    if (TDialogContent* content = ContentOf(dialog)) content->SetUpDialog(unit, 0, 0);
    window->SetDefaultAndCancel(MakeFourCC("okay"), MakeFourCC("okay"));
    Place(window);
    return PoseCloseAndFree(window) != MakeFourCC("canc");
}

bool TViewMgr::ShowArmyReport(int32_t province, const std::any& counts)
{
    const std::optional<FourCC> answer = RunRecordDialog(kArmyReportWindow, counts, province, 0);
    return !answer || *answer == MakeFourCC("okay");
}

void TViewMgr::ShowGameMenu()
{
    if (TWindow* window = MakeDialog(kGameMenu, false, true)) PoseCloseAndFree(window);
}

void TViewMgr::ShowPreferences()
{
    if (TWindow* window = MakeDialog(kPreferencesWindow, true, false)) PoseCloseAndFree(window);
}

void TViewMgr::ShowQueryFloater()
{
    if (TWindow* window = MakeDialog(kQueryFloater, false, true)) PoseCloseAndFree(window);
}

// ---- Rosters, the developer's windows ----

void InstallRosterHooks(RosterHooks hooks)
{
    Rosters() = std::move(hooks);
}

void TViewMgr::ShowRoster(RosterKind kind)
{
    TWindow* window =
        MakeTemplateWindow(kind == RosterKind::kNavy ? kNavyRosterTemplate : kLandRosterTemplate);
    TView* placeholder = window ? window->FindSubView(MakeFourCC("page")) : nullptr;
    TView* super = placeholder ? placeholder->fSuperView : nullptr;
    if (!super) {
        ReportNilPointer("UViewMgr");
        if (window) window->Free();
        return;
    }
    // The template only marks where the page goes: the map screens' own page takes its place.
    placeholder->Free();
    TView* page = Rosters().fMakePage ? Rosters().fMakePage(kind) : nullptr;
    if (!page) page = new TView();
    page->Init(0, super, Point{13, 46}, Point{458, 310});
    page->fIdentifier = MakeFourCC("page");
    // The page fills itself once it is in the book (it lays out its lines and the book's corners).
    if (TDialogContent* content = ContentOf(page)) content->SetUpDialog(std::any(), 0, 0);

    auto* title = new TStaticText();
    title->Init(super, Point{77, 17}, Point{128, 18}, 0, 0, -1, 0);
    const int32_t item = kind == RosterKind::kNavy ? 11 : kind == RosterKind::kArmy ? 10 : 9;
    title->SetTextStyle(MakeTextStyle(0, 14, 11114), false);
    title->SetJustification(-2, false);
    title->SetText(ListString(10054, item), false);

    Place(window);
    if (kind != RosterKind::kNavy) window->SetModal(true);
    window->PoseModally();
    if (!IsLiveWindow(window)) return; // freed while posed: nothing chosen
    const RosterChoice choice = Rosters().fReadChoice ? Rosters().fReadChoice(kind, page) : RosterChoice{};
    window->Close();
    window->Free();
    if (Rosters().fShowOnMap) Rosters().fShowOnMap(kind, choice);
}

bool TViewMgr::RunSliderOptionsDialog()
{
    // The class library would build this dialog from its dialog resource 161, and the game's resources
    // hold none: the dialog can never be created, so nothing is shown and the start block stays as it is.
    return false;
}

void SetTextStyleDeep(TView* view, const TextStyleRec& style, bool redraw)
{
    if (!view) return;
    if (auto* text = dynamic_cast<TStaticText*>(view)) text->SetTextStyle(style, redraw);
    for (TView* sub : view->fSubViews) SetTextStyleDeep(sub, style, redraw);
}

TWindow* ShowMissionSnooperWindow()
{
    TWindow* window = MakeTemplateWindow(kMissionSnooperTemplate);
    if (!window) {
        ReportNilPointer("UViewMgr");
        return nullptr;
    }
    SetTextStyleDeep(window, TextStyleRec{22, 0, 9, 0}, false);
    window->Open();
    return window;
}

// ---- Queued messages and leaving the game ----

void TModalMessageCommand::DoIt()
{
    if (!gViewMgr) return;
    if (fSessionNote)
        gViewMgr->ShowSessionNote(fText);
    else
        gViewMgr->ShowMessageBox(fText, MessagePictureSpec{}, fPictureIndex, false);
}

void PostModalMessage(const std::string& text, int32_t pictureIndex)
{
    auto* command = new TModalMessageCommand();
    command->fText = text;
    command->fPictureIndex = pictureIndex;
    command->Init(int32_t(MakeFourCC("Hey!")), gApplication);
    if (gApplication)
        gApplication->PostCommand(command);
    else
        command->Free();
}

void PostSessionNote(const std::string& text)
{
    auto* command = new TModalMessageCommand();
    command->fText = text;
    command->fSessionNote = true;
    command->Init(int32_t(MakeFourCC("Hey!")), gApplication);
    if (gApplication)
        gApplication->PostCommand(command);
    else
        command->Free();
}

bool ConfirmLeaveGame(FourCC action)
{
    const int32_t role = GameHooks().fNetworkRole ? GameHooks().fNetworkRole() : 0;
    int32_t item = 42;
    if (role == 2)
        item = 48;
    else if (role == 1)
        item = action == MakeFourCC("cgam") ? 54 : 46;
    else if (action == MakeFourCC("load"))
        item = 50;
    else if (action == MakeFourCC("quit"))
        item = 41;
    const std::string question = ListString(10039, item);
    const bool confirmed = gViewMgr && gViewMgr->ShowMessageOfKind(kKindGameQuestion, std::string(), question,
                                                                   MessagePictureSpec{}, 0, true);
    if (confirmed && role == 2 && GameHooks().fAbdicate) GameHooks().fAbdicate(CurrentPower());
    return confirmed;
}
