// The load and save screen.
#include "screens/shell/LoadSavePicture.h"

#include <algorithm>
#include <array>

#include "framework/ScreenNumbers.h"
#include "platform/MainFrm.h"
#include "framework/TextFit.h"
#include "framework/UPictureButton.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "oslayer/Fs.h"
#include "platform/ResourceMgr.h"
#include "screens/shell/MapPreview.h"
#include "screens/shell/ShellScreens.h"
#include "world/WorldHelpers.h"
#include "world/countries/UCountry.h"
#include "world/savedgame/ReadVersion.h"
#include "world/turn/TSimMgr.h"

const os::RuntimeClass TLoadSavePicture::kRuntimeClass =
    os::DeclareClass<TLoadSavePicture, TPicture>("TLoadSavePicture");

namespace {

constexpr int32_t kListStartMenu = 10039; // 11-13 the screen's help and the empty slot, 14-18 difficulties
constexpr int32_t kListOptions = 10051;
constexpr int32_t kEmptySlotEntry = 13;
constexpr int32_t kUnusableSlotEntry = 60;
constexpr int32_t kNewerSlotEntry = 75;      // the label of a game saved by a newer version
constexpr int32_t kFolderSlotEntry = 82;     // the label of a folder in the slot file's place
constexpr int32_t kTooOldSlotEntry = 84;     // the label of a game saved by a version too old
constexpr int32_t kNotOursSlotEntry = 85;    // the label of a file that is no saved game of ours
constexpr int32_t kNotOursEntry = 8;         // why an unusable slot cannot be loaded: not a saved game of ours,
constexpr int32_t kTooOldEntry = 9;          // ... made by a version too old,
constexpr int32_t kNewerEntry = 74;          // ... made by a newer version,
constexpr int32_t kCutShortEntry = 76;       // ... cut short,
constexpr int32_t kFolderEntry = 83;         // ... a folder, where no game can be saved either
constexpr int32_t kNoSlotChosenEntry = 23;
constexpr int32_t kBackToStartMenuEntry = 20;    // of kListStartMenu
constexpr int32_t kBackWithoutSavingEntry = 21;  // of kListSaveTexts
constexpr int32_t kBackWithoutLoadingEntry = 54; // of kListSaveTexts
constexpr int32_t kEmptyLoadSlotEntry = 55;      // of kListSaveTexts: Load's help of an empty slot
constexpr int32_t kNoAutosaveEntry = 56;         // of kListSaveTexts: Load's Autosave before any autosave
constexpr int32_t kFirstDifficultyEntry = 14;
constexpr int32_t kHighlightColor = 11112;
constexpr int32_t kNormalColor = 11116;
constexpr int32_t kInfoColor = 11114;
constexpr int16_t kInfoSize = 12;
constexpr int16_t kSmallestInfoSize = 8;
constexpr int32_t kSlotFrameGap = 3; // the chosen slot's frame lies this far around its well
constexpr int16_t kEditBackColorCode = 16;
constexpr int32_t kFirstYear = 1815;

// A slot's label in its style, the type set smaller until its title stands on the label's one line: a title of
// kSaveTitleChars letters is wider than the label in the screen's 12-point type, and its second line was cut.
void StyleSlotLabel(TStaticText& label, const TextStyleRec& style)
{
    label.SetTextStyle(style, false);
    ShrinkTextToWidth(label, kBodyTextSize);
}

std::string Entry(int32_t list, int32_t entry)
{
    std::string text;
    if (gResourceMgr) gResourceMgr->GetIndString(text, list, entry);
    return text;
}

FourCC SlotId(int32_t slot)
{
    return MakeFourCC("slt0") + FourCC(slot);
}

int16_t Role()
{
    return gSimMgr ? gSimMgr->fNetworkRole : 0;
}

bool OpenedFromStartMenu()
{
    return !gSimMgr || gSimMgr->fRunningPhase == kPhInitializeGame;
}

// The label of list 10039 of a slot that is there but cannot be loaded: the fault its help tells (a game cut
// short is a saved game that cannot be used).
int32_t UnusableLabelEntry(SlotFault fault)
{
    switch (fault) {
    case SlotFault::kNewer:
        return kNewerSlotEntry;
    case SlotFault::kTooOld:
        return kTooOldSlotEntry;
    case SlotFault::kNotOurs:
        return kNotOursSlotEntry;
    case SlotFault::kFolder:
        return kFolderSlotEntry;
    case SlotFault::kCutShort:
    case SlotFault::kNone:
        break;
    }
    return kUnusableSlotEntry;
}

// Whether the text is the label of a slot that is there but cannot be loaded.
bool IsUnusableLabel(const std::string& text)
{
    for (SlotFault fault : {SlotFault::kNone, SlotFault::kCutShort, SlotFault::kNotOurs, SlotFault::kTooOld,
                            SlotFault::kNewer, SlotFault::kFolder})
        if (text == Entry(kListStartMenu, UnusableLabelEntry(fault))) return true;
    return false;
}

// Why a slot that is there cannot be loaded, in the words of list 10039.
int32_t FaultEntry(SlotFault fault)
{
    switch (fault) {
    case SlotFault::kTooOld:
        return kTooOldEntry;
    case SlotFault::kNewer:
        return kNewerEntry;
    case SlotFault::kCutShort:
        return kCutShortEntry;
    case SlotFault::kFolder:
        return kFolderEntry;
    case SlotFault::kNotOurs:
    case SlotFault::kNone:
        break;
    }
    return kNotOursEntry;
}

} // namespace

