// The lounge, the join dialog and the message window.
#include "screens/shell/LoungeViews.h"

#include <algorithm>

#include "framework/McAppUI.h"
#include "framework/TWindow.h"
#include "framework/UTextWidgets.h"
#include "framework/USmallViews.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "framework/ViewTemplates.h"
#include "oslayer/Window.h"
#include "oslayer/WindowKeys.h"
#include "platform/ResourceMgr.h"
#include "platform/WAssetMgr.h"
#include "screens/shell/MadnessButton.h"
#include "screens/shell/MapPreview.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/text/TLanguageMgr.h"
#include "world/turn/TSimMgr.h"
#include "world/text/NameCheck.h"

// Runs the multiplayer lounge, the dialog that picks a network game to join, and the windows in
// which players write and read messages. Game and network state comes in through one shared table
// of hooks, and the lounge polls it from its idle routine, redrawing what changed in the seats,
// the Start button and the message line. Before the game runs a click on a seat claims it; once it
// runs the same click posts a command that later opens the message composer. A received note can
// post that same command as its reply. The view classes must be registered and the hooks filled in
// before the views can do anything useful.
const os::RuntimeClass TLoungeDialog::kRuntimeClass =
    os::DeclareClass<TLoungeDialog, TNoHilitePicture>("TLoungeDialog");
const os::RuntimeClass TJoinSelectorDialog::kRuntimeClass =
    os::DeclareClass<TJoinSelectorDialog, TNoHilitePicture>("TJoinSelectorDialog");
const os::RuntimeClass TMultiMessagePicture::kRuntimeClass =
    os::DeclareClass<TMultiMessagePicture, TPicture>("TMultiMessagePicture");

// Registers the three picture classes declared here together with TMadnessButton, the class the
// composer's recipient boxes are cast to.
void RegisterLoungeClasses()
{
    os::detail::RegisterClass(&TLoungeDialog::kRuntimeClass);
    os::detail::RegisterClass(&TJoinSelectorDialog::kRuntimeClass);
    os::detail::RegisterClass(&TMultiMessagePicture::kRuntimeClass);
    os::detail::RegisterClass(&TMadnessButton::kRuntimeClass);
}

// The table is built on the first call and handed out by reference, so whatever one caller fills
// in is seen by the rest of the program.
LoungeHooks& GetLoungeHooks()
{
    static LoungeHooks hooks;
    return hooks;
}

