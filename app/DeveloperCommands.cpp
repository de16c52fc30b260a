// The developer commands.
#include "app/DeveloperCommands.h"

#include "app/GameManagers.h"
#include "framework/ScreenNumbers.h"
#include "framework/TWindow.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "framework/ViewTemplates.h"
#include "military/UArmyMgr.h"
#include "oslayer/MessageBox.h"
#include "platform/IncludeView.h"
#include "platform/MainFrm.h"
#include "platform/ResourceMgr.h"
#include "screens/map/UMapEditView.h"
#include "screens/shell/DeveloperDialogs.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/hooks/WorldHooks.h"
#include "world/industry/UCity.h"
#include "world/industry/UPopulation.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

const FourCC kOkay = MakeFourCC("okay");

// Entries of the developer texts' list.
enum DevText : int32_t {
    kTitleRunOff = 1,
    kLabelTurns = 2,
    kTitleDiplomacy = 3,
    kLineGreatPower = 4,
    kLineMinorNation = 5,
    kTitleWarp = 6,
    kLabelPower = 7,
    kLabelScreen = 8,
    kTitleSwitch = 9,
    kTitleBequeath = 10,
    kLabelGoods = 11,
    kLabelWorkers = 12,
    kTitlePeek = 13,
    kLabelPicture = 14,
    kLabelDrawing = 15,
    kDrawingFirst = 16, // plain, stretched, through a device copy
    kLabelOutline = 19,
    kOutlineFirst = 20, // none, a red line, a red line and its area
    kPictureTitle = 23,
    kNoPictureText = 24,
    kNoPictureTitle = 25,
    kScreenFirst = 26, // the warp list's ten screens
    kLabelCountry = 36,
};

// The warp list's screens, in the list's order.
constexpr int32_t kWarpScreens[] = {952, 952, 2008, 8500, 2009, 2008, 2011, 8800, 2013, 2014};
constexpr int32_t kWarpFirstChosen = 4;
constexpr int32_t kTechnologyPhase = 17;

std::string Text(int32_t entry)
{
    std::string text;
    if (gResourceMgr) gResourceMgr->GetIndString(text, kDevTextList, entry);
    return text;
}

FourCC LabelId(int32_t row)
{
    return MakeFourCC("lb00") + FourCC(row / 10) * 256 + FourCC(row % 10);
}

// A developer dialog made from its template, modal, with its 'DLOG'; none when the template gives none.
class DevDialog {
public:
    explicit DevDialog(int32_t number)
    {
        TView* made = gViewFactory ? gViewFactory->MakeView(number, 0) : nullptr;
        fWindow = dynamic_cast<TWindow*>(made);
        if (!fWindow) {
            if (made) made->Free();
            return;
        }
        fView = dynamic_cast<TDeveloperDialogView*>(fWindow->FindSubView(MakeFourCC("DLOG")));
        fWindow->SetModal(true);
        fWindow->SetDefaultAndCancel(kOkay, MakeFourCC("cncl"));
    }
    ~DevDialog()
    {
        if (!IsLiveWindow(fWindow)) return; // none, or freed while posed
        fWindow->Close();
        fWindow->Free();
    }
    DevDialog(const DevDialog&) = delete;
    DevDialog& operator=(const DevDialog&) = delete;

    TDeveloperDialogView* View() const { return fWindow ? fView : nullptr; }
    void Title(int32_t entry)
    {
        if (fView) fView->SetLabel(MakeFourCC("titl"), Text(entry));
    }
    void Label(int32_t row, int32_t entry)
    {
        if (fView) fView->SetLabel(LabelId(row), Text(entry));
    }
    // The number field takes the keys once the dialog is posed, its text selected to be typed over.
    void Focus(int32_t control)
    {
        fField = fWindow ? dynamic_cast<TEditText*>(fWindow->FindSubView(DevFieldId('n', control))) : nullptr;
        if (fField) fWindow->SetFocusView(fField);
    }
    // True when the dialog was closed with OK.
    bool Pose()
    {
        if (!fWindow) return false;
        if (fField) {
            // The field makes its control when the window opens: opened first, it takes the keys typed at
            // once, without a click.
            fWindow->Open();
            fField->BecomeTarget();
            fField->SetSelection(0, int32_t(fField->GetText().size()));
        }
        return fWindow->PoseModally() == kOkay && IsLiveWindow(fWindow);
    }

private:
    TWindow* fWindow = nullptr;
    TDeveloperDialogView* fView = nullptr;
    TEditText* fField = nullptr; // the field that takes the keys, none when the dialog has none
};

