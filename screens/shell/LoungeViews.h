// The network game's own screens: the lounge (template 1508), where the players gather before the game and
// where every machine waits while a phase is synchronised; the join dialog (1507), which lists the sessions
// found; and the message window (1511), in which a player writes a text to the great powers ticked. They
// read the multiplayer manager's seven slots and act through it, both reached through LoungeHooks, which
// the application installs (the manager lives above the screens).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/UPictureView.h"
#include "net/CDirectPlay.h"
#include "net/SlotWords.h"

class TRadioTextCluster;


constexpr int64_t kSlotPlayerGone = -2; // the player id of a slot whose player's machine is gone

// The screens' string lists.
constexpr int32_t kListNetworkNotes = 10050;
constexpr int32_t kListSessionNotices = 10073;

// What the network screens ask of the multiplayer manager. Each may be left empty: the screen then acts as
// though the manager had nothing (no player, no status) and did nothing.
struct LoungeHooks {
    std::function<int64_t(int slot)> fPlayerId;         // 0 nobody, -2 gone
    std::function<uint32_t(int slot)> fGetSlotStatus;   // -1 the local slot
    std::function<std::string(int slot)> fSlotName;     // as stored
    std::function<int64_t()> fLocalPlayerId;            // this machine's player id, 0 none
    std::function<bool()> fSaveFlag;                    // the manager's save flag
    std::function<bool()> fRunning;                     // the network game is running on this machine
    std::function<bool()> fAwaitingStart;               // the host's restored game waits for its Start
    std::function<bool()> fIsHost;                      // this machine hosts the session
    std::function<std::string()> fGameName;
    std::function<void(TView* lounge, bool on)> fSetSubordinate;
    std::function<void()> fOpenLounge;
    std::function<void()> fBeginGathering;
    std::function<void()> fReturnToSetup;
    std::function<void()> fStartFromLounge;
    std::function<void(int slot)> fUpdateSlotNames;     // -1 all seven
    std::function<uint32_t(int power)> fMakeComputerPlayer;
    std::function<void()> fAnnounceGame;                // the host's slot record request and game information
    std::function<void(int slot)> fClaimSlot;           // ask the host for a slot
    std::function<void(uint32_t kind, int32_t value)> fSendGameControl; // to all
    std::function<void(const std::string& text, uint8_t recipients, int senderSlot)> fSendText;
    std::function<bool()> fWorldMade;                   // the map manager exists
    std::function<bool(int power)> fRemoteHuman;        // played by a person on another machine
    std::function<void()> fPostStep;                    // the phase machine runs its next step
    std::function<void()> fPostNewGame;                 // the game is abandoned for the start menu
    // The multiplayer set-up screen's operations.
    std::function<void()> fBeginSetup;
    std::function<void()> fEndSession;
    std::function<bool()> fCancelHostSetup;
    std::function<bool(TView* picture)> fOpenHostSetup;
    std::function<bool(int32_t index, int32_t value)> fPickProtocol;
    std::function<void(const std::string& name)> fSetGameName;
    std::function<bool(uint32_t kind)> fHostGame; // keeps the hosted-game kind, then hosts
    std::function<bool(int32_t index)> fJoinGame;
    // The random-map set-up of a network game: the player's name the manager keeps (the set-up's country name),
    // and, on accept, the typed name and the chosen power handed to it (the name is the one the player's seat
    // claims then carry).
    std::function<std::string()> fKeptPlayerName;
    std::function<void(const std::string& name, int power)> fTakeSetupChoice;
};
LoungeHooks& GetLoungeHooks();

// The slot of this machine's player: the slot holding the local player id; -1 when none does.
int FindOwnSlot();

// A slot's light: 0 busy, 1 ready, 2 free, 3 gone, 4 out of play.
int SlotStateIndex(int64_t playerId, uint32_t status);
int16_t SlotLightPicture(int stateIndex);

class TLoungeDialog : public TNoHilitePicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    // The slot whose name is styled as the local player's (its colours swapped, dark): -1 none.
    int fLocalNameSlot = -1;
    // The start button was pressed or hidden for the game's start: it is not shown again.
    bool fStartGone = false;
    // The game's name and the world's preview are shown (a joining machine shows them once the host's game
    // information has made its world, which comes after its lounge opened).
    bool fGameInfoShown = false;
    // Before the game, the slot the local player holds as the preview marks it and the coat of arms shows it:
    // -1 none, -2 not shown yet.
    int fMarkedSlot = -2;

    void Free() override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    bool DoIdle(int32_t phase) override;
    // Before the game: the preview marks the local player's great power and the coat of arms beside the door shows
    // it (hidden while the player holds none); nothing changes while the slot stays the one shown.
    void MarkLocalSlot(int slot);
    void DoPostCreate(int32_t context) override;
    // The picture, then the paper label under the local player's name.
    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TLoungeDialog(*this); }

    virtual void ClickSlot(int slot);
    virtual void ShowGameInfo();
    // The paper label under slot's name: its frame a little larger; empty when the slot has no name pane.
    Rect NameLabel(int slot);
    // On the host before the game: the start button shown and enabled while at least two seats are taken, one
    // of them the host's (`localHeld`).
    void ShowStartWhenItMay(bool localHeld);

private:
    void SetMessageLine(int32_t entry);
    // The message line's entry while the lounge waits: on the host, while the start button is offered (the
    // line lies on it), the button's words; else the note that the lounge waits for players.
    int32_t WaitingLine();
    void SetLocalNameSlot(int slot);
};

class TJoinSelectorDialog : public TNoHilitePicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    static constexpr int16_t kNameChars = 12;

    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    void DoPostCreate(int32_t context) override;
    TObject* Clone() const override { return new TJoinSelectorDialog(*this); }

    // A session of the search: its item's id and value are its index in the session list.
    virtual void AddGame(const std::string& name, int32_t entry);
    // The selected session's index, -1 none.
    virtual int32_t GetSelectedEntry();
    // The name the player confirmed (the name field, at most 12 characters).
    std::string GetPlayerName();

private:
    TRadioTextCluster* Games();
};

class TMultiMessagePicture : public TPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new TMultiMessagePicture(*this); }

    // The boxes that are enabled and checked.
    uint8_t RecipientsMask();
};

// The message window from template 1511 with box s ticked (-1: every other human player's); opened,
// not modal. Shows list 10050 entry 22 instead when this machine holds no slot.
void OpenMessageComposer(int slot);
// Its boxes: enabled for the slots of human players on other machines, ticked as above; the text field
// styled and made the keyboard target.
void PrepareMessageComposer(TView* picture, int slot);
// The message window opened later from the message loop (the command 'pose').
void PostPoseMessage(int slot);
// A note that came to this machine, in a modal message box: the caption names the sender's seat ("A Note" for the
// host's own word, sender -1), the box shows the sender's coat of arms, and a reply button opens the message
// window addressed to the sender (posed later, 'pose'). Whether the reader answered.
bool ShowPlayerNote(const std::string& text, int senderSlot);

// The join dialog: lists the sessions, lets the player confirm a name (cut to 12 characters); the chosen
// session's index or -1.
int PickSessionInJoinDialog(const std::vector<NetGuidEntry>& sessions, std::string& playerName);

void RegisterLoungeClasses();
