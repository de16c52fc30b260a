// The council of nations' vote screen.
#include "screens/trade/CouncilView.h"

#include <algorithm>

#include "framework/TextFit.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "screens/trade/DiplomacyPanels.h"
#include "world/countries/UCountry.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/map/UMap.h"
#include "world/text/TLanguageMgr.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"

// Plays the council's vote on the diplomacy map, or shows its result when the game is already in
// an outcome phase. PostCreate prepares the title and help, and StartVoteCount then either reveals
// all the votes at once or starts a ticker. In a running count AdvanceVoteCount uncovers provinces
// tick by tick by their vote figures; after the last one it posts the next game step or leaves the
// tally on screen. The candidates, votes and winner live in the diplomacy manager, and declining a
// win writes back to it.
const os::RuntimeClass TCouncilView::kRuntimeClass =
    os::DeclareClass<TCouncilView, TDiplomacyMapView>("TCouncilView");

namespace {

constexpr int16_t kTitleSize = 16;
constexpr int32_t kEndHelp = 6;         // list 10054: go on with the game
constexpr int32_t kOutcomeEndHelp = 13; // list 10054: the vote has ended the game

// The parameter is an array of five characters, so only an id of exactly four characters and its
// closing null will compile.
FourCC Id(const char (&id)[5])
{
    return MakeFourCC(id);
}

// Gives -1 for an unowned province as well as when there is no map, so callers need just one test.
int32_t ProvinceOwner(int32_t p)
{
    const ProvinceRec* province = gMapMgr && gMapMgr->IsAllocated() ? gMapMgr->GetProvince(p) : nullptr;
    return province ? province->fOwner : -1;
}

} // namespace

CouncilTally CountCouncilTally()
{
    CouncilTally tally{};
    if (!gDiplomacyMgr) return tally;
    const int32_t first = gDiplomacyMgr->fCandidate1, second = gDiplomacyMgr->fCandidate2;
    for (int32_t p = 0; p < kDipMapProvinces; ++p) {
        const uint8_t vote = gDiplomacyMgr->fProvinceVote[size_t(p)];
        if (vote == kAbstained) continue;
        const int32_t owner = ProvinceOwner(p);
        const TCountry* country = owner >= 0 && owner < kDipMapCountries ? gCountries[owner] : nullptr;
        // The row depends on the province's owner, not on its vote: 0 for the candidates' own
        // provinces, 1 for lesser countries in either candidate's empire, 2 for the other great
        // powers, 3 for the rest.
        int32_t row = 3;
        if (owner == first || owner == second)
            row = 0;
        else if (owner >= kDipMapGreatPowers && country &&
                 ((first >= 0 && country->IsInEmpireOf(first)) ||
                  (second >= 0 && country->IsInEmpireOf(second))))
            row = 1;
        else if (owner >= 0 && owner < kDipMapGreatPowers)
            row = 2;
        // The column is the vote: with candidates 1 and 4, a province of country 1 that votes for
        // 4 is counted in tally[1][0]. A vote that is not for the second candidate goes to the
        // first.
        ++tally[vote == second ? 1 : 0][size_t(row)];
    }
    return tally;
}

bool TCouncilView::InOutcomePhase() const
{
    const int32_t phase = DiplomacyRunningPhase();
    return phase == kPhCouncilVictory || phase == kPhCouncilDefeat;
}

void TCouncilView::PostCreate(int32_t context)
{
    TView::PostCreate(context);
    PrepareMap();
    fMode = kColouringCouncil;
    auto* title = dynamic_cast<TDropShadowText*>(FindSubView(Id("titl")));
    if (title) {
        SetDropShadowTextStyle(title, 0, kTitleSize, 11116, 11111);
        title->SetJustification(-2, false);
    }
    // The end button and the help button tell the bar what they do, before the vote and after it (when the
    // end button leads to the final score).
    SetHelpText(std::string());
    if (TView* end = FindSubView(Id("end ")))
        SetViewHelpText(DipText(10054, InOutcomePhase() ? kOutcomeEndHelp : kEndHelp), end);
    if (TView* query = FindSubView(Id("quer"))) SetViewHelpText(DipText(10032, 3), query);
    // In an outcome phase the count is over, so the verdict, the tally and the sound come at once
    // and the ordinary title below is skipped.
    if (InOutcomePhase()) {
        const int32_t winner = gDiplomacyMgr ? gDiplomacyMgr->fWinner : -1;
        std::string text;
        FormatText(text, DipText(kListDiplomacyMessages, 3), {StoredCountryName(winner)}, LanguageWordForms());
        if (title) {
            // The verdict stands whole in the title: in smaller type, on two lines if need be, where the
            // winner's name is long.
            title->SetText(text, false);
            FitTextLegibly(*title, kTitleSize);
        }
        ShowVoteTally();
        PlayWidgetSound(winner == DiplomacyLocalPower() ? kCouncilWonSound : kCouncilLostSound);
        return;
    }
    if (title) title->SetText(DipText(kListDiplomacyScreen, 94), false);
}

