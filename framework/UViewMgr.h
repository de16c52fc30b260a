// The view manager: shows one screen at a time inside the main game window (built from the screen's
// template in an include view, then set up), runs the modal message boxes and template dialogs, holds the
// game cursors and turns the game's colour codes into palette indices.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "framework/ScreenNumbers.h"
#include "framework/TWindow.h"

class TIncludeView;

constexpr int32_t kFirstCursorId = 1000;
constexpr int32_t kCursorCount = 54;          // cursor ids 1000 to 1053
constexpr int32_t kNoticePictureTag = -1000;  // marks an event notice's picture record
constexpr int32_t kMessageBoxTemplate = 2020; // plain message box
constexpr int32_t kNoticeTemplate = 9480;     // event notice
// Message kinds: each heads its box with its item of list 10057. Plain messages (3), questions (4) and advice
// (5) name the adviser the picture index chooses; the game's own notes and questions (the shell's, a
// search's, the leaving of a game) name none, and neither does a plain message while no power is at the
// controls.
constexpr int32_t kKindPlainMessage = 3;
constexpr int32_t kKindGameNote = 15;
constexpr int32_t kKindGameQuestion = 16;
constexpr int32_t kNoPowerMessagePicture = 9427; // the box without a coat of arms
constexpr int32_t kTextEntryTemplate = 954;

// What the text-entry dialog's parts say in the information bar while the pointer rests on them: the field,
// OK, Cancel and the two items of the choice (an empty text: the part gives none).
struct TextEntryHelp {
    std::string fField;
    std::string fOkay;
    std::string fCancel;
    std::string fFirst;
    std::string fSecond;
};
constexpr int16_t kTextEntryChoicePicture = 4536; // the text-entry dialog's picture when it offers a choice
constexpr int32_t kNoticeWindowTemplate = 2021;
constexpr int32_t kNavyRosterTemplate = 9478;
constexpr int32_t kLandRosterTemplate = 3500; // armies and civilians
constexpr int32_t kMissionSnooperTemplate = 15001;
constexpr int32_t kSliderOptionsDialog = 161; // a class-library dialog the game's resources lack
// The template dialogs the view manager runs.
constexpr int32_t kPlaceCityDialog = 953;
constexpr int32_t kBuildingDialog = 9221;
constexpr int32_t kCombatReportWindow = 1350;
constexpr int32_t kEngineerDialog = 7200;
constexpr int32_t kSpecialTileNotice = 9465;
constexpr int32_t kNameDialog = 7250;
constexpr int32_t kBattleNotice = 3850;
constexpr int32_t kGarrisonWindow = kLandRosterTemplate;
constexpr int32_t kFleetRosterWindow = kNavyRosterTemplate;
constexpr int32_t kCivReportWindow = 3012;
constexpr int32_t kArmyReportWindow = 3100;
constexpr int32_t kGameMenu = 4140;
constexpr int32_t kPreferencesWindow = 4150;
constexpr int32_t kQueryFloater = 4122;

// What the view manager hands the views of a template dialog. The screens' dialog views (the 'DLOG' view of
// each dialog, the 'page' of the garrison and fleet windows, the map picture) derive from it; the records
// travel as the callers' own types, which only the screen that reads them names.
class TDialogContent {
public:
    virtual ~TDialogContent() = default;
    // The dialog's record and values, before the window is posed.
    virtual void SetUpDialog(const std::any& record, int32_t a, int32_t b) {}
    // The identifier of the button that closed the window (the building dialog).
    virtual void TakeClosingButton(FourCC button) {}
    // The place a report, notice or garrison is about (a tile or a province, as the operation says): the
    // current screen's 'DLOG' view or the map picture is told it.
    virtual void TellPlace(int32_t place) {}
};

// The roster pages the view manager puts into the roster windows.
enum class RosterKind : int32_t { kNavy = 0, kArmy = 1, kCivilians = 2 };

// What a roster page reports when its window closes; -1 is nothing chosen.
struct RosterChoice {
    int32_t fItem = -1;     // navy: the ship entry; army: the province; civilians: the tile
    bool fItemFlag = false; // navy: the chosen ship's flag (set: centre on the ship instead of its sea zone)
    int32_t fSeaZone = -1;  // navy: the sea zone chosen when no ship was
};

// The map screens' side of the rosters; each may be left empty.
struct RosterHooks {
    std::function<TView*(RosterKind kind)> fMakePage; // a page not yet initialised; empty: a plain TView
    std::function<RosterChoice(RosterKind kind, TView* page)> fReadChoice;       // empty: nothing chosen
    std::function<void(RosterKind kind, const RosterChoice& choice)> fShowOnMap; // empty: nothing
};
void InstallRosterHooks(RosterHooks hooks);

