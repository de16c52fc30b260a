// The preferences screen.
#include "screens/shell/PreferencesPicture.h"

#include "framework/ScreenNumbers.h"
#include "platform/MainFrm.h"
#include "framework/TWindow.h"
#include "framework/UPictureButton.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "platform/ResourceMgr.h"
#include "platform/WAssetMgr.h"
#include "screens/shell/MapPreview.h"
#include "screens/shell/ShellScreens.h"
#include "screens/shell/TwoPicSlider.h"
#include "world/turn/TSimMgr.h"

// Fills the preference controls from the option words in gSimMgr and from the AutoRes setting, and
// writes them back when the player leaves. PostCreate does the filling. While the screen is up,
// DoEvent changes a clicked box's label and stores nothing. OK and Escape arrive as the same event
// and end in Accept, which copies boxes and sliders into the option words, syncs them, asks for
// the next screen and then applies the display choice. Boxes, labels and sliders are looked up by
// id, and one the template lacks is passed over.
const os::RuntimeClass TGamePreferencesPicture::kRuntimeClass =
    os::DeclareClass<TGamePreferencesPicture, TPicture>("TGamePreferencesPicture");

namespace {

constexpr int32_t kListOptions = 10051;
constexpr int32_t kListToolbar = 10032;
constexpr int32_t kListStartup = 10083;
// The labels' red, the rules' code 56 (#cc0302): its letters stand 3.7:1 to 4.0:1 on the labels' parchment.
constexpr int32_t kLabelColor = 56;
constexpr int32_t kNoDisplayModeEntry = 7;
constexpr int32_t kDisplayHelpEntry = 43; // list 10051: the help of the display choice
constexpr int16_t kMusicFilled = 4151;
constexpr int16_t kMusicEmpty = 4150;
constexpr int16_t kSoundFilled = 4153;
constexpr int16_t kSoundEmpty = 4152;

// The last letter of the id counts up with k, so k = 2 gives 'optc'. DoEvent reverses this to get
// k back from a clicked box.
FourCC OptionId(int32_t k)
{
    return MakeFourCC("opta") + FourCC(k);
}

FourCC LabelId(int32_t k)
{
    return MakeFourCC("txta") + FourCC(k);
}

// Answers 0 while there is no gSimMgr, so the boxes then show off and the sliders start at zero.
// The word has to be a valid index of fOptions.
int32_t OptionWord(int32_t word)
{
    return gSimMgr ? gSimMgr->fOptions[size_t(word)] : 0;
}

// Both callers set the style and the text first, so the label is centred with its final text.
void CentreLabel(TDeluxeText* label, bool redraw)
{
    label->SetJustification(1, false);
    label->CentreVertically(redraw);
}

} // namespace

// The captions stand in list 10051 in pairs, the text for on and then the text for off, starting
// at entry 17. For k = 2 that is entry 21 when on and 22 when off. Without gResourceMgr the label
// is emptied.
void TGamePreferencesPicture::LabelOption(int32_t k, bool on, bool redraw)
{
    auto* label = dynamic_cast<TDeluxeText*>(FindSubView(LabelId(k)));
    if (!label) return;
    label->SetTextStyleRec(MakeTextStyle(0, 12, kLabelColor), false);
    std::string text;
    if (gResourceMgr) gResourceMgr->GetIndString(text, kListOptions, 17 + 2 * k + (on ? 0 : 1));
    label->SetText(text, redraw);
    CentreLabel(label, redraw);
}