namespace {

// Seats are numbered 0 to 6. The pane ids, the gCountries lookups and the recipients mask all
// build on this count, and the mask has room for eight bits at most.
constexpr int kSlots = 7;
// Text colours come in pairs of face and shadow. The local player's name uses the normal pair
// swapped round, and a seat that is out of the game uses the second pair.
constexpr int32_t kColorNormal = 11115;
constexpr int32_t kColorShadow = 11116;
constexpr int32_t kColorOut = 11111;
constexpr int32_t kColorOutShadow = 11114;
constexpr int16_t kLoungeBusyPicture = 4600;
constexpr int16_t kLoungeWaitPicture = 4601;
// Picture of power 0; the other powers follow in slot order, so slot 3 shows 4621.
constexpr int16_t kCoatPicture = 4618;
constexpr int32_t kEvtHideStart = 666;
constexpr FourCC kEvtPick = MakeFourCC("pick");
constexpr int32_t kComposerTemplate = 1511;
// The local player's name is drawn dark, on a paper label over its slot's dark plate.
constexpr int16_t kNameLabelIndex = 18;      // dark parchment
constexpr int16_t kNameLabelEdgeIndex = 92;  // the texts' dark brown
// Applied in full at the left and right of the name's frame and halved above and below it.
constexpr int32_t kNameLabelMargin = 2;
constexpr int32_t kJoinTemplate = 1507;

// List 10050 entries.
constexpr int32_t kJoinNameEntry = 4, kJoinGamesEntry = 5;
constexpr int32_t kHelpLight = 6, kHelpPick = 7, kHelpName = 8, kHelpLeaveSetup = 9, kHelpMap = 11;
constexpr int32_t kHelpMessageLine = 12, kHelpGameName = 13, kHelpSend = 14, kHelpStart = 45;
constexpr int32_t kLineWaiting = 16, kHelpLeaveGame = 17, kHelpGoOn = 18, kNoSlotEntry = 22;
constexpr int32_t kLineJoining = 24, kHandOverEntry = 27, kLineReady = 36, kLineChooseSlot = 44;
constexpr int32_t kLineStart = 46;
constexpr int32_t kHelpJoinName = 52, kHelpJoinGames = 53, kHelpJoinOk = 54, kHelpJoinCancel = 55;
constexpr int32_t kHelpBoxPlayer = 56, kHelpBoxNobody = 57, kHelpReply = 58, kHelpBoxOwn = 59;
constexpr int32_t kHelpBoxPlayerInGame = 60;
// List 10057 entries: a note's titles.
constexpr int32_t kListMessageTitles = 10057;
constexpr int32_t kTitleFromPlayer = 8, kTitleNote = 16, kTitleFromPlayerInGame = 18;
constexpr int16_t kNoteFramePicture = 9421;
constexpr int16_t kCoatOfArmsPicture = 9500;
constexpr int16_t kReplyPicture = 1338;
constexpr int32_t kNoteTextColor = 11111;

// Read-only access for this file. A hook may be left unset, so each use tests it first and falls
// back on a neutral answer such as 0, false or an empty text.
const LoungeHooks& Hooks()
{
    return GetLoungeHooks();
}

// Gives an empty text when there is no resource manager, which callers show as a blank line.
std::string Entry(int32_t list, int32_t entry)
{
    std::string text;
    if (gResourceMgr) gResourceMgr->GetIndString(text, list, entry);
    return text;
}

// 0 means that nobody holds the seat, and is also the answer when the hook is unset.
int64_t PlayerIdOf(int slot)
{
    return Hooks().fPlayerId ? Hooks().fPlayerId(slot) : 0;
}

uint32_t StatusOf(int slot)
{
    return Hooks().fGetSlotStatus ? Hooks().fGetSlotStatus(slot) : 0;
}

int64_t LocalPlayerId()
{
    return Hooks().fLocalPlayerId ? Hooks().fLocalPlayerId() : 0;
}

// Separates the lounge's two lives, the gathering of players and the meeting during a game.
// Clicks, help texts and the message line all branch on it.
bool Running()
{
    return Hooks().fRunning && Hooks().fRunning();
}

// The host's restored game waits in the lounge for its Start.
bool AwaitingStart()
{
    return Hooks().fAwaitingStart && Hooks().fAwaitingStart();
}

bool IsHost()
{
    return Hooks().fIsHost && Hooks().fIsHost();
}

bool LocalSlotBusy()
{
    // The status hook is asked with -1 here instead of a seat number, which gives the status of
    // this machine's own player.
    return StatusOf(-1) == kSlotBusy;
}

// Adding the slot to the code advances its last character, so "rad0" with slot 3 becomes 'rad3'.
// The array parameter accepts a four-letter literal and rejects other lengths when compiling.
FourCC SlotId(const char (&base)[5], int slot)
{
    return MakeFourCC(base) + FourCC(slot);
}

// The slot digit of a lounge pane ('rad3', 'nam3', 'pik3' -> 3); -1 for other panes.
int SlotOfPane(FourCC id)
{
    for (const FourCC base : {MakeFourCC("rad0"), MakeFourCC("nam0"), MakeFourCC("pik0")})
        if (id >= base && id < base + FourCC(kSlots)) return int(id - base);
    // The ranges end before the seventh digit, so 'rad6' gives 6 while 'rad7' ends up here.
    return -1;
}

// A missing pane or one of another class is left alone, so callers can pass the result of
// FindSubView directly. Note the order of arguments: the face colour comes first here, but
// SetDropShadowTextStyle takes the shadow first.
void StyleShadowText(TView* view, int16_t size, int32_t color, int32_t shadow, int16_t justify)
{
    auto* text = dynamic_cast<TDropShadowText*>(view);
    if (!text) return;
    SetDropShadowTextStyle(text, 0, size, shadow, color);
    text->SetJustification(justify, false);
}

std::string DisplayForm(const std::string& stored)
{
    return gLanguageMgr ? gLanguageMgr->GetDisplayForm(stored) : stored;
}

// Does nothing for a null view or one that holds no static text.
void SetTextOf(TView* view, const std::string& text, bool redraw)
{
    if (auto* text_view = dynamic_cast<TStaticText*>(view)) text_view->SetText(text, redraw);
}

// The root window of a view, none when it has none.
TWindow* OwningWindow(TView* view)
{
    while (view && !dynamic_cast<TWindow*>(view)) view = view->fSuperView;
    // The walk stops at the nearest window, the view itself included, or at null, and the cast
    // passes either on.
    return dynamic_cast<TWindow*>(view);
}

// The lounge and the join dialog share this test. The message window has its own, which leaves out
// clicks on static text.
bool IsClick(int32_t number)
{
    return number == kEvtPictureDefault || number == kEvtStaticTextDefault || number == 20 || number == 34;
}

// The first "[n]" of a text replaced by the argument.
void ReplaceArgument(std::string& text, const char* placeholder, const std::string& argument)
{
    // Exactly three characters are replaced, so a placeholder has to be three long, as "[1]" is. A
    // text without it stays as it was.
    if (const size_t at = text.find(placeholder); at != std::string::npos) text.replace(at, 3, argument);
}

// A great power's name as the game shows it: the world's name for it (in the lounge its country is not made
// yet), else its country's.
std::string PowerName(int slot)
{
    std::string name;
    if (gSimMgr) gSimMgr->GetCountryName(name, slot);
    // The bounds are tested before gCountries is indexed; a slot outside them, or a country not
    // yet made, leaves the name empty.
    if (name.empty() && slot >= 0 && slot < kSlots && gCountries[slot]) TCountry::GetDisplayName(gCountries[slot], name);
    return name;
}

// A seat's name as the lounge shows it: its player's while the players gather, its great power's in the game.
std::string SeatName(int slot)
{
    return DisplayForm(Hooks().fSlotName ? Hooks().fSlotName(slot) : std::string());
}

// Prefers the asset manager when its view hook is set and otherwise uses the view factory. The
// caller owns the view it gets and must free it or close its window; null means that nothing
// usable was made.
TView* MakeTemplateView(int32_t number)
{
    TObject* made = gAssetMgr && GetAssetMgrHooks().fMakeView ? gAssetMgr->MakeView(number)
                                                                 : (gViewFactory ? gViewFactory->MakeView(number, 0)
                                                                                 : nullptr);
    auto* view = dynamic_cast<TView*>(made);
    // An object that is no view has no other owner at this point, so it is freed here.
    if (!view && made) made->Free();
    return view;
}

} // namespace

// Gives the first seat held by the local player, or -1. The early return matters because empty
// seats also carry id 0: without it a machine that has no id yet would take the first empty seat
// for its own.
int FindOwnSlot()
{
    const int64_t local = LocalPlayerId();
    if (local == 0) return -1;
    for (int slot = 0; slot < kSlots; ++slot)
        if (PlayerIdOf(slot) == local) return slot;
    return -1;
}

// The order of the tests decides between overlapping conditions: a player who is gone comes before
// an empty seat, and an empty seat before any status. A seat with id 0 and status kSlotReady
// therefore gives 2, not 1. A held seat with no special status, a busy one included, gives 0.
int SlotStateIndex(int64_t playerId, uint32_t status)
{
    if (playerId == kSlotPlayerGone || status == kSlotAwol) return 3;
    if (playerId == 0 || status == kSlotUnassigned) return 2;
    if (status == kSlotDead || status == kSlotDeca) return 4;
    if (status == kSlotReady) return 1;
    return 0;
}