// The picture record of a message: tag -1000 marks an event notice whose picture is the number.
struct MessagePictureSpec {
    int32_t fTag = 0;
    int16_t fPicture = 0;
};

// What the view manager asks of the game (turn engine, sound, help, network); each may be left empty, and
// answers as if there were no game: no phase, no power at the controls.
struct ViewMgrGameHooks {
    std::function<int32_t()> fRunningPhase; // the phase the turn engine's latest step ran
    std::function<int32_t()> fCurrentPower; // the great power at the controls, -1 none
    std::function<bool(int32_t country)> fIsCountryActive;
    std::function<int32_t()> fNetworkRole; // 0 single game, 1 host, 2 client
    std::function<bool()> fAutoPlayRunning;
    std::function<int32_t(int32_t word)> fOptionWord; // the game options (2 sound, 3 music volume)
    std::function<void(int32_t kind)> fStartGame;
    std::function<std::string(int32_t list, int32_t item)> fListString; // item counted from 0
    std::function<void(int32_t sound)> fPlaySound;                      // PlaySoundDefault(sound, 0, 1)
    std::function<void(int32_t sound, int32_t music)> fSoundOn;         // SoundOn and both volumes
    std::function<bool(bool polling)> fSetMessagePolling;               // returns the previous flag
    std::function<void(int32_t screen)> fHelpStep;    // turn-start hints, briefing, screen noted
    std::function<void(int32_t screen)> fLeaveScreen; // a screen's own leave-taking (trade orders ...)
    std::function<void(int32_t power)> fAbdicate;     // a network client leaves: 'abdi' to every machine
    std::function<std::string(int32_t kind, int32_t argument)> fNoticeWord; // "[0]" of notices 3, 4, 6 and 10
    std::function<int32_t()> fLocalTechEntry; // the technology manager's entry for the power at the controls
    std::function<void()> fSetStartBlock;     // hands the edited start block to the turn engine
    std::function<int32_t()> fSpecialSeaTile; // the map's special sea tile, -1 none
    std::function<void(int32_t tile)> fShowTerrainInfo; // the help manager's terrain window for a tile
};

