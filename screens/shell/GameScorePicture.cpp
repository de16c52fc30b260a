// The final score screen.
#include "screens/shell/GameScorePicture.h"

#include "framework/ScreenNumbers.h"
#include "platform/MainFrm.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "screens/shell/HighScoresPicture.h"
#include "screens/shell/LoadSavePicture.h"
#include "screens/shell/ShellScreens.h"
#include "world/WorldHelpers.h"
#include "world/countries/UGreatPower.h"
#include "world/text/TLanguageMgr.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"

#include <array>
#include <optional>

const os::RuntimeClass TGameScorePicture::kRuntimeClass =
    os::DeclareClass<TGameScorePicture, TNoHilitePicture>("TGameScorePicture");

namespace {

constexpr int32_t kListScore = 10081; // item 1 the headline, 2 the sub-headline, 3-14 the rows' labels
constexpr int32_t kMultiplierRow = 10;
constexpr int32_t kTotalRow = 9;
constexpr int32_t kFinalRow = 11;
// Black ink, its shadow black too (a heavier stroke): the screen's paper is pale, and a light shadow would
// blur the letters.
constexpr COLORREF kScoreInk = os::MakeRGB(0, 0, 0);
constexpr int32_t kScoreColor = 0; // the style's colour id: black
constexpr int16_t kRowSize = 12;
constexpr int16_t kFinalRowSize = 16;

std::string Item(int32_t list, int32_t item)
{
    std::string text;
    if (gSimMgr) gSimMgr->GetListString(list, item - 1, text);
    return text;
}

// The text over its shadow: the style's colour is the shadow's, the second colour the text's.
void SetRowText(TDropShadowText* text, int16_t size, int16_t font, const std::string& words)
{
    if (!text) return;
    text->SetTextStyle(MakeTextStyleEx(0, size, kScoreColor, font), false);
    text->SetTextColor(kScoreInk, false);
    if (text->fColors) text->fColors->fText = kScoreInk; // the template's own colours would draw it white
    text->fSecondColor = kScoreInk;
    text->SetText(words, true);
}

// Some labels have room for two lines and their numbers stand lower, between the lines: a label that takes
// one line is moved onto its number's line, so that each figure reads beside its label.
void LevelLabelWithNumber(TDropShadowText* label, TDropShadowText* number)
{
    if (!label || !number || label->GetTextHeight() > number->fSize.v) return;
    const Rect frame = label->GetFrame();
    const Rect level = number->GetFrame();
    label->SetFrame(Rect{frame.left, level.top, frame.right, level.bottom}, true);
}

// A power's final score: the nine figures, their total, the multiplier and the score, under its name.
struct FinalScore {
    int16_t fPower = -1;
    std::string fName; // the stored name
    std::array<int32_t, kNumScoreParts> fParts{};
    int32_t fSum = 0;
    int32_t fMultiplier = 0;
    int32_t fScore = 0;
};

FinalScore sLostGameScore;

std::optional<FinalScore> ScoreNow(TGreatPower* power, bool lost = false)
{
    if (!power) return std::nullopt;
    if (lost)
        power->ComputeLostGameScore();
    else
        power->ComputeScore();
    FinalScore score;
    score.fPower = int16_t(power->fID);
    TCountry::GetStoredName(power, score.fName);
    score.fParts = power->fScoreParts;
    score.fSum = power->fScoreSum;
    score.fMultiplier = power->fScoreMultiplier;
    score.fScore = power->fScore;
    return score;
}

// The score the screen shows: a power in play's as it stands now; a lost game's as it stood when it was
// lost, without the speed of victory.
std::optional<FinalScore> ScoreToShow(int16_t local)
{
    if (local < 0 || local >= kNumGreatPowers) return std::nullopt;
    TGreatPower* power = gGreatPowers[size_t(local)];
    const bool inPlay = power && gSimMgr && gSimMgr->IsCountryActive(local);
    // A power ruined by the money lenders is still in play when its score shows.
    const bool ruined = gSimMgr && gSimMgr->fRunningPhase == kPhMoneyLenders;
    if ((!inPlay || ruined) && sLostGameScore.fPower == local) return sLostGameScore;
    return ScoreNow(power);
}

} // namespace

void KeepLostGameScore(int power)
{
    const std::optional<FinalScore> score =
        power >= 0 && power < kNumGreatPowers ? ScoreNow(gGreatPowers[size_t(power)], true) : std::nullopt;
    sLostGameScore = score.value_or(FinalScore{});
}

std::string MultiplierText(int32_t tenths)
{
    if (tenths % 10 == 0) return "x" + std::to_string(tenths / 10);
    std::string decimal;
    FormatDecimal(float(tenths) * 0.1f, decimal);
    return "x" + decimal;
}

void TGameScorePicture::PostCreate(int32_t context)
{
    TNoHilitePicture::PostCreate(context);
    PlayShellTracks({kScoresTrack});
    const std::optional<FinalScore> score = ScoreToShow(gSimMgr ? gSimMgr->GetCurrentPower() : int16_t(-1));
    // The style's font follows its size, as MakeTextStyle chooses it.
    const int16_t rowFont = MakeTextStyle(0, kRowSize, kScoreColor).fFamily;
    for (int32_t i = 0; i < kScoreRows; ++i) {
        const int16_t size = i == kFinalRow ? kFinalRowSize : kRowSize;
        const FourCC letter = FourCC('a' + i);
        std::string label = Item(kListScore, i + 3);
        if (i == kMultiplierRow) {
            std::string formatted;
            FormatText(formatted, label, {DifficultyName(gSimMgr ? gSimMgr->fDifficulty : 0)});
            label = formatted;
        }
        std::string number;
        if (score) {
            if (i < kTotalRow)
                number = std::to_string(score->fParts[size_t(i)]);
            else if (i == kTotalRow)
                number = std::to_string(score->fSum);
            else if (i == kMultiplierRow)
                number = MultiplierText(score->fMultiplier);
            else
                number = std::to_string(score->fScore);
        }
        auto* labelText =
            dynamic_cast<TDropShadowText*>(FindSubView((MakeFourCC("scr ") & 0xFFFFFF00u) | letter));
        auto* numberText =
            dynamic_cast<TDropShadowText*>(FindSubView((MakeFourCC("num ") & 0xFFFFFF00u) | letter));
        SetRowText(labelText, size, rowFont, label);
        SetRowText(numberText, size, rowFont, number);
        LevelLabelWithNumber(labelText, numberText);
    }
    // The stored name: the headline puts it in the form its place needs.
    std::string headline;
    FormatText(headline, Item(kListScore, 1), {score ? score->fName : std::string()}, LanguageWordForms());
    SetRowText(dynamic_cast<TDropShadowText*>(FindSubView(MakeFourCC("vict"))), 24, 1, headline);
    SetRowText(dynamic_cast<TDropShadowText*>(FindSubView(MakeFourCC("ptfr"))), kRowSize, rowFont,
               Item(kListScore, 2));
}

int32_t TGameScorePicture::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    const int32_t result = TNoHilitePicture::DoEvent(number, source, event);
    if (number == kEvtPictureDefault && source && source->fIdentifier == MakeFourCC("done")) {
        if (GetViewMgrGameHooks().fStartGame) GetViewMgrGameHooks().fStartGame(kScreenHighScores);
        PostShowScreen(kScreenHighScores);
    }
    return result;
}
