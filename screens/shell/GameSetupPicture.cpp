// The start menu's zones, and the multiplayer set-up's.
#include "screens/shell/GameSetupPicture.h"

#include "framework/McAppUI.h"
#include "framework/ScreenNumbers.h"
#include "framework/UUtilities.h"
#include "framework/ViewTemplates.h"
#include "platform/MainFrm.h"
#include "platform/ResourceMgr.h"
#include "platform/WAssetMgr.h"
#include "screens/shell/LoungeViews.h"
#include "screens/shell/MapPreview.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "world/savedgame/ReadVersion.h"
#include "world/turn/TSimMgr.h"
#include "world/text/NameCheck.h"

// Turns clicks on the start menu and on the multiplayer set-up into screen changes and calls to
// the lounge hooks. Both classes tell a zone by the identifier of the event's source, and DoEvent
// hands the event to the base class on each path, whether it acted or not. In the multiplayer
// picture, PostCreate opens the host set-up; hosting and joining then share one path in DoEvent:
// the game's name when hosting, the protocol, then the host or join hook. Loading is announced to
// the load/save screen through gReadVersion, set before that screen is posted.
const os::RuntimeClass TGameSetupPicture::kRuntimeClass =
    os::DeclareClass<TGameSetupPicture, TNoHilitePicture>("TGameSetupPicture");

const os::RuntimeClass TGameSetupMultiplayerPicture::kRuntimeClass =
    os::DeclareClass<TGameSetupMultiplayerPicture, TNoHilitePicture>("TGameSetupMultiplayerPicture");

void RegisterGameSetupClasses()
{
    os::detail::RegisterClass(&TGameSetupPicture::kRuntimeClass);
    os::detail::RegisterClass(&TGameSetupMultiplayerPicture::kRuntimeClass);
}

namespace {

constexpr int32_t kLoadMode = -2; // gReadVersion: the load/save screen opens to load
constexpr int32_t kKeyEscape = 27;

} // namespace

bool SetupScreenExists(int32_t screen)
{
    // The test builds the screen's whole view tree, so it costs as much as making the screen.
    // Without a view factory the answer is false.
    TView* view = gViewFactory ? gViewFactory->MakeView(screen, 0) : nullptr;
    if (view) view->Free();
    // After Free the pointer is only compared with null, not followed.
    return view != nullptr;
}

int32_t TGameSetupPicture::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    const bool click = IsSetupClick(number);
    // An event without a source gets identifier 0, which matches none of the zones.
    const FourCC id = source ? source->fIdentifier : 0;
    if (click) {
        if (id == MakeFourCC("rand")) {
            PlayWidgetSound(kSetupClickSound);
            // The random world sets picture set 0 before its screen is posted; the scenario branch
            // leaves the set alone.
            if (gSimMgr) gSimMgr->SetWorldPictureSet(0);
            PostShowScreen(kScreenNewGameSetup);
        } else if (id == MakeFourCC("scen")) {
            PlayWidgetSound(kSetupClickSound);
            PostShowScreen(kScreenScenario);
        } else if (id == MakeFourCC("load")) {
            PlayWidgetSound(kSetupClickSound);
            if (SetupScreenExists(kScreenLoadSave)) {
                // Written only once the screen is known to exist, so a click that leads nowhere
                // does not leave the load mode behind.
                gReadVersion = kLoadMode;
                PostShowScreen(kScreenLoadSave);
            }
        } else if (id == MakeFourCC("mult")) {
            PlayWidgetSound(kSetupClickSound);
            // No screen is posted here; what follows is up to the hook, and without one the click
            // only sounds.
            if (GetLoungeHooks().fBeginSetup) GetLoungeHooks().fBeginSetup();
        } else if (id == MakeFourCC("high")) {
            PlayWidgetSound(kSetupClickSound);
            if (SetupScreenExists(kScreenHighScores)) PostShowScreen(kScreenHighScores);
        } else if (id == MakeFourCC("pref")) {
            if (SetupScreenExists(kScreenGameOptions)) PostShowScreen(kScreenGameOptions);
        } else if (id == MakeFourCC("quit")) {
            PostCloseMainWindow();
        } else if (id == MakeFourCC("cncl")) {
            PostShowScreen(kScreenStartMenu);
        }
    }
    return TNoHilitePicture::DoEvent(number, source, event);
}

// ---- The multiplayer set-up ----

namespace {

constexpr int32_t kListStartMenu = 10039;
constexpr int32_t kGameNameFieldHelp = 77; // then the OK's and the Cancel's

TRadioTextCluster* ProtocolList(TView* picture)
{
    // Null when the picture has no such child or it is of another type, so callers test the
    // result.
    return dynamic_cast<TRadioTextCluster*>(picture->FindSubView(MakeFourCC("prot")));
}

} // namespace