class TViewMgr : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fCurrentScreen = kScreenNone; // template number shown now; 0 none
    int16_t fScreenArgument = 0;          // as a rule the great power whose affairs the screen shows
    Point fIncludeLocation;               // where the screen's include view goes in the main game window
    std::array<uint32_t, kCursorCount> fCursors{}; // window-layer cursor handles, 0 when not loaded
    int16_t fCounter = 0;
    TView* fMapPicture = nullptr; // not owned: the strategic map's picture while it exists
    TView* fMovieView = nullptr;  // not owned: where a movie plays now
    int16_t fMoviePlaying = 0;
    bool fNextWithoutCoat = false; // the next message box shows no coat of arms (a session's note)

    TViewMgr();
    TViewMgr(const TViewMgr&) = delete;
    TViewMgr& operator=(const TViewMgr&) = delete;
    ~TViewMgr() override;

    // Cursors and colour codes.
    virtual void LoadCursors();
    uint32_t GetCursor(int32_t id) const; // 0 (the arrow) for an id outside the table
    void SetCursor(int32_t id) const;
    static int32_t GetPaletteIndex(int32_t code);
    virtual void SetBackColorCode(int32_t code);
    virtual void SetForeColorCode(int32_t code);
    void SetColor(int32_t code, bool fore);

    // Screens.
    virtual void RefreshToolbar();
    virtual void ShowScreen(int32_t screen, int32_t argument);
    virtual int16_t GetCounter() const { return fCounter; }
    virtual void AddToCounter(int32_t n) { fCounter = int16_t(fCounter + n); }
    void SetMoviePlaying(int16_t flag);

    // The screens' set-up operations (UScreenSetups.cpp): each fills its screen's views from the game; the
    // argument is the great power shown unless said otherwise.
    virtual void SetupCityScreen(int32_t power);
    virtual void SetupDiplomacyScreen(int32_t power);
    virtual void SetupBattleReportMap(int32_t country);
    virtual void SetupTransportScreen(int32_t power);
    virtual void SetupTradeScreen(int32_t power);
    virtual void CommitTradeOrders(); // the board of trade is left: its rows go to the screen's power
    virtual void SetupOfferDeskScreen(int32_t power);
    virtual void SetupDealBookScreen(int32_t power);
    virtual void SetupCouncilScreen(int32_t power);
    virtual void SetupTechnologyScreen(int32_t power);
    virtual void SetupTextPageScreen(int32_t technology);
    virtual void SetupNewspaperScreen(int16_t page);
    virtual void SetupBattleScreen();
    virtual void SetupMovieScreen();
    virtual void SetupStartMenu();
    virtual void SetupNewGameScreen() {}
    virtual void SetupLoadSaveScreen();
    virtual void SetupScenarioScreen();
    virtual void SetupHighScoresScreen();
    virtual void SetupPlaceholderScreen();
    virtual void SetupCitySiteScreen(int32_t power);
    virtual void SetupHistoryScreen(int32_t power);
    virtual void SetupMapScreen(int32_t power);
    // What the screen shown is told when it is left or refreshed (before any other screen is shown).
    void LeaveScreen(int32_t screen);

    // Forwarders to other screens' objects.
    // Shows the capital-site screen and handles messages until `done` answers true; once the program is
    // quitting the main window is asked to close, and the wait ends when nothing more can happen.
    void RunCitySiteScreen(int32_t power, const std::function<bool()>& done);
    // The diplomacy screen for the power, then its offer panel; TRUE when the player accepted.
    virtual bool ShowDiplomacyFor(int32_t power, int32_t country, int32_t code);
    virtual bool ShowDiplomacyOffer(int32_t from, int32_t to, int32_t kind, int32_t subject);
    virtual void ForwardToMainView(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
    virtual void RedrawMapView();
    virtual void ClearMapMarker(int32_t n);
    virtual void RebuildMapWorlds();
    virtual void RebuildMiniMap();
    virtual void RebuildProvinceRegions();
    virtual void RefreshMapDialog();

    // Message boxes (TRUE unless the player pressed Cancel).
    virtual int32_t GetMessagePictureIndex();
    void ShowMessage(const std::string& text, const MessagePictureSpec& picture);
    bool ShowMessageBox(const std::string& text, const MessagePictureSpec& picture, int32_t pictureIndex,
                        bool withCancel);
    bool ShowMessageOfKind(int32_t kind, const std::string& title, const std::string& text,
                           const MessagePictureSpec& picture, int32_t pictureIndex, bool withCancel);
    bool ShowMessageFromList(int32_t list, int32_t index, int32_t pictureIndex, bool withCancel);
    bool RunMessageBox(int32_t kind, const std::string& titleTail, const char* text, int32_t length,
                       const MessagePictureSpec& picture, int32_t pictureIndex, bool withCancel);
    // The network session's own word (a lost link, the host's end, a refusal, a hand-over, who left): "A
    // Note", in the frame without a coat of arms, as a note without a seat: no minister speaks it, and no
    // power (the power at the controls may be one this machine no longer plays).
    void ShowSessionNote(const std::string& text);
    virtual void ShowEventNotice(int32_t kind, int32_t argument);
    virtual void RunNoticeWindow();
    virtual void GetDialogPosition(TWindow* window, Point& out);

    // Template dialogs.
    virtual TWindow* OpenTemplateWindow(int32_t number);
    virtual void RunTemplateDialog(int32_t number);
    virtual void RunTemplateDialog2(int32_t number) { RunTemplateDialog(number); }
    virtual void RunTemplateDialog3(int32_t number) { RunTemplateDialog(number); }
    virtual void RunTemplateDialog4(int32_t number) { RunTemplateDialog(number); }
    // Posed modally; the identifier of the button that closed it, or the chosen item of the two-way choice.
    // The field takes at most the template's 32 letters, or `maxLetters` when given (a longer text shows cut
    // there, and typing stops with a beep), so that what the person sees in it is what the caller gets.
    // `help` is what the dialog's parts tell the information bar. Escape cancels; without a Cancel button it
    // answers as an OK that changes nothing: `text` and the choice as they were given.
    FourCC RunTextEntryDialog(const std::string& instruction, std::string& text,
                              const std::string* firstCaption, const std::string& secondCaption,
                              bool chooseSecond, bool withCancel, int16_t maxLetters = -1,
                              const TextEntryHelp& help = {});
    // The dialogs of the map and domestic screens. A template that builds no window (or lacks a view the
    // dialog needs) gets the "Nil Pointer" warning and nothing is posed; the answer is then the one that
    // changes nothing: no place chosen, no building, no name, the report's job or moves left standing.
    // FALSE when the place-city dialog was closed with 'cncl'.
    virtual bool RunPlaceCityDialog(const std::any& record);
    // The closing button goes back to the dialog's 'DLOG' view.
    virtual void RunBuildingDialog(const std::any& record, int32_t a, int32_t b);
    // `place` goes to the current screen's 'DLOG' view first.
    virtual void ShowCombatReport(const std::any& report, int32_t place);
    // The identifier of the button that closed the engineer's dialog for the tile ('rail', 'port', 'fort' or
    // another for no building); kNoIdentifier when the dialog could not be shown.
    virtual FourCC RunEngineerDialog(int32_t tile);
    // The map's special sea tile gets its own notice; every other tile the help manager's terrain window.
    virtual void ShowTileInfo(int32_t tile);
    // The text of the dialog's 'name' view is copied into `text`.
    virtual void RunNameDialog(std::string& text);
    // `capitalTile` (of the battle's province) goes to the current screen's 'DLOG' view first.
    virtual void ShowBattleNotice(const std::any& battle, int32_t capitalTile);
    // The window's 'page' shows the province's garrison; the map picture is told the province afterwards.
    virtual void ShowGarrison(int32_t province);
    virtual void ShowFleetRosterPage(const std::any& taskForce);
    // TRUE when closed with 'okay' (or when the report could not be shown).
    virtual bool ShowCivReport(const std::any& unit);
    virtual bool ShowArmyReport(int32_t province, const std::any& counts);
    virtual void ShowGameMenu();
    virtual void ShowPreferences();
    virtual void ShowQueryFloater();
    // A roster window: the page's choice is shown on the map afterwards.
    virtual void ShowNavyRoster() { ShowRoster(RosterKind::kNavy); }
    virtual void ShowArmyRoster() { ShowRoster(RosterKind::kArmy); }
    virtual void ShowCivRoster() { ShowRoster(RosterKind::kCivilians); }
    void ShowRoster(RosterKind kind);
    // Forwarded to the map view manager: the industry screen's city view and its building windows.
    virtual void RedrawCityScreen();
    virtual void ClearBuildingWindowEntry(int32_t index);
    // The developer's slider dialog over the start block; FALSE when it could not be made.
    virtual bool RunSliderOptionsDialog();

    void Write(TStream& s) const override { (void)s; }
    void Read(TStream& s) override;
    void Free() override { delete this; }

    // The main game window's view of the identifier, or none.
    static TView* FindMainSubview(FourCC identifier);
};