std::string DifficultyName(int32_t difficulty)
{
    return Entry(kListStartMenu, kFirstDifficultyEntry + std::clamp(difficulty, 0, 4));
}

// The slot's title; a save that was given none (a host's save from the command line) is named by its power and
// year, as the list would otherwise show an empty bar.
std::string SlotTitle(const SlotHead& head)
{
    std::string title = head.Title();
    if (title.find_first_not_of(' ') == std::string::npos)
        title = head.CountryName() + ", " + std::to_string(head.fHeader.fYearIndex + kFirstYear);
    return title;
}

std::string SlotPreviewText(const SlotHead& head)
{
    return SlotTitle(head) + "\r" + head.CountryName() + "\r" + DifficultyName(head.fHeader.fDifficulty) + ", " +
           std::to_string(head.fHeader.fYearIndex + kFirstYear);
}

TStaticText* TLoadSavePicture::Label(int32_t slot)
{
    return slot >= 0 && slot < kNumSaveSlots ? dynamic_cast<TStaticText*>(FindSubView(SlotId(slot))) : nullptr;
}

void TLoadSavePicture::PostCreate(int32_t context)
{
    fLoadMode = gReadVersion == kLoadModeReadVersion ? 1 : 0;
    fSelectedSlot = kNoSlot;
    TPicture::PostCreate(context);
    fHighlightStyle = MakeTextStyle(0, 12, kHighlightColor);
    fNormalStyle = MakeTextStyle(0, 12, kNormalColor);
    if (auto* bar = dynamic_cast<TInfoBarText*>(FindSubView(MakeFourCC("curs")))) {
        gInfoBar = bar;
        bar->SetColors(11115, 11116);
        bar->SetJustification(1, true);
    }
    std::array<SlotFault, kNumSaveSlots> faults{};
    for (int32_t i = 0; i < kNumSaveSlots; ++i) {
        TStaticText* label = Label(i);
        const SlotHead head = ReadSlotHead(MakeSlotPath(i, nullptr));
        fSlotStates[size_t(i)] = head.fState;
        faults[size_t(i)] = head.fFault;
        if (!label) continue;
        if (head.fState == SlotState::kMissing) {
            // Load reads an empty slot as Save does; it holds nothing to load.
            label->SetTextStyle(fNormalStyle, false);
            label->SetText(Entry(kListStartMenu, kEmptySlotEntry), true);
            if (fLoadMode) label->SetEnabled(false);
            continue;
        }
        label->SetTextStyle(fNormalStyle, false);
        if (head.fState == SlotState::kUsable) {
            label->SetText(SlotTitle(head), true);
        } else {
            // A damaged file can be saved over but never loaded; a newer version's game and a folder in the
            // file's place say so at once.
            label->SetText(Entry(kListStartMenu, UnusableLabelEntry(head.fFault)), true);
            if (fLoadMode) label->SetEnabled(false);
        }
        StyleSlotLabel(*label, fNormalStyle);
    }
    TView* okay = FindSubView(MakeFourCC("okay"));
    TView* info = FindSubView(MakeFourCC("info"));
    if (fLoadMode) {
        if (ReadSlotHead(MakeSlotPath(kAutosaveSlot, nullptr)).fState == SlotState::kUsable)
            PostViewEvent(this, kEvtClickZone, FindSubView(MakeFourCC("otto")));
        if (auto* button = dynamic_cast<TPicture*>(okay)) button->SetPicture(int16_t(kLoadSaveLoadButton), false);
    } else {
        if (TView* panel = FindSubView(MakeFourCC("plat"))) panel->SetShown(true, true);
        const int16_t power = gSimMgr ? gSimMgr->GetCurrentPower() : -1;
        if (auto* preview = dynamic_cast<TMapPreviewView*>(FindSubView(MakeFourCC("map ")))) {
            preview->RenderMap(nullptr);
            preview->fSelectedPower = power;
            preview->MarkSelectedCountry();
        }
        std::string country;
        if (TCountry* c = power >= 0 && power < kNumGreatPowers ? gCountries[size_t(power)] : nullptr)
            TCountry::GetDisplayName(c, country);
        const int32_t difficulty = gSimMgr ? gSimMgr->fDifficulty : 0;
        const int32_t year = (gSimMgr ? gSimMgr->GetTurn() : 0) / 4 + kFirstYear;
        if (auto* text = dynamic_cast<TStaticText*>(info))
            text->SetText(country + "\r" + DifficultyName(difficulty) + ", " + std::to_string(year), false);
    }
    SetupTextView(info, 0, 12, kInfoColor, 0, nullptr);
    if (auto* text = dynamic_cast<TStaticText*>(info)) ShrinkTextToFit(*text, kSmallestInfoSize);
    const bool load = fLoadMode != 0;
    SetHelpString(kListStartMenu, load ? 12 : 11, this);
    // Load's Autosave: the game saved by itself, or, before any turn has saved one, no game to load. An
    // autosave that is there but cannot be loaded answers the pointer and a click with why.
    TView* autosave = FindSubView(MakeFourCC("otto"));
    const SlotHead autosaveHead = ReadSlotHead(MakeSlotPath(kAutosaveSlot, nullptr));
    const bool noAutosave = load && autosaveHead.fState != SlotState::kUsable;
    if (autosave && load) autosave->SetEnabled(!noAutosave || autosaveHead.fState == SlotState::kUnusable);
    if (load && autosaveHead.fState == SlotState::kUnusable)
        SetHelpString(kListStartMenu, FaultEntry(autosaveHead.fFault), autosave);
    else
        SetHelpString(load ? kListSaveTexts : kListStartMenu, load ? (noAutosave ? kNoAutosaveEntry : 17) : 11,
                      autosave);
    // Back returns where the screen was opened from (DoCancel): the start menu, or the game.
    if (!load)
        SetHelpString(kListSaveTexts, kBackWithoutSavingEntry, FindSubView(MakeFourCC("cncl")));
    else if (OpenedFromStartMenu())
        SetHelpString(kListStartMenu, kBackToStartMenuEntry, FindSubView(MakeFourCC("cncl")));
    else
        SetHelpString(kListSaveTexts, kBackWithoutLoadingEntry, FindSubView(MakeFourCC("cncl")));
    SetHelpString(kListStartMenu, 22, FindSubView(MakeFourCC("map ")));
    SetHelpString(load ? kListSaveTexts : kListOptions, load ? 20 : 2, okay);
    for (int32_t i = 0; i < kNumSaveSlots; ++i) {
        // A folder in a slot file's place takes no save either, as its help says on Save too.
        if ((load && fSlotStates[size_t(i)] == SlotState::kUnusable) ||
            faults[size_t(i)] == SlotFault::kFolder)
            SetHelpString(kListStartMenu, FaultEntry(faults[size_t(i)]), Label(i));
        else
            SetHelpString(kListSaveTexts,
                          load ? (fSlotStates[size_t(i)] == SlotState::kMissing ? kEmptyLoadSlotEntry : 18) : 22,
                          Label(i));
    }
}