int16_t SlotLightPicture(int stateIndex)
{
    // The lights lie in the order of SlotStateIndex, so its results 0 to 4 become pictures 4606 to
    // 4610.
    return int16_t(4606 + stateIndex);
}

// ---- The lounge ----

void TLoungeDialog::Free()
{
    // Undoes the registration made in DoPostCreate. It has to come before the base class's Free,
    // while the dialog passed to the hook still exists.
    if (Hooks().fSetSubordinate) Hooks().fSetSubordinate(this, false);
    TNoHilitePicture::Free();
}

// Sets up the panes first, then branches on whether a game is running, and finally calls DoIdle
// once so that seats, names and Start are right before the lounge is first seen.
void TLoungeDialog::DoPostCreate(int32_t context)
{
    TNoHilitePicture::DoPostCreate(context);
    if (Hooks().fSetSubordinate) Hooks().fSetSubordinate(this, true);
    const bool running = Running();

    if (auto* bar = dynamic_cast<TInfoBarText*>(FindSubView(MakeFourCC("labl")))) {
        // Makes this lounge's bar the program's current information bar.
        gInfoBar = bar;
        bar->SetTextStyle(MakeTextStyle(0, 14, kColorNormal), false);
        bar->SetColors(kColorNormal, kColorShadow);
        bar->SetJustification(1, false);
    }
    SetViewHelpText(std::string(), this);
    // Panes that the template does not contain are skipped, which lets the same setup serve
    // different layouts.
    auto help = [this](int32_t entry, FourCC id) {
        if (TView* view = FindSubView(id)) SetHelpString(kListNetworkNotes, entry, view);
    };
    for (int slot = 0; slot < kSlots; ++slot) {
        help(kHelpLight, SlotId("rad0", slot));
        help(kHelpPick, SlotId("pik0", slot));
        help(kHelpName, SlotId("nam0", slot));
        TView* name = FindSubView(SlotId("nam0", slot));
        StyleShadowText(name, 14, kColorNormal, kColorShadow, -2);
        // A placeholder until the DoIdle call below. Where the seat's real name differs from it,
        // DoIdle sets both the name and its colours.
        SetTextOf(name, "( computer )", false);
    }
    help(kHelpMap, MakeFourCC("map "));
    help(kHelpGameName, MakeFourCC("tnam"));
    help(kHelpSend, MakeFourCC("send"));
    help(kHelpStart, MakeFourCC("okay"));

    if (!running) {
        // The coat stand leaves as the door does.
        for (const FourCC id : {MakeFourCC("cncl"), MakeFourCC("canc")}) help(kHelpLeaveSetup, id);
        if (Hooks().fOpenLounge) Hooks().fOpenLounge();
        // The host shows its game information before announcing the game. A joining machine shows
        // nothing yet, and DoIdle does it once the world is made.
        if (IsHost()) {
            if (Hooks().fBeginGathering) Hooks().fBeginGathering();
            ShowGameInfo();
            if (Hooks().fAnnounceGame) Hooks().fAnnounceGame();
        }
        help(kHelpMessageLine, MakeFourCC("mess"));
    } else {
        if (Hooks().fUpdateSlotNames) Hooks().fUpdateSlotNames(-1);
        // The door's help follows the same condition as its click in DoEvent: it goes on with the
        // game when the local player is busy and leaves it otherwise.
        for (const FourCC id : {MakeFourCC("cncl"), MakeFourCC("canc")})
            help(LocalSlotBusy() && !AwaitingStart() ? kHelpGoOn : kHelpLeaveGame, id);
        help(kHelpMessageLine, MakeFourCC("mess"));
        if (auto* coat = dynamic_cast<TPicture*>(FindSubView(MakeFourCC("coat")))) {
            const int16_t power = gSimMgr ? gSimMgr->GetCurrentPower() : 0;
            // A negative current power is treated as 0, so the picture number stays within the
            // coats.
            coat->SetPicture(int16_t(kCoatPicture + (power < 0 ? 0 : power)), false);
            coat->SetShown(true, false);
        }
        if (!LocalSlotBusy()) SetPicture(kLoungeWaitPicture, false);
        ShowGameInfo();
    }
    DoIdle(0);
    // Chosen after DoIdle, because WaitingLine looks at whether the Start button is shown and
    // DoIdle has just settled that.
    const int32_t line = running && !AwaitingStart() ? (LocalSlotBusy() ? kLineReady : kLineWaiting)
                         : (IsHost() ? WaitingLine() : kLineJoining);
    if (TView* mess = FindSubView(MakeFourCC("mess"))) {
        if (auto* text = dynamic_cast<TStaticText*>(mess)) {
            text->SetTextStyle(MakeTextStyle(0, 14, kColorShadow), false);
            text->SetJustification(1, false);
        }
    }
    SetMessageLine(line);
}

void TLoungeDialog::SetMessageLine(int32_t entry)
{
    SetTextOf(FindSubView(MakeFourCC("mess")), Entry(kListNetworkNotes, entry), true);
}

// Names the Start line only when the host could press the button now, that is, while players
// gather or a restored game waits and the button is visible. Everyone else gets the waiting line.
int32_t TLoungeDialog::WaitingLine()
{
    const TView* start = (Running() && !AwaitingStart()) || !IsHost() ? nullptr : FindSubView(MakeFourCC("okay"));
    return start && start->fShown != 0 ? kLineStart : kLineWaiting;
}