// A screen's set-up operation, called after its tree is built and again when it is shown once more.
using ScreenSetup = std::function<void(int32_t argument)>;
void SetScreenSetup(int32_t screen, ScreenSetup setup);
void ClearScreenSetups();

// A wait for the player that the screen must not change under (the diplomacy screen's offers panel): while
// one is held, ShowScreen keeps a request for another screen instead of showing it, and what else the wait
// must not run (a step of the turn engine, a game command) is kept with Defer. When the last hold ends, the
// kept work is posted to the message loop in the order it came, so none of it runs inside the wait.
class TScreenHold {
public:
    TScreenHold();
    ~TScreenHold();
    TScreenHold(const TScreenHold&) = delete;
    TScreenHold& operator=(const TScreenHold&) = delete;

    static bool IsHeld();
    // Keeps the work (which should post itself rather than run) until the last hold ends; false, and
    // nothing kept, while nothing is held.
    static bool Defer(std::function<void()> post);
};

void InstallViewMgrGameHooks(ViewMgrGameHooks hooks);
ViewMgrGameHooks& GetViewMgrGameHooks();

// A message shown later from the message loop (command 'Hey!'), for code that must not block.
class TModalMessageCommand : public TCommand {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    std::string fText;
    int32_t fPictureIndex = 0;
    bool fSessionNote = false; // shown as the network session's own word (TViewMgr::ShowSessionNote)
    void DoIt() override;
};
void PostModalMessage(const std::string& text, int32_t pictureIndex);
void PostSessionNote(const std::string& text);

// The developer's mission snooper window (template 15001), opened without waiting; none when it cannot be
// made.
TWindow* ShowMissionSnooperWindow();

// Gives every text view of the tree (the root too) the text style.
void SetTextStyleDeep(TView* view, const TextStyleRec& style, bool redraw);

// Asks before leaving the game ('load', 'quit', 'newg', 'cgam' ...); TRUE when the player confirms.
bool ConfirmLeaveGame(FourCC action);

// A picture number that replaces the message picture of index 2 while non-zero.
extern int32_t gMessagePictureOverride;
extern TViewMgr* gViewMgr;