void TLoadSavePicture::ShowSlotPreview(int32_t slot)
{
    const SlotHead head = ReadSlotHead(MakeSlotPath(slot, nullptr));
    if (head.fState != SlotState::kUsable) return;
    if (auto* preview = dynamic_cast<TMapPreviewView*>(FindSubView(MakeFourCC("map ")))) {
        preview->RenderMap(reinterpret_cast<const int8_t*>(head.fHeader.fPreview.data()));
        preview->fSelectedPower = head.fHeader.fCurrentPower;
        preview->MarkSelectedCountry();
        preview->ForceRedraw();
    }
    if (TView* panel = FindSubView(MakeFourCC("plat"))) panel->SetShown(true, true);
    SetPreviewText(SlotPreviewText(head));
}

void TLoadSavePicture::SetPreviewText(const std::string& text)
{
    auto* info = dynamic_cast<TStaticText*>(FindSubView(MakeFourCC("info")));
    if (!info) return;
    info->SetText(text, false);
    info->SetTextStyle(MakeTextStyle(0, kInfoSize, kInfoColor), false);
    ShrinkTextToFit(*info, kSmallestInfoSize);
    info->ForceRedraw();
}

void TLoadSavePicture::Draw(const Rect& rect)
{
    TPicture::Draw(rect);
    TStaticText* label = Label(fSelectedSlot);
    if (!label) return;
    Rect frame = label->GetGlobalFrame();
    frame.left -= kSlotFrameGap;
    frame.top -= kSlotFrameGap;
    frame.right += kSlotFrameGap;
    frame.bottom += kSlotFrameGap;
    SetForeColor(ColorIdToColorRef(kInfoColor));
    PenSize(2, 2);
    FrameRect(frame);
    PenSize(1, 1);
}

