// The battle toolbar, the start picture of a person's side and the end picture of a battle.
#include <algorithm>

#include "framework/TWindow.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "framework/ViewTemplates.h"
#include "military/UArmyPlayer.h"
#include "military/UTacViews.h"
#include "world/countries/UCountry.h"
#include "world/map/UMap.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TMilitaryUnit.h"

// The classes of these views have no static registrar as the battle units have:
// RegisterTacViewClasses registers them, so a view class added here must be added there too.
const os::RuntimeClass TTacticalToolbar::kRuntimeClass =
    os::DeclareClass<TTacticalToolbar, TCluster>("TTacticalToolbar");
const os::RuntimeClass TTacticalHolaPicture::kRuntimeClass =
    os::DeclareClass<TTacticalHolaPicture, TPicture>("TTacticalHolaPicture");
const os::RuntimeClass TTacticalAdiosPicture::kRuntimeClass =
    os::DeclareClass<TTacticalAdiosPicture, TPicture>("TTacticalAdiosPicture");

namespace {

// Both DoEvent overrides act on this event number alone; events with another number go straight to
// the base class.
constexpr int32_t kButtonEvent = 10;
constexpr int32_t kStartTemplate = 3865;
// Help entries of the battle strings (counted from 1): the coat of arms, and the cards of the current unit
// and of the unit under the pointer ([1] the unit).
constexpr int32_t kHelpCoat = 84;
// Counted from 1 like the entries given to SetHelpString. ShowUnitPicture reads its pattern with
// GetListString, which counts from 0, and takes 1 off: 85 is read as item 84.
constexpr int32_t kHelpCurrentCard = 85;
constexpr int32_t kHelpSecondCard = 86;
// The experience strips of the current and the second unit.
constexpr Rect kCurrentStrip{2, 281, 57, 291};
// Each strip is 55 pixels wide, room for five levels of 11 pixels; Draw cuts a longer strip to
// this width.
constexpr Rect kSecondStrip{2, 345, 57, 355};

// A null source, or one that is not a view, gives kNoIdentifier, so the comparisons in the DoEvent
// methods need no null test.
FourCC IdOf(TEventHandler* source)
{
    auto* view = dynamic_cast<TView*>(source);
    return view ? view->fIdentifier : kNoIdentifier;
}

// The card of a unit: its picture, and help that names it and says which unit the card shows.
void ShowUnitPicture(TView* toolbar, const char (&id)[5], const TTacticalUnit* unit, int32_t helpEntry)
{
    // The cast of a missing view is null as well, so a toolbar without this card is passed over
    // quietly.
    auto* picture = dynamic_cast<TPicture*>(toolbar->FindSubView(MakeFourCC(id)));
    if (!picture) return;
    // No unit hides the card. Its old picture and help stay in the view until the next unit
    // replaces them.
    if (!unit) {
        picture->SetShown(false, true);
        return;
    }
    std::string pattern;
    // Without a simulation manager the pattern stays empty, and the card still gets its picture.
    if (gSimMgr) gSimMgr->GetListString(kTacBattleStrings, helpEntry - 1, pattern);
    std::string help;
    FormatText(help, pattern, {TacUnitName(unit)});
    SetViewHelpText(help, picture);
    // A kind outside the tables takes the card of kind 0, so the number stays within the card
    // pictures. Each kind has two in a row, attacker then defender: kind 7 of the defender is
    // kTacUnitPicture + 2 * 7 + 1, the 15th after the first.
    const int kind = IsTacKind(unit->fKind) ? unit->fKind : 0;
    // A picture already in sight is redrawn with its new unit (showing it again would not redraw it).
    picture->SetPicture(int16_t(kTacUnitPicture + 2 * kind + (unit->fSide & 1)), picture->fShown != 0);
    picture->SetShown(true, true);
}

// The experience in points, which decides the half star. The level alone has lost the rest below
// 100, so a unit without a map unit counts as exactly level * 100 and shows whole stars.
int ExperienceOf(const TTacticalUnit* unit)
{
    const TArmyTacUnit* army = AsArmyTacUnit(unit);
    return army && army->fMapUnit ? army->fMapUnit->fExperience : unit->fExperienceLevel * 100;
}

// A country outside the table, such as the -1 of a side without one, gives an empty name instead
// of a read past gCountries.
std::string CountryName(int country)
{
    std::string name;
    if (country >= 0 && country < kNumCountries) TCountry::GetDisplayName(gCountries[country], name);
    return name;
}

} // namespace

// ---- TTacticalToolbar ----

void TTacticalToolbar::PostCreate(int32_t context)
{
    TCluster::PostCreate(context);
    // These are the texts of the fighting phase. SetMode gives "done" and "retr" other entries (46
    // and 47) during deployment, and must run after this for them to show.
    static constexpr struct {
        const char (&fId)[5];
        int32_t fEntry;
    } kHelp[] = {{"help", 32}, {"targ", 33}, {"done", 34}, {"retr", 35}, {"auto", 36}};
    for (const auto& h : kHelp)
        if (TView* view = FindSubView(MakeFourCC(h.fId))) SetHelpString(kTacBattleStrings, h.fEntry, view);
    SetViewHelpText("", this);
    if (TWindow* window = GetWindow()) SetViewHelpText("", window);
    if (TView* coat = FindSubView(MakeFourCC("coat"))) SetHelpString(kTacBattleStrings, kHelpCoat, coat);
}