// Compares what the hooks report with what the panes show and changes only what differs, so that
// repeated calls do not make the lounge flicker. Seats come first, then Start, the local mark and
// the message line.
bool TLoungeDialog::DoIdle(int32_t phase)
{
    (void)phase;
    const int64_t local = LocalPlayerId();
    bool localHeld = false;
    for (int slot = 0; slot < kSlots; ++slot) {
        const int64_t id = PlayerIdOf(slot);
        // The test for 0 keeps a machine without a player id from matching the empty seats.
        if (id == local && local != 0) localHeld = true;
        const int state = SlotStateIndex(id, StatusOf(slot));
        if (auto* light = dynamic_cast<TPicture*>(FindSubView(SlotId("rad0", slot)))) {
            const int16_t picture = SlotLightPicture(state);
            if (light->fPictureId != picture) light->SetPicture(picture, true);
        }
        auto* name = dynamic_cast<TDropShadowText*>(FindSubView(SlotId("nam0", slot)));
        if (!name) continue;
        const std::string wanted = DisplayForm(Hooks().fSlotName ? Hooks().fSlotName(slot) : std::string());
        // An unchanged name ends the work on this seat; colours and label are set only together
        // with a new text.
        if (name->GetText() == wanted) continue;
        // A seat out of the game keeps the colours of that state even when it is the local
        // player's.
        const bool localName = state != 4 && id == local && local != 0;
        if (state == 4)
            StyleShadowText(name, 14, kColorOut, kColorOutShadow, name->fJustification);
        else if (localName)
            StyleShadowText(name, 14, kColorShadow, kColorNormal, name->fJustification);
        else
            StyleShadowText(name, 14, kColorNormal, kColorShadow, name->fJustification);
        // The label moves to this seat when it has become the local one, and is withdrawn when
        // this seat had it and no longer should. Other seats leave it alone.
        if (localName)
            SetLocalNameSlot(slot);
        else if (fLocalNameSlot == slot)
            SetLocalNameSlot(-1);
        name->SetText(wanted, true);
    }
    // Must come before WaitingLine below, which reads the button's visibility.
    ShowStartWhenItMay(localHeld);
    if (!Running()) {
        // While players gather the local seat can change or be given up, so it is looked up on
        // each call; -1 clears the mark.
        int held = -1;
        for (int slot = 0; slot < kSlots; ++slot)
            if (local != 0 && PlayerIdOf(slot) == local) held = slot;
        MarkLocalSlot(held);
    }
    // A joining machine's lounge opens before the host's game information has come; once it has made the world,
    // the game's name and the preview are shown as on the host.
    if (!fGameInfoShown && !IsHost() && !Running() && Hooks().fWorldMade && Hooks().fWorldMade() && Hooks().fGameName &&
        !Hooks().fGameName().empty())
        ShowGameInfo();
    int32_t line = WaitingLine();
    if (Running() && !AwaitingStart()) {
        // Being busy is not enough: the save flag must be set too before the ready line and its
        // picture appear.
        const bool ready = LocalSlotBusy() && Hooks().fSaveFlag && Hooks().fSaveFlag();
        line = ready ? kLineReady : kLineWaiting;
        const int16_t picture = ready ? kLoungeBusyPicture : kLoungeWaitPicture;
        if (fPictureId != picture) SetPicture(picture, true);
    } else if (!IsHost() && !localHeld) {
        // A joining player without a seat is asked to choose one, but not before the world exists
        // for the map to show.
        line = Hooks().fWorldMade && Hooks().fWorldMade() ? kLineChooseSlot : kLineJoining;
    }
    const std::string text = Entry(kListNetworkNotes, line);
    if (auto* mess = dynamic_cast<TStaticText*>(FindSubView(MakeFourCC("mess"))))
        if (mess->GetText() != text) mess->SetText(text, true);
    return false;
}

// Records the seat and brings the map preview and the coat of arms into line with it. An unchanged
// slot returns at once, which spares the idle routine a new map rendering on each call.
void TLoungeDialog::MarkLocalSlot(int slot)
{
    if (slot == fMarkedSlot) return;
    fMarkedSlot = slot;
    if (auto* preview = dynamic_cast<TMapPreviewView*>(FindSubView(MakeFourCC("map ")))) {
        // Set even without a world, so that the rendering made later in ShowGameInfo finds the
        // right power selected.
        preview->fSelectedPower = slot;
        // The borders of the power held before go with a new rendering; a joining machine without its world yet
        // marks it when its game information comes.
        if (Hooks().fWorldMade && Hooks().fWorldMade()) {
            preview->RenderMap(nullptr);
            preview->MarkSelectedCountry();
            preview->InvalidateRect(nullptr);
        }
    }
    if (auto* coat = dynamic_cast<TPicture*>(FindSubView(MakeFourCC("coat")))) {
        if (slot >= 0) coat->SetPicture(int16_t(kCoatPicture + slot), false);
        coat->SetShown(slot >= 0, true);
        // The hidden coat uncovers the background, so the whole lounge is drawn again.
        if (slot < 0) InvalidateRect(nullptr);
    }
}

// Shows or hides the host's Start button as seats fill and empty. Once fStartGone is set the
// button is left alone for the rest of this dialog's life.
void TLoungeDialog::ShowStartWhenItMay(bool localHeld)
{
    if ((Running() && !AwaitingStart()) || !IsHost() || fStartGone) return;
    // Seats whose player is gone do not count. A host alone has one seat taken and sees no Start;
    // a second player makes it two and the button appears, provided the host holds a seat too.
    int taken = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        const int64_t id = PlayerIdOf(slot);
        if (id != 0 && id != kSlotPlayerGone) ++taken;
    }
    // A restored game goes on whenever its host says: a seat whose player has not come back is awaited at the
    // game's first meeting, as ever.
    const bool may = localHeld && (taken >= 2 || AwaitingStart());
    TView* start = FindSubView(MakeFourCC("okay"));
    // Nothing is redrawn and no help text is reset while the button already has the wanted state.
    if (!start || (start->fShown != 0) == may) return;
    start->SetEnabledRedraw(may, false);
    start->SetShown(may, true);
    // The message line lies on the button and answers the pointer first: it tells what a click there does.
    if (TView* mess = FindSubView(MakeFourCC("mess")))
        SetHelpString(kListNetworkNotes, may ? kHelpStart : kHelpMessageLine, mess);
}