void TLoadSavePicture::Unhighlight(int32_t slot)
{
    if (TStaticText* label = Label(slot)) {
        StyleSlotLabel(*label, fNormalStyle);
        label->ForceRedraw();
    }
}

void TLoadSavePicture::OpenTitleEditor(TStaticText* label, int32_t slot)
{
    auto* editor = new TEditText();
    editor->Init(this, label->fLocation, label->fSize, int16_t(kSaveTitleChars));
    fSelectedSlot = int16_t(slot);
    label->SetShown(false, true);
    editor->SetText(label->fText, true);
    editor->SetTextStyle(fNormalStyle, true);
    editor->fIdentifier = MakeFourCC("slot");
    editor->ActivateInWindow(true);
    editor->BecomeTarget();
    editor->SetSelection(0, 0x7fff);
    if (gViewMgr) gViewMgr->SetBackColorCode(kEditBackColorCode);
}

int32_t TLoadSavePicture::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    const FourCC id = source ? source->fIdentifier : 0;
    if (number == kEvtStaticTextDefault && (id & 0xFFFFFF00u) == (MakeFourCC("slt0") & 0xFFFFFF00u)) {
        const int32_t slot = int32_t(id & 0xFF) - '0';
        TStaticText* label = Label(slot);
        if (label && slot != fSelectedSlot) {
            if (fLoadMode) {
                if (fSlotStates[size_t(slot)] == SlotState::kUsable) {
                    Unhighlight(fSelectedSlot);
                    StyleSlotLabel(*label, fHighlightStyle);
                    fSelectedSlot = int16_t(slot);
                    ForceRedraw(); // the chosen slot's frame moves
                    ShowSlotPreview(slot);
                }
            } else if (fSelectedSlot == kNoSlot) {
                OpenTitleEditor(label, slot);
            }
        }
    } else if (number == kEvtClickZone && id == MakeFourCC("cncl")) {
        DoCancel();
        return 1;
    } else if (number == kEvtClickZone && id == MakeFourCC("otto") && fLoadMode) {
        const SlotHead head = ReadSlotHead(MakeSlotPath(kAutosaveSlot, nullptr));
        if (head.fState == SlotState::kUsable) {
            Unhighlight(fSelectedSlot);
            fSelectedSlot = int16_t(kAutosaveSlot);
            ForceRedraw();
            ShowSlotPreview(kAutosaveSlot);
        } else if (head.fState == SlotState::kUnusable) {
            // Refused, it says why.
            if (gViewMgr) gViewMgr->ShowMessageFromList(kListStartMenu, FaultEntry(head.fFault), 1, false);
            return 1;
        }
    } else if (number == kEvtPictureDefault && id == MakeFourCC("okay")) {
        DoOkay();
        return 1;
    }
    return TPicture::DoEvent(number, source, event);
}

