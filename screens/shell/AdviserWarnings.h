// The advisers' hints and warnings: notices at the start of a turn (wars declared on us, minor nations won
// over by rivals, threatened sea zones and ports, an industry notice, a technology hint), the hint comparing
// us with the leading rival on the industry screen, the warnings when the player ends a turn, and one-time
// tips about idle civilians. Each is an adviser's modal message box; the rules are tables below.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

constexpr int32_t kListAdviserTexts = 10067; // title n and text n + 1, counted from 0
constexpr int32_t kOptionHints = 8;          // the option word that turns the advisers' hints on
constexpr int32_t kOptionBriefings = 10;     // the option word that turns the screen briefings on

// Message kinds (the heading of the adviser's box) and the advisers (picture and name).
constexpr int32_t kKindWarning = 3;
constexpr int32_t kKindAdvice = 5;
constexpr int32_t kForeignAdviser = 0;
constexpr int32_t kMilitaryAdviser = 1;
constexpr int32_t kDomesticAdviser = 2;

// One adviser message: the title and text are entries of list 10067 (text formatted with the names given,
// and followed by a list text when there is one).
struct AdviserMessage {
    int32_t fKind = kKindAdvice;
    int32_t fTitle = 0;
    int32_t fText = 0;
    int32_t fAdviser = kDomesticAdviser;
    std::array<std::string, 2> fNames{}; // stored names: the texts take the grammar form each place needs
    std::string fAppended;
    std::array<std::string, 2> fFigures{}; // the texts' [3] and [4]
};
// The message's text: list 10067's text with the names in their forms and the figures, then the appended
// list.
std::string AdviserMessageText(const AdviserMessage& m);
// Where the messages go: the view manager's adviser box (empty: there). Tests see them here.
using AdviserMessageSink = std::function<void(const AdviserMessage&)>;
void SetAdviserMessageSink(AdviserMessageSink sink);

// At every screen change: the newspaper's notices and technology hint, the industry screen's rival hint.
void ShowTurnStartHints();
// The notices of the turn start; the count of those that count toward the technology hint's limit.
int16_t ShowTurnStartNotices();
void ShowTechnologyHint();
bool ShowRivalHint();
// Shows the warnings that hold for the power at the controls, once a turn (not in turn 1, not with hints off);
// true when any was shown, and the turn then does not end at that request. While turns are run off only a
// threat to the capital is told, whatever the hints say, and it ends the run when it is new: none was told
// since the capital was last out of danger, it has grown by a quarter since told, or another power brings
// a part of it. The warning names the enemies and the strengths.
bool ShowTurnWarnings();
// Turns run off, at a turn's newspaper: a war declared on the power at the controls ends the run, and the
// notices of the turn's start are shown (the wars' whatever the hints say). True when the run ended.
bool NewsEndsRunOff();
// The turns of the last rival hint and the last warnings (0 at program start); tests put them back.
void ResetTurnWarnings();
// When the power has been conquered, the Minister of War tells its person why the game is over for them:
// the capital has fallen to the conqueror and the country is conquered. Shown with the hints off too.
void ShowConquestMessage(int power);

// The civilian tips: the case a unit kind and sound fall into, -1 none (the counter of tipCounts), and the
// count at which that case shows its tip.
struct CivilianTipRule {
    int32_t fCounter = -1;
    int32_t fShowAt = 0;
    int32_t fTitle = 0;
};
CivilianTipRule CivilianTipFor(int32_t unitKind, int32_t sound);