void TCouncilView::StartVoteCount()
{
    fHighestStep = 0;
    const std::array<int32_t, 2> candidates = {gDiplomacyMgr ? gDiplomacyMgr->fCandidate1 : -1,
                                               gDiplomacyMgr ? gDiplomacyMgr->fCandidate2 : -1};
    for (int32_t k = 0; k < 2; ++k) {
        // The pane ids end in the candidate's digit, so k = 1 gives "can1" and "coa1".
        const char name[5] = {'c', 'a', 'n', char('0' + k), 0};
        const char coat[5] = {'c', 'o', 'a', char('0' + k), 0};
        SetupTextView(FindSubView(MakeFourCC(name)), 0, 14, 11114, 1,
                      CountryName(candidates[size_t(k)]).c_str());
        // Before a vote there is no candidate: no coat of arms stands for one (the picture the screen was
        // made with is nobody's).
        if (auto* picture = dynamic_cast<TPicture*>(FindSubView(MakeFourCC(coat)))) {
            const bool candidate = candidates[size_t(k)] >= 0;
            if (candidate) picture->SetPicture(int16_t(kCoatOfArmsPicture + candidates[size_t(k)]), true);
            picture->SetShown(candidate, true);
        }
    }
    TView* end = FindSubView(Id("end "));
    if (InOutcomePhase()) {
        // The outcome is known: every province with an owner shows its vote at once.
        for (int32_t p = 0; p < kDipMapProvinces; ++p)
            if (ProvinceOwner(p) >= 0) fVoteFlags[size_t(p)] = 1;
        fTickCount = 10000;
        // The new identifier changes which command the button stands for. PostCreate looks it up
        // as "end ", so it has to run before this.
        if (end) end->fIdentifier = Id(DiplomacyRunningPhase() == kPhCouncilDefeat ? "ReSt" : "Scor");
        ForceRedraw();
        return;
    }
    fHighestStep = 0;
    // A figure of -1 means the province has no step in the count. If none has one, the highest
    // step stays 0 and the count ends on tick 2.
    if (gDiplomacyMgr)
        for (const int16_t step : gDiplomacyMgr->fProvinceVoteFigure)
            if (step != -1) fHighestStep = std::max(fHighestStep, step);
    fTickCount = 0;
    fCounting = true;
    if (gAnimator) {
        auto* ticker = new TCouncilTickerAnimation();
        ticker->Init(this, 2);
        gAnimator->AddAnimation(ticker);
    }
    if (gViewMgr) gViewMgr->SetCursor(kCouncilWaitCursor - kFirstCouncilCursor + kFirstCursorId);
    // Kept disabled until the count ends, so the screen cannot be left with the ticker still
    // running.
    if (end) end->SetEnabledRedraw(false, true);
}