// Gives the name pane's frame grown by the margin. A frame from (100, 50) to (180, 64) becomes
// (98, 49) to (182, 65). For slot -1 or a missing pane the rectangle is empty, which callers take
// as no label.
Rect TLoungeDialog::NameLabel(int slot)
{
    TView* name = slot >= 0 ? FindSubView(SlotId("nam0", slot)) : nullptr;
    if (!name) return Rect{};
    const Rect frame = name->GetFrame();
    return Rect{frame.left - kNameLabelMargin, frame.top - kNameLabelMargin / 2, frame.right + kNameLabelMargin,
                frame.bottom + kNameLabelMargin / 2};
}

void TLoungeDialog::SetLocalNameSlot(int slot)
{
    if (slot == fLocalNameSlot) return;
    // Both the old and the new place are redrawn, one to remove the label and the other to paint
    // it. A slot of -1 has an empty rectangle and is skipped.
    for (const int changed : {fLocalNameSlot, slot}) {
        const Rect label = NameLabel(changed);
        if (!EmptyRect(label)) InvalidateRect(&label);
    }
    fLocalNameSlot = slot;
}

// Paints the local player's label on top of the background picture, filling first and framing
// second so that the edge stays visible.
void TLoungeDialog::Draw(const Rect& rect)
{
    TNoHilitePicture::Draw(rect);
    const Rect label = NameLabel(fLocalNameSlot);
    if (EmptyRect(label)) return;
    ForeColorIndex(kNameLabelIndex);
    PaintRect(label);
    ForeColorIndex(kNameLabelEdgeIndex);
    FrameRect(label);
    // Puts the drawing colour back so that later drawing does not inherit the label's.
    SetForeColor(kBlack);
}

void TLoungeDialog::ShowGameInfo()
{
    // Keeps DoIdle from showing the information a second time on a joining machine.
    fGameInfoShown = true;
    if (auto* name = dynamic_cast<TDropShadowText*>(FindSubView(MakeFourCC("tnam")))) {
        name->SetTextStyle(MakeTextStyle(0, 14, kColorNormal), false);
        name->SetJustification(1, false);
        name->SetText(Hooks().fGameName ? Hooks().fGameName() : std::string(), false);
        SetDropShadowTextStyle(name, 0, 12, kColorShadow, kColorNormal);
    }
    if (auto* preview = dynamic_cast<TMapPreviewView*>(FindSubView(MakeFourCC("map ")))) {
        // Without a world there is nothing to render, and the preview is merely redrawn as it is.
        if (Hooks().fWorldMade && Hooks().fWorldMade()) {
            preview->RenderMap(nullptr);
            preview->MarkSelectedCountry();
        }
        preview->InvalidateRect(nullptr);
    }
    SetMessageLine(WaitingLine());
    InvalidateRect(nullptr);
}

// Handles a click on a seat's panes or on its power in the map. While players gather it claims the
// seat; during a game it writes to that seat's player or, with Control held on the host, hands the
// seat to the computer.
void TLoungeDialog::ClickSlot(int slot)
{
    // The map preview's picked power comes here unfiltered, so a value that is no seat is dropped.
    if (slot < 0 || slot >= kSlots) return;
    if (!Running()) {
        if (Hooks().fClaimSlot) Hooks().fClaimSlot(slot);
        return;
    }
    // During a game only seats played by a person on another machine respond.
    if (!Hooks().fRemoteHuman || !Hooks().fRemoteHuman(slot)) return;
    if (!os::IsKeyDown(os::VK_CONTROL)) {
        PostPoseMessage(slot);
        return;
    }
    if (!IsHost() || !gViewMgr) return;
    std::string name;
    TCountry::GetDisplayName(gCountries[slot], name);
    std::string text = Entry(kListNetworkNotes, kHandOverEntry);
    if (const size_t at = text.find("[1]"); at != std::string::npos) text.replace(at, 3, name);
    // The host has to confirm; a declined box leaves the seat with its player.
    if (!gViewMgr->ShowMessageBox(text, MessagePictureSpec{}, 0, true)) return;
    // The control message goes out first, and then the seat is turned over on this machine.
    if (Hooks().fSendGameControl) Hooks().fSendGameControl(MakeFourCC("aced"), slot);
    if (Hooks().fMakeComputerPlayer) Hooks().fMakeComputerPlayer(slot);
}

// Acts on the lounge's own events and afterwards passes each one on to the base class, handled or
// not.
int32_t TLoungeDialog::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    const FourCC id = source ? source->fIdentifier : 0;
    if (number == kEvtHideStart) {
        // From here on ShowStartWhenItMay returns early, so the idle routine cannot bring the
        // button back.
        fStartGone = true;
        if (TView* start = FindSubView(MakeFourCC("okay"))) {
            start->SetEnabledRedraw(false, false);
            start->SetShown(false, true);
        }
    } else if (number == int32_t(kEvtPick)) {
        if (auto* preview = dynamic_cast<TMapPreviewView*>(FindSubView(MakeFourCC("map "))))
            ClickSlot(preview->fPickedPower);
    } else if (IsClick(number)) {
        if (id == MakeFourCC("cncl") || id == MakeFourCC("canc")) {
            if (Running()) {
                // A busy local player goes on with the game through the step hook. In the other
                // cases the door leaves the game, and asks first.
                if (LocalSlotBusy() && !AwaitingStart()) {
                    if (Hooks().fPostStep) Hooks().fPostStep();
                } else if (ConfirmLeaveGame(MakeFourCC("newg")) && Hooks().fPostNewGame) {
                    Hooks().fPostNewGame();
                }
            } else {
                // Leaving while players gather needs no question unless this is the host and
                // another seat is held. Then the host must confirm, and the others are told before
                // the return to setup.
                bool leave = true;
                if (IsHost()) {
                    const int64_t local = LocalPlayerId();
                    bool others = false;
                    for (int slot = 0; slot < kSlots; ++slot) {
                        const int64_t player = PlayerIdOf(slot);
                        if (player != 0 && player != local) others = true;
                    }
                    if (others) {
                        leave = ConfirmLeaveGame(MakeFourCC("cgam"));
                        if (leave && Hooks().fSendGameControl) Hooks().fSendGameControl(MakeFourCC("cgam"), -1);
                    }
                }
                if (leave && Hooks().fReturnToSetup) Hooks().fReturnToSetup();
            }
        } else if (id == MakeFourCC("okay")) {
            // Set before the hook runs, so that idle calls made in the meantime leave the Start
            // button alone.
            fStartGone = true;
            if (Hooks().fStartFromLounge) Hooks().fStartFromLounge();
        } else if (id == MakeFourCC("send")) {
            // -1 addresses the message to everyone, with each eligible recipient ticked in
            // advance.
            PostPoseMessage(-1);
        } else if (const int slot = SlotOfPane(id); slot >= 0) {
            ClickSlot(slot);
        }
    }
    return TNoHilitePicture::DoEvent(number, source, event);
}