// The commands the frame's shortcuts give (platform/MainFrm.h), which only a key reaches.
bool ReachedByAKey(uint32_t command)
{
    switch (command) {
    case kCmdRunOffTurns:
    case kCmdEditCopy:
    case kCmdStartNextPhase:
    case kCmdDevConductDiplomacy:
    case kCmdDevWarpToScreen:
    case kCmdDevSwitchPowers:
    case kCmdDevBequeathGoodies:
    case kCmdDevTestSomething:
    case kCmdDevDumpViews:
    case kCmdDevRefresh:
    case kCmdDevPeekAtPicture:
    case kCmdDevMissionSnooper:
    case kCmdDevMapEditor:
        return true;
    default:
        return false;
    }
}

int32_t CurrentPower()
{
    return gSimMgr ? gSimMgr->GetCurrentPower() : -1;
}

void RunOffTurns()
{
    if (!ATurnMayBePlayed()) return;
    DevDialog dialog(kDevRunOffDialog);
    TDeveloperDialogView* view = dialog.View();
    if (!view) return;
    dialog.Title(kTitleRunOff);
    dialog.Label(0, kLabelTurns);
    view->SetNumber(kDevTurnsField, gAutoPlayTurns);
    dialog.Focus(kDevTurnsField);
    if (!dialog.Pose()) return;
    const int32_t turns = view->GetNumber(kDevTurnsField);
    // The dialog's own loop may have run the turn on to the game's end meanwhile.
    if (!ATurnMayBePlayed()) return;
    gAutoPlayTurns = int16_t(std::clamp(turns, -32768, 32767));
    PostNextPhase();
}

void ConductDiplomacy()
{
    if (!ATurnMayBePlayed()) return;
    for (;;) {
        DevDialog dialog(kDevDiplomacyDialog);
        TDeveloperDialogView* view = dialog.View();
        if (!view) break;
        dialog.Title(kTitleDiplomacy);
        dialog.Label(0, kLabelCountry);
        std::vector<std::string> lines;
        std::vector<int32_t> data;
        int32_t own = -1;
        for (int32_t c = 0; c < kNumCountries; ++c) {
            std::string name;
            TCountry::GetDisplayName(gCountries[c], name);
            const std::string format = Text(c < kNumGreatPowers ? kLineGreatPower : kLineMinorNation);
            char line[160];
            std::snprintf(line, sizeof line, format.c_str(), c, name.c_str());
            if (c == CurrentPower()) own = c;
            lines.push_back(line);
            data.push_back(c);
        }
        view->SetList(kDevCountryList, std::move(lines), std::move(data), 0);
        if (own >= 0) view->RemoveLine(kDevCountryList, own);
        // The action itself waits for the diplomacy screens: OK asks again, anything else goes on.
        if (!dialog.Pose()) break;
    }
    if (ATurnMayBePlayed()) PostNextPhase();
}

void WarpToScreen()
{
    DevDialog dialog(kDevWarpDialog);
    TDeveloperDialogView* view = dialog.View();
    if (!view || !gViewMgr) return;
    dialog.Title(kTitleWarp);
    dialog.Label(0, kLabelPower);
    dialog.Label(1, kLabelScreen);
    view->SetSlider(kDevWarpPowerSlider, 0, kNumGreatPowers - 1, gViewMgr->fScreenArgument);
    std::vector<std::string> lines;
    std::vector<int32_t> data;
    for (size_t i = 0; i < std::size(kWarpScreens); ++i) {
        lines.push_back(Text(kScreenFirst + int32_t(i)));
        data.push_back(kWarpScreens[i]);
    }
    view->SetList(kDevWarpScreenList, std::move(lines), std::move(data), kWarpFirstChosen);
    if (!dialog.Pose()) return;
    gViewMgr->ShowScreen(view->GetItemData(kDevWarpScreenList), view->GetValue(kDevWarpPowerSlider));
}