void TCouncilView::AdvanceVoteCount()
{
    ++fTickCount;
    bool revealed = false;
    if (gDiplomacyMgr)
        for (int32_t p = 0; p < kDipMapProvinces; ++p) {
            const int16_t step = gDiplomacyMgr->fProvinceVoteFigure[size_t(p)];
            // Each province is redrawn on two ticks running, its own step and the next: one with
            // step 5 comes up on ticks 5 and 6. The tick sound follows the same rule.
            if (step == -1 || (step != fTickCount && step != fTickCount - 1)) continue;
            const Rect& m = fVoteMarkers[size_t(p)];
            // Grown past the marker on all sides: one spanning 10 to 20 is invalidated from 9 to
            // 22.
            const Rect grown{m.left - 1, m.top - 1, m.right + 2, m.bottom + 2};
            InvalidateRect(&grown);
            revealed = true;
        }
    // Drawn at once, focused on the window, and handed to it: the band is validated below, so no repaint
    // brings the markers there.
    SetDrawingOrigin();
    if (Focus(nullptr)) {
        DrawProvinceVotes();
        Unfocus(nullptr);
    }
    const Rect band{0, 0, fSize.h, 300};
    ValidateRect(band);
    if (revealed) {
        PlayWidgetSound(kCouncilTickSound);
        ++fSoundsPlayed;
    }
    // Two ticks past the highest step, when its second redraw is done: a highest step of 12 ends
    // on tick 14. The tick grows by one each time, so the equality holds once and the ending runs
    // once.
    if (fTickCount != fHighestStep + 2) return;

    // The count is over.
    fCounting = false;
    FreeAllAnimations(gAnimator);
    if (gViewMgr) gViewMgr->SetCursor(0);
    if (TView* end = FindSubView(Id("end "))) end->SetEnabledRedraw(true, true);
    const int32_t winner = gDiplomacyMgr ? gDiplomacyMgr->fWinner : -1;
    // Without a winner no step is posted; the tally is shown and the end button, enabled again
    // above, is left to the player.
    if (winner == -1) {
        PlayWidgetSound(kCouncilNoWinnerSound);
        ShowVoteTally();
        return;
    }
    const bool network = gSimMgr && gSimMgr->fNetworkRole != 0;
    const int32_t decade = gSimMgr ? gSimMgr->GetTurn() / kTurnsPerDecade : 0;
    // The turn gives the decade, and its entry in fDecadeVotes is read only when the index is in
    // range. Without a simulation manager the vote does not count as final.
    const bool final =
        gSimMgr && decade >= 0 && decade < kNumDecades && gSimMgr->fDecadeVotes[size_t(decade)] == 2;
    // Only a local winner, in a game that is not networked and before the final vote, gets the
    // question below; in the other cases the game moves on at once.
    if (winner != DiplomacyLocalPower() || network || final) {
        TSimMgr::PostStep();
        return;
    }
    // A person who won a game of one machine before the final vote may decline and play on.
    if (gViewMgr && gViewMgr->ShowMessageFromList(kListDiplomacyMessages, 7 + 1, 0, true)) {
        TSimMgr::PostStep();
        return;
    }
    // Declining wipes out the win: the winner is cleared and the phase set straight to the start
    // of a turn. No step is posted, so the screen stays up with the tally.
    if (gDiplomacyMgr) gDiplomacyMgr->fWinner = -1;
    if (gSimMgr) gSimMgr->fPhase = kPhStartTurn;
    PlayWidgetSound(kCouncilNoWinnerSound);
    ShowVoteTally();
}

void TCouncilView::ShowVoteTally()
{
    const CouncilTally tally = CountCouncilTally();
    for (int32_t row = 0; row < 4; ++row) {
        // Row 2 uses the panes "ttl2", "num2" and "num6": the second candidate's numbers follow
        // the first one's four, and the captions are items 90 to 93.
        const char caption[5] = {'t', 't', 'l', char('0' + row), 0};
        const char first[5] = {'n', 'u', 'm', char('0' + row), 0};
        const char second[5] = {'n', 'u', 'm', char('4' + row), 0};
        const std::string text = DipText(kListDiplomacyScreen, 90 + row);
        SetupTextView(FindSubView(MakeFourCC(caption)), 0, 12, 11114, 1, text.c_str());
        SetupTextView(FindSubView(MakeFourCC(first)), 0, 12, 11114, -1,
                      std::to_string(tally[0][size_t(row)]).c_str());
        // The cast is needed to read the pane's own justification, which is passed back so that it
        // stays as it was.
        if (auto* number = dynamic_cast<TStaticText*>(FindSubView(MakeFourCC(second))))
            SetupTextView(number, 0, 12, 11114, number->fJustification,
                          std::to_string(tally[1][size_t(row)]).c_str());
        for (const char* id : {caption, first, second})
            if (TView* view = FindSubView(PaneId(id))) view->SetShown(true, true);
    }
    // The totals are the manager's stored counts, not sums of the rows above.
    const std::array<int32_t, 2> totals = {gDiplomacyMgr ? gDiplomacyMgr->fVotes1 : 0,
                                           gDiplomacyMgr ? gDiplomacyMgr->fVotes2 : 0};
    for (int32_t k = 0; k < 2; ++k) {
        const char id[5] = {'s', 'c', 'o', char('0' + k), 0};
        if (auto* score = dynamic_cast<TDropShadowText*>(FindSubView(MakeFourCC(id)))) {
            SetDropShadowTextStyle(score, 0, 24, 11112, 11114);
            score->SetText(std::to_string(totals[size_t(k)]), false);
            score->SetShown(true, true);
            score->ForceRedraw();
        }
    }
}

bool TCouncilView::AdjustCursor(Point where, RgnHandle cursorRgn)
{
    TView::AdjustCursor(where, cursorRgn);
    // Set again on each adjustment during the count, because the plain view's handling just above
    // may have chosen another cursor.
    if (fCounting && IsCounting() && gViewMgr) gViewMgr->SetCursor(kCouncilWaitCursor - kFirstCouncilCursor + kFirstCursorId);
    return true;
}

void TCouncilView::Free()
{
    // The ticker was started with a pointer to this view, so it has to go before the view does. A
    // count that ran to its end has already freed it.
    if (fCounting) FreeAllAnimations(gAnimator);
    fCounting = false;
    TDiplomacyMapView::Free();
}