// ---- The join dialog ----

TRadioTextCluster* TJoinSelectorDialog::Games()
{
    // Null when the pane is missing or of another class; callers test for it.
    return dynamic_cast<TRadioTextCluster*>(FindSubView(MakeFourCC("game")));
}

void TJoinSelectorDialog::DoPostCreate(int32_t context)
{
    TNoHilitePicture::DoPostCreate(context);
    auto caption = [this](const char (&id)[5], int32_t entry) {
        if (auto* text = dynamic_cast<TStaticText*>(FindSubView(MakeFourCC(id)))) {
            text->SetTextStyle(MakeTextStyle(0, 12, kColorNormal), false);
            text->SetJustification(-2, false);
            text->SetText(Entry(kListNetworkNotes, entry), false);
        }
    };
    caption("tnam", kJoinNameEntry);
    caption("tgam", kJoinGamesEntry);
    if (auto* name = dynamic_cast<TEditText*>(FindSubView(MakeFourCC("name")))) {
        name->SetTextStyle(MakeTextStyle(0, 12, kColorNormal), false);
        name->SetJustification(1, false);
        // Limits typing in the field. GetPlayerName cuts to the same length again when it reads
        // the text.
        name->fMaxChars = kNameChars;
    }
    if (TRadioTextCluster* games = Games()) {
        games->fFrameColor = int16_t(kColorNormal);
        games->fMargin = 2;
        games->SetBarsForLightText();
    }
    // The information bar of the screen behind says what each part does; the name's says how long it may be.
    const std::pair<FourCC, int32_t> helps[] = {{MakeFourCC("name"), kHelpJoinName},
                                                {MakeFourCC("game"), kHelpJoinGames},
                                                {MakeFourCC("okay"), kHelpJoinOk},
                                                {MakeFourCC("canc"), kHelpJoinCancel}};
    for (const auto& [id, entry] : helps)
        if (TView* view = FindSubView(id)) SetHelpString(kListNetworkNotes, entry, view);
}

// The entry number serves both as the item's id and as the value stored with it. Each added game
// is selected in turn, so after entries 0, 1 and 2 the dialog opens with 2 chosen.
void TJoinSelectorDialog::AddGame(const std::string& name, int32_t entry)
{
    TRadioTextCluster* games = Games();
    if (!games) return;
    const FourCC id = FourCC(entry);
    if (TRadioText* item = games->AddItem(id, entry, name, 18, -1)) {
        SetDropShadowTextStyle(item, 0, 12, kColorShadow, kColorNormal);
        item->SetJustification(-2, false);
    }
    games->SelectItem(id, false);
}

// Finds the selected item by its id and gives back the entry number stored in it, or -1 when the
// list is missing or nothing is selected.
int32_t TJoinSelectorDialog::GetSelectedEntry()
{
    TRadioTextCluster* games = Games();
    if (!games || games->GetItemSelection() == TRadioTextCluster::kNone) return -1;
    TView* item = games->FindSubView(games->GetItemSelection());
    return item ? item->fUserValue : -1;
}

// Gives the typed name cut to kNameChars, or an empty text when the field is missing.
std::string TJoinSelectorDialog::GetPlayerName()
{
    auto* name = dynamic_cast<TEditText*>(FindSubView(MakeFourCC("name")));
    return name ? name->GetText().substr(0, size_t(kNameChars)) : std::string();
}

int32_t TJoinSelectorDialog::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    const FourCC id = source ? source->fIdentifier : 0;
    if (IsClick(number) && id == MakeFourCC("okay")) {
        // The host and every player see the name as it is typed: one they could not show is refused here, and
        // the dialog stays open for another.
        if (const NameFault fault = CheckTypedName(GetPlayerName()); fault != NameFault::kUsable) {
            // Returning here skips the dismissal below, which is what keeps the dialog open after
            // the refusal is shown.
            if (gViewMgr) gViewMgr->ShowMessageFromList(kListNameRefusals, NameFaultEntry(fault), 0, false);
            return 1;
        }
    }
    if ((IsClick(number)) &&
        (id == MakeFourCC("okay") || id == MakeFourCC("canc") || id == MakeFourCC("cncl")))
        if (TWindow* window = OwningWindow(this)) window->Dismiss(id, id == MakeFourCC("okay"));
    return TNoHilitePicture::DoEvent(number, source, event);
}