void SwitchPowers()
{
    DevDialog dialog(kDevSwitchPowerDialog);
    TDeveloperDialogView* view = dialog.View();
    if (!view || !gSimMgr) return;
    dialog.Title(kTitleSwitch);
    dialog.Label(0, kLabelPower);
    view->SetSlider(kDevPowerSlider, 0, kNumGreatPowers - 1, CurrentPower());
    if (!dialog.Pose()) return;
    const int32_t power = view->GetValue(kDevPowerSlider);
    gSimMgr->SetCurrentPower(int16_t(power));
    if (gSimMgr->fRunningPhase == kTechnologyPhase && gGreatPowers[power])
        gGreatPowers[power]->CollectTerritoryProduction();
    if (gViewMgr) gViewMgr->ShowScreen(gViewMgr->fCurrentScreen, power);
}

void BequeathGoodies()
{
    DevDialog dialog(kDevBequeathDialog);
    TDeveloperDialogView* view = dialog.View();
    if (!view) return;
    dialog.Title(kTitleBequeath);
    dialog.Label(0, kLabelPower);
    dialog.Label(1, kLabelGoods);
    dialog.Label(2, kLabelWorkers);
    view->SetSlider(kDevPowerSlider, 0, kNumGreatPowers - 1, CurrentPower());
    view->SetNumber(kDevTurnsField, 0);
    view->SetNumber(kDevWorkersField, 0);
    dialog.Focus(kDevTurnsField);
    if (!dialog.Pose()) return;
    TGreatPower* power = gGreatPowers[view->GetValue(kDevPowerSlider)];
    TCity* city = power ? power->fCity : nullptr;
    if (!city) return;
    const int32_t goods = view->GetNumber(kDevTurnsField);
    for (int32_t c = 0; c < kNumCommodities; ++c) {
        city->AddToStock(c, goods);
        city->CheckStocks();
    }
    const int32_t workers = view->GetNumber(kDevWorkersField);
    if (city->fPopulation)
        for (const int16_t level : {int16_t(1), int16_t(2), int16_t(4)})
            city->fPopulation->RemoveWorkers(level, -workers);
}

void PeekAtPicture()
{
    int32_t id = 0;
    int32_t drawing = 0;
    int32_t outline = 0;
    {
        DevDialog dialog(kDevPeekDialog);
        TDeveloperDialogView* view = dialog.View();
        if (!view) return;
        dialog.Title(kTitlePeek);
        dialog.Label(0, kLabelPicture);
        dialog.Label(1, kLabelDrawing);
        dialog.Label(2, kLabelOutline);
        view->SetNumber(kDevTurnsField, 0);
        view->SetList(kDevDrawingChoice,
                      {Text(kDrawingFirst), Text(kDrawingFirst + 1), Text(kDrawingFirst + 2)}, {0, 1, 2}, 0);
        view->SetList(kDevOutlineChoice,
                      {Text(kOutlineFirst), Text(kOutlineFirst + 1), Text(kOutlineFirst + 2)}, {0, 1, 2}, 0);
        dialog.Focus(kDevTurnsField);
        if (!dialog.Pose()) return;
        id = view->GetNumber(kDevTurnsField);
        drawing = view->GetValue(kDevDrawingChoice);
        outline = view->GetValue(kDevOutlineChoice);
    }
    if (id < -32768 || id > 32767 || !PictureExists(int16_t(id))) {
        os::ShowMessageBox(Text(kNoPictureTitle), Text(kNoPictureText), os::BoxKind::kWarning);
        return;
    }
    TView* made = gViewFactory ? gViewFactory->MakeView(kDevPictureWindow, 0) : nullptr;
    auto* window = dynamic_cast<TWindow*>(made);
    auto* peek = window ? dynamic_cast<TPicturePeekView*>(window->FindSubView(MakeFourCC("DLOG"))) : nullptr;
    if (!peek) {
        if (made) made->Free();
        return;
    }
    PicHandle picture = GetPicture(int16_t(id));
    const Rect frame = picture && *picture ? (*picture)->fFrame : Rect{};
    if (picture) DisposePicture(picture);
    peek->fPictureId = int16_t(id);
    peek->fDrawing = drawing;
    peek->fOutline = outline;
    peek->fPictureSize = Point{frame.right - frame.left, frame.bottom - frame.top};
    // The window is the picture plus 30 by 50, centred.
    const Point size{peek->fPictureSize.h + 30, peek->fPictureSize.v + 50};
    window->SetSize(size, false);
    peek->SetSize(size, false);
    if (TView* title = window->FindSubView(MakeFourCC("titl")))
        if (auto* text = dynamic_cast<TStaticText*>(title)) text->SetText(Text(kPictureTitle), false);
    if (TView* okay = window->FindSubView(kOkay)) okay->SetLocation(Point{size.h - 76, size.v - 26}, false);
    window->Center(true, true);
    window->SetModal(true);
    PoseThenCloseAndFree(window);
}