int32_t TLoadSavePicture::DoKeyEvent(KeyEventRec& key)
{
    if (key.fCode == 13 || key.fCode == 3) {
        if (TView* okay = FindSubView(MakeFourCC("okay"))) {
            PlayWidgetSound(kDefaultClickSound);
            PostViewEvent(this, kEvtPictureDefault, okay);
        }
        return 1;
    }
    if (key.fCode == 27) {
        if (TView* cancel = FindSubView(MakeFourCC("cncl"))) PostViewEvent(this, kEvtClickZone, cancel);
        return 1;
    }
    return TPicture::DoKeyEvent(key);
}

void TLoadSavePicture::DoOkay()
{
    if (fSelectedSlot == kNoSlot) {
        if (!fLoadMode && gViewMgr) gViewMgr->ShowMessageFromList(kListSaveTexts, kNoSlotChosenEntry, 1, false);
        return;
    }
    if (fLoadMode) {
        if (OpenedFromStartMenu() || ConfirmLeaveGame(MakeFourCC("load"))) {
            Update();
            const int32_t slot = fSelectedSlot;
            // The game is read only when its head could be; the reader refuses the rest whole.
            if (ReadSlotHead(MakeSlotPath(slot, nullptr)).fState == SlotState::kUsable) {
                PlayGameTracks();
                LoadGameFromSlot(slot, nullptr);
                return;
            }
        }
    } else {
        auto* editor = dynamic_cast<TEditText*>(FindSubView(MakeFourCC("slot")));
        std::string title = editor ? editor->GetText() : std::string();
        // The editor opens on the slot's label; left as it was over an empty or damaged slot, that is the
        // placeholder, no title: the save is named by its power and date.
        const bool placeholder = fSelectedSlot >= 0 && fSelectedSlot < kNumSaveSlots &&
                                 fSlotStates[size_t(fSelectedSlot)] != SlotState::kUsable &&
                                 (title == Entry(kListStartMenu, kEmptySlotEntry) || IsUnusableLabel(title));
        if (title.empty() || placeholder) {
            title = MakeUntitledSaveTitle();
            if (editor) editor->SetText(title, true);
        }
        SetSaveTitle(title);
        if (Role() != 0 && GetShellScreenHooks().fTrySaveNetworkGame)
            GetShellScreenHooks().fTrySaveNetworkGame(fSelectedSlot, "mult", true);
        else
            SaveGameToSlot(fSelectedSlot, Role() != 0 ? "mult" : "slot");
        TSimMgr::PostStep();
    }
    PlayGameTracks();
}

void TLoadSavePicture::DoCancel()
{
    if (OpenedFromStartMenu())
        PostShowScreen(kScreenStartMenu);
    else
        TSimMgr::PostStep();
}