// Poses the dialog over the given sessions and returns the chosen index, or -1 on cancel, with no
// game selected or when the dialog cannot be made. playerName fills the field at first and is
// rewritten only when the player accepts.
int PickSessionInJoinDialog(const std::vector<NetGuidEntry>& sessions, std::string& playerName)
{
    TView* made = MakeTemplateView(kJoinTemplate);
    auto* window = dynamic_cast<TWindow*>(made);
    auto* dialog = window ? dynamic_cast<TJoinSelectorDialog*>(window->FindSubView(MakeFourCC("DLOG"))) : nullptr;
    if (!dialog) {
        if (made) made->Free();
        return -1;
    }
    if (auto* name = dynamic_cast<TEditText*>(dialog->FindSubView(MakeFourCC("name"))))
        name->SetText(DisplayForm(playerName).substr(0, size_t(TJoinSelectorDialog::kNameChars)), false);
    // The position in the vector is the entry number, so the selected entry can be returned
    // directly as an index into sessions.
    for (size_t i = 0; i < sessions.size(); ++i) dialog->AddGame(sessions[i].fName, int32_t(i));
    // Return joins and Escape cancels, as in every other dialog of the game.
    window->SetDefaultAndCancel(MakeFourCC("okay"), MakeFourCC("canc"));
    window->Open();
    const FourCC answer = window->PoseModally();
    int chosen = -1;
    // The window may have been closed and freed while it was posed. The search compares pointers
    // without following them, so window and dialog are touched only if the window is still listed.
    if (std::find(gWindowList.begin(), gWindowList.end(), window) != gWindowList.end()) {
        if (answer == MakeFourCC("okay")) {
            chosen = dialog->GetSelectedEntry();
            // The field shows the name's display form: what comes back is stored again with a class letter.
            playerName = StoredFormOfTypedName(dialog->GetPlayerName(), playerName);
        }
        // Comes after the reads above because the dialog belongs to the window and goes with it.
        window->CloseAndFree();
    }
    return chosen;
}

// ---- The message window ----

uint8_t TMultiMessagePicture::RecipientsMask()
{
    // Bit k stands for seat k: boxes 1 and 4 ticked give 2 + 16 = 18. A box must also be enabled,
    // since PrepareMessageComposer can tick the box of a seat that cannot receive anything.
    uint8_t mask = 0;
    for (int k = 0; k < kSlots; ++k)
        if (auto* box = dynamic_cast<TMadnessButton*>(FindSubView(SlotId("box0", k))))
            if (box->fEnabled && box->fChecked) mask = uint8_t(mask | (1u << k));
    return mask;
}

// Sends on okay, then closes the window for okay and cancel alike.
int32_t TMultiMessagePicture::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    const FourCC id = source ? source->fIdentifier : 0;
    const bool click = number == kEvtPictureDefault || number == 20 || number == 34;
    if (click && id == MakeFourCC("okay")) {
        auto* text = dynamic_cast<TEditText*>(FindSubView(MakeFourCC("mesg")));
        // The text and the ticks are read while the window still exists. The last argument names
        // the local seat as the sender.
        if (Hooks().fSendText) Hooks().fSendText(text ? text->GetText() : std::string(), RecipientsMask(), FindOwnSlot());
    }
    if (click && (id == MakeFourCC("okay") || id == MakeFourCC("canc") || id == MakeFourCC("cncl"))) {
        if (TWindow* window = OwningWindow(this)) window->CloseAndFree();
        // The event is not passed on: closing the window frees this picture, so nothing of it may
        // be used afterwards.
        return 1;
    }
    return TPicture::DoEvent(number, source, event);
}

// Sets the recipient boxes and their help texts from the current seats, then readies the text
// field. slot is the seat to tick, or -1 for every seat that can receive.
void PrepareMessageComposer(TView* picture, int slot)
{
    const int64_t local = LocalPlayerId();
    const bool running = Running();
    for (int k = 0; k < kSlots; ++k) {
        auto* box = dynamic_cast<TMadnessButton*>(picture->FindSubView(SlotId("box0", k)));
        if (!box) continue;
        const int64_t id = PlayerIdOf(k);
        // A recipient must be a present player other than the local one.
        const bool enabled = id != 0 && id != kSlotPlayerGone && id != local;
        box->SetEnabledRedraw(enabled, false);
        // With -1 the ticks follow the enabled boxes; with slot 2 box 2 is ticked and the others
        // are cleared.
        box->fChecked = ((slot == -1 && enabled) || slot == k) ? 1 : 0;
        box->UpdatePicture(false);
        // Each box names its great power and, where a person on another machine plays it while the players
        // gather, that player (in the game the seats go by their powers' names).
        std::string help = Entry(kListNetworkNotes, enabled && running ? kHelpBoxPlayerInGame
                                                    : enabled          ? kHelpBoxPlayer
                                                    : id == local      ? kHelpBoxOwn
                                                                       : kHelpBoxNobody);
        ReplaceArgument(help, "[1]", PowerName(k));
        // Where no player is to be named, the placeholder is replaced by nothing so that it does
        // not show in the help.
        ReplaceArgument(help, "[2]", enabled && !running ? SeatName(k) : std::string());
        SetViewHelpText(help, box);
    }
    if (auto* text = dynamic_cast<TEditText*>(picture->FindSubView(MakeFourCC("mesg")))) {
        text->SetTextStyle(MakeTextStyle(0, 12, 0), false);
        text->BecomeTarget();
    }
}

// Opens the composer for one seat or, with -1, for all. A player without a seat cannot be named as
// sender and gets a notice instead.
void OpenMessageComposer(int slot)
{
    if (FindOwnSlot() < 0) {
        if (gViewMgr) gViewMgr->ShowMessageBox(Entry(kListNetworkNotes, kNoSlotEntry), MessagePictureSpec{}, 0, false);
        return;
    }
    TView* made = MakeTemplateView(kComposerTemplate);
    auto* window = dynamic_cast<TWindow*>(made);
    TView* picture = window ? window->FindSubView(MakeFourCC("DLOG")) : nullptr;
    // The cast also fails on a null picture, so this one test covers a missing template, window or
    // pane.
    if (!dynamic_cast<TMultiMessagePicture*>(picture)) {
        if (made) made->Free();
        ReportNilPointer("OpenMessageComposer");
        return;
    }
    PrepareMessageComposer(picture, slot);
    auto* text = dynamic_cast<TEditText*>(picture->FindSubView(MakeFourCC("mesg")));
    // Set before the window opens, so that the text field has the focus from the start.
    if (text) window->SetFocusView(text);
    window->Open();
    // The field's edit control exists once the window is open: the keys typed go there at once.
    if (text) text->BecomeTarget();
}