// Null is allowed and hides the card: the field view passes it when the end dialog comes up and
// when it forgets its battle.
void TTacticalToolbar::SetUnit(TTacticalUnit* unit)
{
    fCurrentUnit = unit;
    ShowUnitPicture(this, "curr", unit, kHelpCurrentCard);
    // The strip is painted by the toolbar's own Draw and not by the card, so changing the picture
    // does not refresh it.
    InvalidateRect(&kCurrentStrip);
    if (fBattleView) {
        // The field view's help text is what the info bar falls back on over a hex with no text of
        // its own. It must be set before RefreshPointerHelp, which may show it at once.
        SetViewHelpText(TacUnitName(unit), fBattleView);
        fBattleView->RefreshPointerHelp();
    }
}

// The field view calls this as the pointer moves to another hex, with null for an empty one.
// Unlike SetUnit it leaves the field's help text alone, since that names the current unit.
void TTacticalToolbar::SetSecondUnit(TTacticalUnit* unit)
{
    fSecondUnit = unit;
    ShowUnitPicture(this, "tpic", unit, kHelpSecondCard);
    InvalidateRect(&kSecondStrip);
}

void TTacticalToolbar::SetMode(bool fighting)
{
    // Kept for DoEvent, which brings the "auto" button back into sight only while this is set.
    fFighting = fighting ? 1 : 0;
    if (auto* done = dynamic_cast<TPicture*>(FindSubView(MakeFourCC("done")))) {
        done->SetPicture(fighting ? kTacDoneFighting : kTacDoneDeploying, true);
        SetHelpString(kTacBattleStrings, fighting ? 34 : 46, done);
    }
    if (auto* retreat = dynamic_cast<TPicture*>(FindSubView(MakeFourCC("retr")))) {
        retreat->SetPicture(fighting ? kTacRetreatFighting : kTacRetreatDeploying, true);
        SetHelpString(kTacBattleStrings, fighting ? 35 : 47, retreat);
    }
    // The next-target and computer buttons act only while fighting: hidden during deployment, where the
    // pointer finds them, they tell nothing.
    static constexpr struct {
        const char (&fId)[5];
        int32_t fEntry;
    } kFightingButtons[] = {{"targ", 33}, {"auto", 36}};
    for (const auto& button : kFightingButtons) {
        if (TView* view = FindSubView(MakeFourCC(button.fId))) {
            // Shown and enabled change together, so going back to deployment undoes both.
            view->SetShown(fighting, true);
            view->SetEnabledRedraw(fighting, true);
            if (fighting)
                SetHelpString(kTacBattleStrings, button.fEntry, view);
            else
                SetViewHelpText("", view);
        }
    }
}

void TTacticalToolbar::Draw(const Rect& rect)
{
    // The base draws first; the strips go on top and would be covered in the other order.
    TCluster::Draw(rect);
    // The merit stars of the map screens' first sheet, 11 pixels a level and 5 for a half level.
    auto strip = [this](const TTacticalUnit* unit, const Rect& at) {
        // The sheet is lent by the field view in AttachToolbar and is not the toolbar's to dispose
        // of.
        if (!unit || !fExperienceSheet) return;
        // Level 2 with 260 points gives 2 * 11 + 5 = 27 pixels; level 6 would give 66 and is cut
        // to the strip's 55.
        const int width = std::min(TacExperienceStripWidth(unit->fExperienceLevel, ExperienceOf(unit)),
                                   int(at.right - at.left));
        if (width <= 0) return;
        const int height = at.bottom - at.top;
        // Source and destination have the same size, so the stars are cut off at the right and not
        // squeezed.
        CopyWorldToPort(fExperienceSheet, Rect{0, 0, width, height},
                        Rect{at.left, at.top, at.left + width, at.bottom}, true);
    };
    strip(fCurrentUnit, kCurrentStrip);
    strip(fSecondUnit, kSecondStrip);
}

int32_t TTacticalToolbar::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    // Handling a button does not end the event: it goes on to the base class below in every case.
    if (number == kButtonEvent) {
        const FourCC id = IdOf(source);
        if (id == MakeFourCC("help")) {
            // Help needs no battle. The other commands do, and do nothing once ForgetBattle has
            // cleared fBattle.
            if (gTacScreenHooks.fShowScreenHelp) gTacScreenHooks.fShowScreenHelp();
        } else if (fBattle && (id == MakeFourCC("auto") || id == MakeFourCC("done") || id == MakeFourCC("retr") ||
                               id == MakeFourCC("targ"))) {
            fBattle->HandleToolbarCommand(id);
            // A picture button hides on its release (a background that shows it is taken for granted), but
            // the frame has no gear of its own: it stays in sight while the battle is fought.
            if (id == MakeFourCC("auto") && fFighting)
                if (TView* gear = FindSubView(id); gear && !gear->fShown) gear->SetShown(true, true);
        }
    }
    return TCluster::DoEvent(number, source, event);
}

