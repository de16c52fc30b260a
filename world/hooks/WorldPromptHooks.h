// What the game state asks of the screens while a turn runs: message boxes, the diplomacy offer
// panel and questions, trade offers put to a player, the newspaper and the help manager's hook.
// The view manager installs its own prompts once the screens exist; until then (and in the headless
// game) the defaults below answer as an absent player would: every question is answered "no",
// every offer refused, and nothing is shown.
#pragma once

#include <cstdint>
#include <string>

// The kinds of the diplomacy offer panel's questions: a nation of interest attacked (at war with the attacker
// already: + 1), and an ally's war to join (on its second side: + 1).
constexpr int kOfferNationAttacked = 10;
constexpr int kOfferNationAttackedAtWar = 11;
constexpr int kOfferJoinWar = 20;
// The offer code of the offers panel's note to a network player who has answered the proposals put to the own
// power: the others are still answering theirs.
constexpr int kOfferWaitingForOthers = 666;

class TWorldPromptHooks {
public:
    virtual ~TWorldPromptHooks() = default;

    // A message box with the picture of the given index; no Cancel button.
    virtual void ShowMessageBox(const std::string& text, int pictureIndex);
    // A message of a kind (5: a diplomatic warning) with a title and a text.
    virtual void ShowMessageOfKind(int kind, const std::string& title, const std::string& text) {}
    // The diplomacy offer panel for the power: kind 10/11 (a nation attacked), 20/21 (join a war), with
    // the two countries it concerns. Answer 1 yes, 0 no, 2 the answer comes later (another machine).
    virtual uint8_t ShowDiplomacyOffer(int power, int kind, int a, int b) { return 0; }
    // An incoming diplomatic offer of the country put to the power's player; true when accepted.
    virtual bool ShowDiplomacyFor(int power, int country, int code) { return false; }
    // A commodity offer put before the power's player on the offer desk; false when nobody can be
    // asked (the offer is then recorded as one the power did not want to be asked about).
    virtual bool PutTradeOffer(int power, int seller, int quantity, int price, int commodity)
    {
        return false;
    }
    // The newspaper screen for the power.
    virtual void ShowNewspaperFor(int power) {}
    // An event notice of the power (picture 9480 + kind) with its argument.
    virtual void ShowEventNotice(int power, int kind, int argument) {}
    // A sound effect by its number.
    virtual void PlaySound(int sound) {}
    // The ending of the power's game (the movie screen).
    virtual void ShowGameOver(int power) {}
    // The power's game is lost (conquered or ruined), while it still stands: the person is told why and its
    // score is kept as it stands; what follows is the caller's.
    virtual void TellGameLost(int power) {}
    // The help manager's country-action hook: a trade policy, action or grant of a person's power.
    virtual void NoteCountryAction(int code, int country, bool accepted) {}
    // Whether a person answers the offers and questions even while turns are run off headless (a scripted
    // player); the absent person of a run-off answers none.
    virtual bool AnswersWhileRunningOff() const { return false; }
};

// The prompts in force: the installed ones, or the headless defaults.
TWorldPromptHooks& WorldPromptHooks();
// Whether nobody answers a person's offers and questions now: turns are run off with the person absent.
bool PersonAbsent();
// Installs the screens' prompts (not owned); null puts the headless defaults back.
void InstallWorldPromptHooks(TWorldPromptHooks* prompts);