namespace {

// The command 'pose': opens the message window for its slot when the message loop performs it.
class TPoseMessageDialog : public TCommand {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    // Same meaning as in OpenMessageComposer: a seat number, or -1 for everyone.
    int32_t fSlot = -1;

    void DoIt() override { OpenMessageComposer(fSlot); }
};

const os::RuntimeClass TPoseMessageDialog::kRuntimeClass =
    os::DeclareClass<TPoseMessageDialog, TCommand>("TPoseMessageDialog");

} // namespace

// Queues the composer and returns at once, so it opens from the message loop after the current
// event is finished and not inside it. Without an application object nothing is posted.
void PostPoseMessage(int slot)
{
    if (!gApplication) return;
    auto* command = new TPoseMessageDialog();
    command->fSlot = slot;
    command->Init(int32_t(MakeFourCC("pose")), gApplication);
    // The application has the command from here on; it is neither used nor freed here.
    gApplication->PostCommand(command);
}

// ---- A note from another player ----

bool ShowPlayerNote(const std::string& text, int senderSlot)
{
    // A sender outside the seats, such as -1, marks a note without a player behind it. It gets no
    // coat, no sender's name and no reply button.
    const bool fromPlayer = senderSlot >= 0 && senderSlot < kSlots;
    const int own = FindOwnSlot();
    TView* made = MakeTemplateView(kMessageBoxTemplate);
    auto* window = dynamic_cast<TWindow*>(made);
    auto* frame = window ? dynamic_cast<TPicture*>(window->FindSubView(MakeFourCC("DLOG"))) : nullptr;
    auto* title = window ? dynamic_cast<TStaticText*>(window->FindSubView(MakeFourCC("titl"))) : nullptr;
    auto* info = window ? dynamic_cast<TStaticText*>(window->FindSubView(MakeFourCC("info"))) : nullptr;
    auto* coat = window ? dynamic_cast<TPicture*>(window->FindSubView(MakeFourCC("coat"))) : nullptr;
    auto* reply = window ? dynamic_cast<TPicture*>(window->FindSubView(MakeFourCC("cncl"))) : nullptr;
    // The five panes are checked together before any is changed. If one is missing the whole
    // window is freed and the note counts as unanswered.
    if (!frame || !title || !info || !coat || !reply) {
        if (made) made->Free();
        ReportNilPointer("ShowPlayerNote");
        return false;
    }
    window->SetModal(true);
    // Return and Escape close the note; only the reply button answers it.
    window->SetDefaultAndCancel(MakeFourCC("okay"), MakeFourCC("okay"));
    if (gViewMgr) {
        Point at;
        gViewMgr->GetDialogPosition(window, at);
        window->SetLocation(at, false);
    }
    // The sender's coat of arms in the frame's well; the host's own word (no sender) in the frame without one.
    frame->SetPicture(fromPlayer ? kNoteFramePicture : int16_t(kNoPowerMessagePicture), false);
    // The coats follow slot order, so a note from slot 2 shows picture 9502.
    if (fromPlayer)
        coat->SetPicture(int16_t(kCoatOfArmsPicture + senderSlot), false);
    else
        coat->SetShown(false, false);
    std::string caption;
    // The player's own note, like one without a sender, gets the plain title.
    if (fromPlayer && senderSlot != own) {
        // The player who wrote, and in the game the great power that player plays, which the coat shows.
        caption = Entry(kListMessageTitles, Running() ? kTitleFromPlayerInGame : kTitleFromPlayer);
        ReplaceArgument(caption, "[1]", SeatName(senderSlot));
        ReplaceArgument(caption, "[2]", PowerName(senderSlot));
    } else {
        caption = Entry(kListMessageTitles, kTitleNote);
    }
    const TextStyleRec style = MakeTextStyle(0, 12, kNoteTextColor);
    title->SetTextStyle(style, false);
    title->SetJustification(1, false);
    title->SetText(caption, false);
    info->SetTextStyle(style, false);
    info->SetText(text, false);
    // A long text gets 10 more pixels at the top, as in every message box.
    if (info->GetTextHeight() > info->fSize.v) {
        // Moving only the top edge up makes the pane 10 pixels taller while its bottom stays in
        // place.
        Rect box = info->GetFrame();
        box.top -= 10;
        info->SetFrame(box, false);
    }
    // Cancel's place holds the reply to the sender, where this machine has a seat to write from.
    const bool mayReply = fromPlayer && senderSlot != own && own >= 0;
    if (mayReply) {
        // The button gets an identifier of its own, so that the answer below can be told from the
        // 'okay' that Return, Escape and the close button give.
        reply->fIdentifier = MakeFourCC("rsvp");
        reply->SetPicture(kReplyPicture, false);
        reply->SetShown(true, false);
        reply->SetEnabledRedraw(true, false);
        std::string help = Entry(kListNetworkNotes, kHelpReply);
        ReplaceArgument(help, "[1]", SeatName(senderSlot));
        SetViewHelpText(help, reply);
    }
    // Closes and frees the window as well, so none of the panes above may be used after this line.
    const FourCC answer = PoseThenCloseAndFree(window);
    if (answer != MakeFourCC("rsvp")) return false;
    // The reply goes through the command queue and opens once the note is gone. The result true
    // tells the caller that a reply was asked for, not that one was sent.
    PostPoseMessage(senderSlot);
    return true;
}