// The map editor over the world in play; nothing before a world is made.
void OpenMapEditor()
{
    if (!gViewMgr || !gMapMgr || !gMapMgr->fMapMade) return;
    gViewMgr->ShowScreen(kMapEditorTemplate, gSimMgr ? gSimMgr->GetCurrentPower() : 0);
}

} // namespace

bool ATurnMayBePlayed()
{
    if (!gSimMgr) return false;
    const int16_t person = gSimMgr->GetCurrentPower();
    // A game of the computer's alone has no person's power (-1), and is played on to its end.
    if (person >= 0 && person < kNumGreatPowers && !gSimMgr->IsCountryActive(person)) return false;
    // The turn is under way (a step asked for has not run yet): a step asked for besides would skip one.
    if (StepUnderWay()) return false;
    // The turn waits on the person's answer (the offers panel, the developer's sea battle) or on a land
    // battle the person commands: played on, the question would go unanswered and the battle unfought, and
    // the next turn would open the same attack again.
    if (TScreenHold::IsHeld() || (gArmyMgr && gArmyMgr->fPendingBattle)) return false;
    switch (gViewMgr ? gViewMgr->fCurrentScreen : kScreenNone) {
    case kScreenMovie:
    case kScreenFinalScore:
    case kScreenHighScores:
    case kScreenStartMenu:
    case kScreenNewGameSetup:
    case kScreenLoadSave:
    case kScreenScenario:
    case kScreenLounge:
    case kScreenGameOptions:
    case kScreenCredits:
        return false;
    default:
        return true;
    }
}

bool TakesKeyCommand(uint32_t command)
{
    // A key pressed while turns are run off ends the run and does nothing else, the frame's shortcuts as
    // every other key (the turn goes on to where it next waits for the person).
    if (ReachedByAKey(command) && IsAutoPlayRunning() && StepUnderWay()) {
        gAutoPlayTurns = 0;
        return false;
    }
    const bool playsATurn =
        command == kCmdStartNextPhase || command == kCmdRunOffTurns || command == kCmdDevConductDiplomacy;
    return !playsATurn || ATurnMayBePlayed();
}

void RunDeveloperCommand(uint32_t command)
{
    switch (command) {
    case kCmdRunOffTurns:
        RunOffTurns();
        break;
    case kCmdDevConductDiplomacy:
        ConductDiplomacy();
        break;
    case kCmdDevWarpToScreen:
        WarpToScreen();
        break;
    case kCmdDealBookSetup: // the deal book set up again for great power 0, when it shows
        if (gViewMgr && gViewMgr->fCurrentScreen == kScreenDealBook) gViewMgr->ShowScreen(kScreenDealBook, 0);
        break;
    case kCmdRealizePalette:
        if (gMainFrame && gResourceMgr) gMainFrame->fPalette = gResourceMgr->GetPalette();
        if (gIncludeView) gIncludeView->InvalidateRect(nullptr);
        break;
    case kCmdDevSwitchPowers:
        SwitchPowers();
        break;
    case kCmdDevBequeathGoodies:
        BequeathGoodies();
        break;
    case kCmdDevPeekAtPicture:
        PeekAtPicture();
        break;
    case kCmdDevMissionSnooper:
        ShowMissionSnooperWindow();
        break;
    case kCmdDevMapEditor:
        OpenMapEditor();
        break;
    case kCmdDevDumpViews:
        BeginWaitCursor();
        EndWaitCursor();
        break;
    case kCmdDevRefresh:
        if (gIncludeView) {
            gIncludeView->InvalidateRect(nullptr);
            gIncludeView->UpdateNow();
        }
        break;
    case kCmdDevTestSomething: // the resource manager's test hook, which does nothing
        if (gResourceMgr) gResourceMgr->TestHook();
        break;
    default: // the internal-check report and the rest do nothing
        break;
    }
}