void TGameSetupMultiplayerPicture::PostCreate(int32_t context)
{
    TNoHilitePicture::PostCreate(context);
    TRadioTextCluster* list = ProtocolList(this);
    if (list) {
        list->fHiliteColor = 76;
        list->fSelectedColor = 77;
    }
    const LoungeHooks& hooks = GetLoungeHooks();
    // A hook that is not set counts as one that failed: the session is ended, and the styles, the
    // information bar and the help below are skipped.
    if (!hooks.fOpenHostSetup || !hooks.fOpenHostSetup(this)) {
        if (hooks.fEndSession) hooks.fEndSession();
        return;
    }
    // The lines are styled after fOpenHostSetup has run, so that any it adds to the list are
    // styled as well.
    if (list)
        for (TView* item : list->fSubViews)
            if (auto* text = dynamic_cast<TDropShadowText*>(item)) SetDropShadowTextStyle(text, 0, 12, 11114, 11116);
    if (auto* bar = dynamic_cast<TInfoBarText*>(FindSubView(MakeFourCC("curs")))) {
        // The global is turned to this screen's bar; when curs is not found it keeps the value it
        // had.
        gInfoBar = bar;
        bar->SetTextStyle(MakeTextStyle(0, 14, 11116), false);
        bar->SetColors(11115, 11116);
        bar->SetJustification(1, false);
    }
    SetViewHelpText(std::string(), this);
    const FourCC zones[] = {MakeFourCC("rand"), MakeFourCC("scen"), MakeFourCC("load"),
                            MakeFourCC("mult"), MakeFourCC("join"), MakeFourCC("prot")};
    // The order of the zones is the order of the help entries: rand takes 31, mult 34 and prot 36.
    for (int i = 0; i < 6; ++i)
        if (TView* view = FindSubView(zones[i])) SetHelpString(kListStartMenu, 31 + i, view);
    if (gAssetMgr && gAssetMgr->ClientSavesExist())
        if (TView* spit = FindSubView(MakeFourCC("spit"))) {
            // The zone and the picture change together: enabled here with the picture that shows
            // the button, and both turned back in DoEvent after a deletion.
            spit->SetEnabledRedraw(true, false);
            SetHelpString(kListSessionNotices, 7, spit);
            SetPicture(kPictureMultiplayerSetupWithDelete, false);
        }
}

int32_t TGameSetupMultiplayerPicture::DoKeyEvent(KeyEventRec& key)
{
    // Escape leaves as the zone that leads back does, as on the other set-up screens.
    if (key.fCode == kKeyEscape) {
        // The same hook as the mult zone calls. The key is used up even when the hook is not set.
        if (GetLoungeHooks().fCancelHostSetup) GetLoungeHooks().fCancelHostSetup();
        return 1;
    }
    return TNoHilitePicture::DoKeyEvent(key);
}