void TGamePreferencesPicture::PostCreate(int32_t context)
{
    TPicture::PostCreate(context);
    if (auto* bar = dynamic_cast<TInfoBarText*>(FindSubView(MakeFourCC("curs")))) {
        gInfoBar = bar;
        bar->SetColors(11116, 11111);
    }
    SetViewHelpText("", this);
    SetHelpString(kListOptions, 37, FindSubView(MakeFourCC("okay")));
    SetHelpString(kListToolbar, 3, FindSubView(MakeFourCC("quer")));
    const bool network = gSimMgr && gSimMgr->fNetworkRole != 0;
    for (int32_t k = 0; k < int32_t(kPrefOptionWords.size()); ++k) {
        const int32_t word = kPrefOptionWords[size_t(k)];
        auto* box = dynamic_cast<TCzechBox*>(FindSubView(OptionId(k)));
        TView* label = FindSubView(LabelId(k));
        // Template 4150 has no boxes for k = 0 and 1, whose words 3 and 2 are the volumes the
        // sliders set. Such a label gets the text for on, and LabelOption returns at once if the
        // label is missing too.
        if (!box) {
            if (label) label->SetShown(true, false);
            LabelOption(k, true, false);
            continue;
        }
        // The battle option belongs to the host of a network game.
        const bool enabled = !(word == 0 && network);
        if (label) label->SetShown(enabled, false);
        box->SetShown(enabled, false);
        box->SetEnabled(enabled);
        // The entries run from 38 for k = 0 to 42 for k = 4, just below the display choice's 43.
        SetHelpString(kListOptions, 38 + k, box);
        if (!enabled) continue;
        // Just the low byte of the word decides: 1 shows as checked, while 256 would show as off.
        box->fChecked = uint8_t(OptionWord(word) & 0xFF) != 0 ? 1 : 0;
        box->UpdatePicture(false);
        LabelOption(k, box->fChecked != 0, false);
    }
    if (auto* music = dynamic_cast<TTwoPicSlider*>(FindSubView(MakeFourCC("musi")))) {
        music->Setup(kMusicFilled, kMusicEmpty, SliderKind::kMusic, OptionWord(kMusicOptionWord));
        SetHelpString(kListOptions, 39, music);
    }
    if (auto* sound = dynamic_cast<TTwoPicSlider*>(FindSubView(MakeFourCC("soun")))) {
        sound->Setup(kSoundFilled, kSoundEmpty, SliderKind::kSound, OptionWord(kSoundOptionWord));
        SetHelpString(kListOptions, 38, sound);
    }
    if (auto* explanation = dynamic_cast<TDeluxeText*>(FindSubView(MakeFourCC("tpca")))) {
        explanation->SetShown(true, false);
        explanation->SetTextStyleRec(MakeTextStyle(0, 12, kLabelColor), false);
        explanation->SetTextFromList(kListStartup, 24);
        CentreLabel(explanation, false);
    }
    // The labels say what the control they name does; the display choice and its question say what it
    // chooses.
    for (int32_t k = 0; k < int32_t(kPrefOptionWords.size()); ++k)
        if (TView* label = FindSubView(LabelId(k)); label && label->fShown) SetHelpString(kListOptions, 38 + k, label);
    for (const FourCC id : {MakeFourCC("opca"), MakeFourCC("tpca")})
        if (TView* view = FindSubView(id)) SetHelpString(kListOptions, kDisplayHelpEntry, view);
    for (const auto& [id, entry] : {std::pair{MakeFourCC("yess"), 22}, std::pair{MakeFourCC("nooo"), 23}})
        if (auto* item = dynamic_cast<TDropShadowText*>(FindSubView(id))) {
            std::string text;
            if (gResourceMgr) gResourceMgr->GetIndString(text, kListStartup, entry);
            item->SetText(text, false);
            SetDropShadowTextStyle(item, 0, 12, 11116, 11114);
        }
    if (auto* choice = dynamic_cast<TRadioTextCluster*>(FindSubView(MakeFourCC("opca")))) {
        choice->fFrameColor = 11116;
        choice->fMargin = 2;
        choice->SetBarsForLightText();
        choice->SetShown(true, false);
        choice->SetEnabled(true);
        // Starts at 1 so that the yes line is selected when there is no gAssetMgr. Any value but 0
        // selects it.
        int32_t autoRes = 1;
        if (gAssetMgr) gAssetMgr->GetSettingIntAt(autoRes, "AutoRes", 1);
        choice->SelectItem(MakeFourCC(autoRes != 0 ? "yess" : "nooo"), false);
    }
}