// ---- The start picture ----

void TTacticalHolaPicture::Setup(int attackerCountry, int defenderCountry, bool localSideAttacks, int province)
{
    // The clamp keeps the picture number within the coats: country -1 shows the coat of country 0.
    auto coat = [this](const char (&id)[5], int country) {
        if (auto* picture = dynamic_cast<TPicture*>(FindSubView(MakeFourCC(id))))
            picture->SetPicture(int16_t(kTacCoatPicture + std::clamp(country, 0, kNumCountries - 1)), false);
    };
    coat("acoa", attackerCountry);
    coat("dcoa", defenderCountry);
    if (auto* info = dynamic_cast<TDeluxeText*>(FindSubView(MakeFourCC("info")))) {
        std::string pattern;
        // Items 12 and 13 are passed as they stand, counted from 0, unlike the entries given to
        // SetHelpString.
        if (gSimMgr) gSimMgr->GetListString(kTacBattleStrings, localSideAttacks ? 12 : 13, pattern);
        std::string provinceName;
        if (gMapMgr) gMapMgr->GetProvinceName(province, provinceName);
        std::string text;
        // The second name is the opponent's: the defender when the local side attacks, else the
        // attacker.
        FormatText(text, pattern, {provinceName, CountryName(localSideAttacks ? defenderCountry : attackerCountry)});
        info->SetTextStyleRec(MakeTextStyle(0, 12, 11114), false);
        info->SetJustification(1, false);
        info->SetText(text, false);
    }
    if (TView* preview = FindSubView(MakeFourCC("pmap"))) {
        // The map is drawn by a hook that may be unset; the preview is then just redrawn as it is.
        if (gTacScreenHooks.fShowProvinceOnPreview) gTacScreenHooks.fShowProvinceOnPreview(preview, province);
        preview->ForceRedraw();
    }
}

// True means that "okay" was answered or that no picture could be made; any other answer gives
// false.
bool PoseBattleStartPicture(TArmyPlayer& side)
{
    TView* made = gViewFactory ? gViewFactory->MakeView(kStartTemplate, 0) : nullptr;
    auto* window = dynamic_cast<TWindow*>(made);
    if (!window) {
        // A view that is not a window cannot be posed and has no other owner here, so it is freed
        // before leaving.
        if (made) made->Free();
        return true; // no picture to pose: the computer plays the side
    }
    const TTacticalBattle* battle = side.fBattle;
    // Without a battle, or with a side missing, the side's own country stands in, so Setup still
    // gets a country for both coats.
    const int attacker = battle && battle->fSides[0] ? battle->fSides[0]->fCountry : side.fCountry;
    const int defender = battle && battle->fSides[1] ? battle->fSides[1]->fCountry : side.fCountry;
    if (auto* picture = dynamic_cast<TTacticalHolaPicture*>(window->FindSubView(MakeFourCC("DLOG"))))
        picture->Setup(attacker, defender, side.fAttacker != 0, battle ? battle->fProvince : -1);
    window->SetModal(true);
    window->SetDefaultAndCancel(MakeFourCC("okay"), MakeFourCC("cncl"));
    window->Open();
    // The call also frees the window, so neither it nor its subviews may be used afterwards.
    return PoseThenCloseAndFree(window) == MakeFourCC("okay");
}

// ---- The end picture ----

void TTacticalAdiosPicture::PostCreate(int32_t context)
{
    TPicture::PostCreate(context);
    // The two text classes take their style through different calls, hence the two casts. A
    // missing view or one of another class is skipped.
    auto style = [this](const char (&id)[5], int16_t face, int16_t size) {
        TView* view = FindSubView(MakeFourCC(id));
        if (auto* deluxe = dynamic_cast<TDeluxeText*>(view)) {
            deluxe->SetTextStyleRec(MakeTextStyle(face, size, 11115), false);
            deluxe->SetJustification(1, false);
        } else if (auto* text = dynamic_cast<TStaticText*>(view)) {
            text->SetTextStyle(MakeTextStyle(face, size, 11115), false);
            text->SetJustification(1, false);
        }
    };
    // ShowEndDialog styles views with these same identifiers again when it fills them, but does
    // not touch their justification.
    style("titl", 0, 14);
    style("loca", 2, 12);
    style("info", 0, 10);
    if (TWindow* window = GetWindow(); window && gViewMgr) {
        Point at{};
        gViewMgr->GetDialogPosition(window, at);
        window->SetLocation(at, false);
    }
}

int32_t TTacticalAdiosPicture::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    // The answer passed to Dismiss is what the pose of the window hands back. The event ends here,
    // while all others go on to the base class.
    if (number == kButtonEvent && IdOf(source) == MakeFourCC("okay")) {
        if (TWindow* window = GetWindow()) window->Dismiss(MakeFourCC("okay"), true);
        return 0;
    }
    return TPicture::DoEvent(number, source, event);
}