int32_t TGameSetupMultiplayerPicture::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    const FourCC id = source ? source->fIdentifier : 0;
    // Wider than IsSetupClick: event 13 counts as a click here too.
    const bool click = number == 10 || number == 13 || number == kEvtHotZone || number == kEvtUpDownButton;
    const LoungeHooks& hooks = GetLoungeHooks();
    const bool hosting = id == MakeFourCC("rand") || id == MakeFourCC("scen") || id == MakeFourCC("load");
    if (click && (hosting || id == MakeFourCC("join"))) {
        if (hosting) {
            // The session's present name is offered first, and the same string is checked after
            // the dialog as the name typed.
            std::string name = hooks.fGameName ? hooks.fGameName() : std::string();
            std::string instruction;
            if (gResourceMgr) gResourceMgr->GetIndString(instruction, kListStartMenu, 38);
            // Without a view manager no name can be asked for, so hosting stops here. Joining
            // needs no name and does not pass this way.
            if (!gViewMgr) return TNoHilitePicture::DoEvent(number, source, event);
            TextEntryHelp help;
            if (gResourceMgr) {
                gResourceMgr->GetIndString(help.fField, kListStartMenu, kGameNameFieldHelp);
                gResourceMgr->GetIndString(help.fOkay, kListStartMenu, kGameNameFieldHelp + 1);
                gResourceMgr->GetIndString(help.fCancel, kListStartMenu, kGameNameFieldHelp + 2);
            }
            // The field holds as many letters as the game's name: the name typed is the one every machine shows.
            if (gViewMgr->RunTextEntryDialog(instruction, name, nullptr, std::string(), false, true,
                                             int16_t(kMaxGameNameLetters), help) == MakeFourCC("canc"))
                return TNoHilitePicture::DoEvent(number, source, event);
            // An empty name has a message of its own and is caught before CheckTypedName sees it.
            if (name.empty()) {
                gViewMgr->ShowMessageFromList(kListStartMenu, 39, 0, false);
                return TNoHilitePicture::DoEvent(number, source, event);
            }
            // Every joining machine lists the game by this name as it is: one it could not show is refused here.
            if (const NameFault fault = CheckTypedName(name); fault != NameFault::kUsable) {
                gViewMgr->ShowMessageFromList(kListNameRefusals, NameFaultEntry(fault), 0, false);
                return TNoHilitePicture::DoEvent(number, source, event);
            }
            // Handed on only after the checks, so a cancelled or refused entry leaves the
            // session's name as it was.
            if (hooks.fSetGameName) hooks.fSetGameName(name);
        }
        TRadioTextCluster* list = ProtocolList(this);
        // With no list or no matching line the item is null, which is allowed: the protocol steps
        // below are then passed over.
        TView* item = list ? list->FindSubView(list->GetItemSelection()) : nullptr;
        // Without a protocol chosen here no provider is opened: hosting or joining then asks the player
        // for one in the provider dialog.
        if (item && (!hooks.fPickProtocol || !hooks.fPickProtocol(item->fUserValue, hosting ? 1 : 0))) {
            // Reached when a protocol is chosen but the hook is not set or returns false. The host
            // set-up is cancelled, and neither the host nor the join hook is called.
            if (gViewMgr) gViewMgr->ShowMessageFromList(kListStartMenu, 40, 0, false);
            if (hooks.fCancelHostSetup) hooks.fCancelHostSetup();
            return TNoHilitePicture::DoEvent(number, source, event);
        }
        if (item && gAssetMgr) {
            std::string tag(4, ' ');
            // The identifier is unpacked from its high byte down: for a code such as prot, the
            // shift by 24 gives p and the shift by 0 gives t.
            for (int i = 0; i < 4; ++i) tag[size_t(i)] = char((item->fIdentifier >> (24 - 8 * i)) & 0xFF);
            // Stored after the pick has succeeded, so a protocol that failed does not become the
            // default.
            gAssetMgr->SetSettingStringAt(tag, "DefaultProtocol");
        }
        if (id == MakeFourCC("join")) {
            // Joining is not loading, so the flag is cleared, and the role is set to 2, the one
            // the game menu treats as a client, before the join hook runs.
            gLoadingSavedGame = 0;
            if (gSimMgr) gSimMgr->fNetworkRole = 2;
            if (hooks.fJoinGame) hooks.fJoinGame(0);
        } else if (id == MakeFourCC("rand")) {
            // The next screen is posted only when the hook returns true; otherwise the player
            // stays on this one.
            if (hooks.fHostGame && hooks.fHostGame(MakeFourCC("rand"))) PostShowScreen(kScreenNewGameSetup);
        } else if (id == MakeFourCC("scen")) {
            // The hook is given scn0, not the zone's own scen, so the identifier cannot simply be
            // passed through.
            if (hooks.fHostGame && hooks.fHostGame(MakeFourCC("scn0"))) PostShowScreen(kScreenScenario);
        } else if (hooks.fHostGame && hooks.fHostGame(MakeFourCC("load"))) {
            // Only load is left at this point, since the outer condition lets in just the three
            // hosting zones and join.
            gReadVersion = kLoadMode;
            PostShowScreen(kScreenLoadSave);
        }
    } else if (click && id == MakeFourCC("mult")) {
        if (hooks.fCancelHostSetup) hooks.fCancelHostSetup();
    } else if (click && id == MakeFourCC("spit") && gAssetMgr && gAssetMgr->ClientSavesExist()) {
        // Nothing is deleted unless the message returns true.
        if (gViewMgr && gViewMgr->ShowMessageFromList(kListSessionNotices, 8, 0, true)) {
            const int32_t deleted = gAssetMgr->DeleteClientSaves();
            std::string text;
            if (gResourceMgr) gResourceMgr->GetIndString(text, kListSessionNotices, 9);
            // The marker is three characters long: with 4 copies deleted, [1] becomes 4. A text
            // without the marker is shown unchanged.
            if (const size_t at = text.find("[1]"); at != std::string::npos)
                text.replace(at, 3, std::to_string(deleted));
            // The manager needs no test here, because the condition around this block already
            // required it.
            gViewMgr->ShowMessageBox(text, MessagePictureSpec{}, 0, false);
            if (TView* spit = FindSubView(MakeFourCC("spit"))) {
                // Undoes what PostCreate set up: the zone is disabled, its help emptied and the
                // picture without the button put back.
                spit->SetEnabledRedraw(false, false);
                SetViewHelpText(std::string(), spit);
                SetPicture(kPictureMultiplayerSetup, true);
            }
        }
    }
    return TNoHilitePicture::DoEvent(number, source, event);
}