void TGamePreferencesPicture::Accept()
{
    // fLeaving is not set back to false, so one screen object stores its controls and asks for the
    // next step a single time.
    if (fLeaving) return;
    fLeaving = true;
    if (gSimMgr) {
        for (int32_t k = 0; k < int32_t(kPrefOptionWords.size()); ++k)
            if (auto* box = dynamic_cast<TCzechBox*>(FindSubView(OptionId(k))))
                gSimMgr->fOptions[size_t(kPrefOptionWords[size_t(k)])] = int16_t(int8_t(box->fChecked));
        if (auto* music = dynamic_cast<TTwoPicSlider*>(FindSubView(MakeFourCC("musi"))))
            gSimMgr->fOptions[kMusicOptionWord] = int16_t(music->Value());
        if (auto* sound = dynamic_cast<TTwoPicSlider*>(FindSubView(MakeFourCC("soun"))))
            gSimMgr->fOptions[kSoundOptionWord] = int16_t(sound->Value());
        // Has to follow the loop and both sliders, so that one sync covers all the words set
        // above.
        gSimMgr->SyncOptions(true);
    }
    // Without gSimMgr the phase counts as kPhInitializeGame, which leads to the start menu. In a
    // phase other than the two tested below, the turn is stepped on instead.
    const int32_t phase = gSimMgr ? int32_t(gSimMgr->fRunningPhase) : int32_t(kPhInitializeGame);
    if (phase == kPhInitializeGame || phase == kPhCitySiteSelection)
        PostShowScreen(kScreenStartMenu);
    else
        TSimMgr::PostStep();
    // This view is read after the next screen has been asked for, so that request must not free
    // the screen before Accept returns. A missing cluster counts as no.
    auto* choice = dynamic_cast<TRadioTextCluster*>(FindSubView(MakeFourCC("opca")));
    const bool autoRes = choice && choice->GetItemSelection() == MakeFourCC("yess");
    // The display choice goes to the hook alone; nothing here writes the AutoRes setting. When the
    // hook answers false, entry 7 of list 10083 is shown.
    const ShellScreenHooks& hooks = GetShellScreenHooks();
    if (hooks.fSetAutoRes && !hooks.fSetAutoRes(autoRes) && gViewMgr)
        gViewMgr->ShowMessageFromList(kListStartup, kNoDisplayModeEntry, 2, false);
}

int32_t TGamePreferencesPicture::DoKeyEvent(KeyEventRec& key)
{
    // Escape (27) posts the event that DoEvent takes for a press of OK, so both keep the settings
    // by one path. If the 'okay' view is missing, the key is still used up and nothing happens.
    if (key.fCode == 27) {
        if (TView* okay = FindSubView(MakeFourCC("okay"))) {
            PlayWidgetSound(kDefaultClickSound);
            PostViewEvent(this, kEvtPictureDefault, okay);
        }
        return 1;
    }
    return TPicture::DoKeyEvent(key);
}

int32_t TGamePreferencesPicture::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    // An event without a source gets id 0, which matches no control below.
    const FourCC id = source ? source->fIdentifier : 0;
    if (number == kEvtPictureDefault && id == MakeFourCC("okay")) {
        Accept();
        return 1;
    }
    // Comparing without the last letter lets every 'opt' id through but not the display cluster's
    // 'opca', whose third letter differs.
    if (number == kEvtCheckBox && (id & 0xFFFFFF00u) == (MakeFourCC("opta") & 0xFFFFFF00u)) {
        // 'optc' gives 2. A last letter below 'a' gives a negative k, which the range test on the
        // next line refuses.
        const int32_t k = int32_t(id & 0xFF) - 'a';
        if (auto* box = dynamic_cast<TCzechBox*>(source); box && k >= 0 && k < int32_t(kPrefOptionWords.size()))
            LabelOption(k, box->fChecked != 0, true);
    }
    return TPicture::DoEvent(number, source, event);
}
