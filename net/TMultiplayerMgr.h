// The multiplayer manager: the one object that runs a network game on each machine. It holds the seven
// player slots (one per great power), the session state, the game's name, id and kind, the player mask and
// the phase code of the synchronisation under way; it pumps received messages into the dispatcher from
// idle time (behind the gate of net/NetGate.h), keeps the phase-result messages that arrive while the
// machine is still inside its own phase, and carries out the host-decided phase synchronisation.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/McAppUI.h"
#include "net/NetMsg.h"
#include "net/NetPeerChecks.h"
#include "net/SlotWords.h"
#include "oslayer/Bytes.h"
#include "world/savedgame/NetworkGameRecord.h"

class TView;
class TStream;

// Status words of a slot (net/SlotWords.h), and the one only a status message carries.
constexpr uint32_t kSlotUnchanged = os::MakeFourCC("unkn"); // only inside kMsgSlotStatus
// Session states.
constexpr uint32_t kSessionNone = os::MakeFourCC("nada");
constexpr uint32_t kSessionPrep = os::MakeFourCC("prep");
constexpr uint32_t kSessionInit = os::MakeFourCC("init");
constexpr uint32_t kSessionGoing = os::MakeFourCC("goin");
// Network roles of the machine (held by the simulation manager).
constexpr int16_t kRoleSingle = 0;
constexpr int16_t kRoleHost = 1;
constexpr int16_t kRoleClient = 2;

constexpr int kNumSlots = 7;
constexpr uint32_t kPlayerGone = 0xFFFFFFFEu; // a player id of -2: connected once and gone
// Phase-result messages kept while no phase is set, by count and by bytes; a machine whose message would
// pass either bound floods, and the host drops it. The messages put aside while a window is up have the
// same bounds (the transport keeps the rest meanwhile).
constexpr size_t kMaxHeldMessages = 4096;
constexpr size_t kMaxHeldBytes = size_t(8) << 20;
// While a synchronisation waits for a player, the host asks that machine for a sign of life this often; a
// machine that stays silent this long is hung and its power goes to the computer. A player who is still
// thinking answers at once: the machine's idle time answers, not the player.
constexpr int32_t kKeepAliveAskSeconds = 10;
constexpr int32_t kHungPeerSeconds = 90;

class TMultiplayerMgr : public TEventHandler {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TView* fSetupPicture = nullptr;        // the set-up, join or lounge picture now open
    TEventHandler* fSubordinate = nullptr; // gets the manager's idle calls (the lounge)
    std::array<uint32_t, kNumSlots> fPlayerIds{}; // 0 nobody, kPlayerGone gone
    uint32_t fGameIdentifier = 0;          // the game id: names the game and its saved files
    uint8_t fPumpEnabled = 0;
    std::deque<NetMessage> fHeldMessages;  // phase results received while no phase is set
    size_t fHeldBytes = 0;
    // Messages, and the session's notices, taken while a modal window was up; handled in arrival order
    // once it has closed.
    struct DeferredItem {
        NetMessage message;  // a game message, or the notice's bytes
        bool notice = false; // one of the session's own notices (a player gone, the session lost)
    };
    std::deque<DeferredItem> fDeferredMessages;
    size_t fDeferredBytes = 0;
    std::string fGameName;
    std::array<std::string, kNumSlots> fSlotNames;
    std::array<std::string, kNumSlots> fSlotDisplayNames;
    std::string fPlayerName;
    std::string fConfirmedPlayerName;
    std::array<uint32_t, kNumSlots> fSlotStatus{};
    uint32_t fSessionState = kSessionNone;
    // The host of a restored game opened in the window: the players come back to their seats in the lounge,
    // and the game goes on when the host's player presses Start (StartFromLounge), not before.
    bool fAwaitingStart = false;
    int8_t fOwnSlot = -1;
    uint32_t fGameKind = 0;
    uint8_t fSpareByte = 0;
    int8_t fChosenPower = -1; // the power chosen on the random-map set-up of a hosted game; -1 none
    uint32_t fPlayerMask = 0;
    int32_t fNextPhase = -1;
    int32_t fPhaseCode = -1;
    bool fPhaseSynced = false; // the host sent the open wait's results already
    uint8_t fSaveFlag = 0;

    // The hung-peer watch: when each slot's machine was last heard from (monotonic seconds).
    std::array<int64_t, kNumSlots> fLastHeard{};
    std::array<int64_t, kNumSlots> fLastAsked{};
    int32_t fHungPeerSeconds = kHungPeerSeconds;
    // A joining machine: the meeting (its phase code) whose part this machine has sent and whose word from the
    // host it now awaits, 0 while its player still plays. Its answers to the host's asks for a sign of life say
    // so: a machine that waits at the meeting the host still waits on it for is no sign of life, for the two
    // wait on each other and only the hand-over of its power ends it.
    int32_t fPartSentOfMeeting = 0;
    int32_t fRefusedMessages = 0; // messages the gate refused
    // Staying in step: at the end of every turn the host sends the first word of its state's digest
    // ('sums') just before it lets everybody proceed, and each client compares its own. A headless run-off
    // also learns from the host how many turns the host plays ('turn'; -1 not told).
    std::optional<uint32_t> fHostSums;   // the host's word for the turn now closing
    int32_t fTurnsChecked = 0;           // turns compared with the host (the host counts its own)
    int32_t fTurnsOutOfStep = 0;         // of those, the turns whose digest differed
    int32_t fFirstTurnOutOfStep = -1;    // the game turn of the first difference, -1 none
    int32_t fHostTurns = -1;
    // The game turn at the start of the first turn this machine began of the game (of a new game, or since a
    // restored game's load; -1 none yet): the host's number of turns counts the turns begun from there.
    int32_t fTurnOfStart = -1;
    // A joining machine as a turn is about to begin: the host has told how many turns it plays, and they are
    // played (the turn would be one the host does not play).
    bool HostPlaysNoMoreTurns();
    bool fOwnPowerLost = false;          // a client: the host announced that this machine's power lost
    bool fOwnPowerHandedOver = false;    // a client: the host handed this machine's power to the computer
    bool fOwnLossTold = false;           // a client: the person here was told why its power lost
    // A client: the host's word that the game ends for this machine came ('quit', 'newg', 'cgam', 'foff'). The
    // session's loss that follows it (or follows the loss or hand-over of this machine's power) is that end, told
    // already, not a lost link to join again.
    bool fHostEnded = false;
    // Told of each turn's end with this machine's digest and whether the host's agreed (always on the host).
    std::function<void(int32_t turn, const std::string& digest, bool agrees)> fTurnChecked;
    // The seats' secrets. The host draws one when a player takes a seat and tells that player alone
    // ('seat'); a player's machine keeps its own seat's, and each keeps them in its saved game. In a
    // restored game a seat goes back only to the machine that shows its secret. 0 none.
    std::array<uint32_t, kNumSlots> fSeatSecrets{};
    // The questions this host's proxies put to each player's machine and that wait for their answer, and since
    // when (monotonic seconds) the oldest of them has waited; a machine that leaves a question unanswered for
    // fHungPeerSeconds is treated as a silent one: the computer takes its power and answers.
    std::array<std::deque<AskedQuestion>, kNumSlots> fAskedQuestions;
    std::array<int64_t, kNumSlots> fQuestionSince{};
    // The host: what it reckons itself of each power a person plays at another machine (net/HostLedger.h):
    // the goods, growth and money that machine's reports may show. Started afresh when the seat changes
    // hands.
    std::array<PowerLedger, kNumSlots> fLedgers{};
    // The host: a client's stream gives its civilians new work (less the work it calls off): paid from the
    // host's copy of the power's treasury when it can pay, else refused (false).
    bool PayForCivilianWork(std::span<TCivUnit* const> units, TGreatPower& power);
    // The host, as a wait ends: each report of a power's money in it is settled; after the turn's diplomacy
    // the grants of the powers played elsewhere are renewed, and after the city phase their credit lines
    // reckoned.
    void SettleLedgers(int32_t phase);
    void RenewGrantsElsewhere();
    void ReckonCreditElsewhere();
    // The machines whose power was lost and that hold no seat since (at most one per seat).
    std::vector<uint32_t> fLostPowerPlayers;
    // A joining machine of a restored game that has asked for its seat back and not yet heard the host give it
    // (the host's slot record naming this machine). Its turn goes on meanwhile, but what it sends of the game
    // waits here, in order, and goes to the host once the seat is back: the host takes nothing of a seat from
    // a machine that does not hold it yet, and a part of a meeting refused so would keep both waiting for good.
    bool fSeatAwaited = false;
    std::deque<NetMessage> fKeptUntilSeated;
    size_t fKeptUntilSeatedBytes = 0;
    // Whether a message this machine sends waits for its seat (true: kept, sent once the seat is back). What a
    // machine without a seat may send goes at once; so does a message past the bounds of the kept ones.
    bool KeepUntilSeated(const NetMessage& m);
    // A joining machine that has asked for the game's information and not yet had the host's record of every
    // seat (they follow the information, the last seat's last). The session passes the other machines' words
    // (their status words, their texts) on to a machine as soon as it has joined, so one could come before the
    // host's answer and be judged against seats not yet known here: it was refused. They wait instead, in
    // order, and are taken once the seats are known.
    bool fSeatsKnown = true;
    std::deque<NetMessage> fKeptUntilSeatsKnown;
    // What the application does when the session is lost for good: a running game goes on alone (true),
    // a gathering goes back to the multiplayer set-up (false).
    std::function<void(bool running)> fSessionOver;
    // What the application does when a new network game starts on this machine (the turn engine's screens
    // then take the game as begun).
    std::function<void()> fGameStarting;
    // What the application does for the session's ends and copies (each may be left empty): a new game from
    // the start menu, back to the multiplayer set-up ('cgop'), the program closed, a client's copy of the
    // game saved or loaded under the game id. Texts for the player go through fShowLater, shown once the
    // message handling has returned.
    std::function<void()> fPostNewGame;
    // A client whose power lost: its part in the game ends. Run once the message handling has returned: the
    // session left, the person told why (unless fOwnLossTold) and the host's words (the note), the final score
    // shown; never a new game it did not ask for. Unset, the note is shown as any other.
    std::function<void(const std::string& words)> fLeaveLostGame;
    std::function<void()> fPostCancelGameOptions;
    std::function<void()> fCloseProgram;
    std::function<bool(uint32_t gameId)> fSaveClientCopy;
    std::function<bool(uint32_t gameId)> fLoadClientCopy;
    std::function<void(const std::string& text)> fShowLater;
    // A player's note for this machine (sender the seat it came from, -1 the host's own word, which no seat
    // signs), shown to the person while the message handling waits; unset, in the game's plain message box.
    std::function<void(const std::string& text, int senderSlot)> fShowNote;
    // The host's 'rege' (it rebuilt the map's regions): a client's screens rebuild their own from the world.
    std::function<void()> fRebuildRegions;
    // The name a player id made itself with in the session (the transport's, unless a test gives its own).
    std::function<std::string(uint32_t playerId)> fPlayerNameOf;

    void Init(int32_t idleFrequency);
    void Free() override;
    void Write(TStream& s) const override;
    void Read(TStream& s) override;
    // The record a saved network game carries, and the re-attach of this machine from a restored one.
    NetworkGameRecord MakeRecord() const;
    void Restore(const NetworkGameRecord& record);
    // The game id, also as the saved games' header carries it.
    void SetGameIdentifier(uint32_t id);
    bool DoIdle(int32_t phase) override;

    void SetSubordinate(TEventHandler* handler, bool flag);
    void BeginSetup();
    void EndSession();
    bool HostGame();
    bool JoinGame(int32_t index);
    // The host's Start: a new game's order to proceed to everybody; a restored game awaiting it goes on here
    // (the players who came back already play their turns and wait for the host at its first meeting).
    bool StartFromLounge();
    // The host: a restored game, read whole, waits in the lounge for Start.
    void AwaitStart();
    void ResetSlots();

    // Session control of the set-up and the lounge.
    bool OpenHostSetup(TView* picture);
    bool CancelHostSetup();
    bool PickProtocol(int32_t index, int32_t value);
    bool OpenLounge(TView* lounge);
    bool ReturnToSetup();
    void BeginGathering();
    // A slot's status word; -1 the local slot. Outside the slots (or with no local slot) it is none of the
    // words.
    uint32_t GetSlotStatus(int slot) const;
    // The transport lost the session: try once to reconnect, else end the game for this machine.
    bool HandleSessionLost();
    // The host tells the game's information and each slot's record to the machine that asked (a player
    // id), or to every machine when nobody asked (0).
    void SendGameInfo(uint32_t asker = 0);
    void SendSlotRecord(int slot, uint32_t playerId, const std::string& name, const std::string& shownName,
                        int32_t code);

    void SetPhase(int32_t finishedPhase, int32_t nextPhase);
    void FinishPhase();
    uint32_t ClearPlayerBit(int power);
    void SyncPhase();
    void PumpMessages();
    // The pump is paused while any modal window runs its own loop (a message box, a notice, the query
    // window, a dialog): no message changes the game under it. The machine still answers the host's asks
    // for a sign of life meanwhile, and the host's hung-peer watch starts afresh once the window closes.
    static bool PumpPaused();
    // Applies one received message; true when it was taken (whether or not it changed anything), false for
    // a reserved or unknown type and for a message the gate or the stream reader refused.
    bool DispatchMessage(const NetMessage& message);
    // Whether a client's message, past the gate, asks only what its power may do now: no slot claimed in a
    // running game, a deal only as the answer to the offer the round waits on, a proposal answered only
    // when it was put to that power, a city state whose actions, grants, trade policies and bids the
    // person's own screens would allow, and city and country states whose goods, industry and money lie within
    // what the host reckons of that power (fLedgers). An answer it admits is taken: it is not admitted twice. The
    // host's own messages and everything a client receives from the host are admitted.
    bool AdmitFromPeer(const NetMessage& message, const NetSenderView& sender);
    // A proxy put a question to its player's machine.
    void NoteQuestionAsked(int power, const AskedQuestion& question);
    // The power a person played on another machine was lost (on the host as it announces it, on a client as the
    // host's 'lost' comes, while the seat is still that machine's). What that machine still sends of the turn
    // (on the host its phase results and reports, on a client its slot status the session relays; each crossing
    // the news on the way) is dropped without being counted as refused: it is late, not hostile.
    void NotePowerLost(int power);
    // The host: the power a person played on another machine lost the game (its machine said so, or it left
    // play with its last province here). Every machine hears it ('lost', to all and here), that machine's
    // late results are dropped, and the computer takes the seat (the power too, while it is still in play).
    void AnnouncePowerLost(int power);
    // A client: this machine's power lost its game (conquered or ruined). The person is told why while the
    // power still stands, once, whether the machine found it first or the host's 'lost' came first.
    void TellOwnLoss(int power);
    // Whether a message is such a late result of a machine whose power was lost.
    bool IsLateResultOfLostPower(const NetMessage& m) const;
    void MakeComputerPlayer(int power);
    // The session's notice that a player left. The host frees that player's seat and tells everybody (the
    // seat's record while the players gather; 'aced', then 'dehu' as the computer takes the power, while the
    // game runs). A joining machine changes no seat on it but the host's own: it takes another machine's
    // leaving from the host's word, which comes in order with the host's game messages (the notice does not).
    void DropPlayer(uint32_t playerId);
    // The host: a machine joined the session. Machines without a seat are bounded so that a place is always
    // left for each seat held or awaited; the one longest without a seat gives way first.
    void NotePlayerJoined(uint32_t playerId);
    void KeepPlacesForPlayers();
    // The host: the machines that give way to a joiner who finds every place of the session taken, whether
    // the players gather or the game runs: those without a seat, the one longest without a seat first. So a
    // joiner always finds a place while any machine in the session holds none.
    std::vector<uint32_t> MachinesToGiveWay() const;
    // The host: the players a message to everybody goes to while the game runs (the machines that hold a
    // seat), or nullopt for every player of the session.
    std::optional<std::vector<uint32_t>> AudienceOf(const NetMessage& m) const;
    void UpdateSlotNames(int32_t slot);
    // The host's watch over a synchronisation: each machine whose bit is set is asked for a sign of life,
    // and one silent for fHungPeerSeconds is handed to the computer; so is one that leaves a question put to
    // it unanswered that long (the diplomacy waits on the answer). Now is in seconds.
    void CheckHungPeers(int64_t now);
    // The host hands a player's power to the computer and tells everybody why ('aced'); the player's link is
    // released.
    void DismissPlayer(int slot, HandOverReason why);

    // The name of a seat's player as every notice names it: the shown name, without its class letter.
    std::string ShownPlayerName(int slot) const;
    int FindOwnSlot() const;
    uint32_t GetOwnPlayerId() const;
    // Whether a player id is another machine's player still in the game (not empty, not gone, not this one's).
    bool IsOtherPlayer(uint32_t id) const { return id != 0 && id != kPlayerGone && id != GetOwnPlayerId(); }
    bool IsNetworkGameRunning() const;
    // The slot a player id holds, -1 none.
    int SlotOfPlayer(uint32_t playerId) const;
    // Whether a player is the one who held a seat without a secret left empty (a game saved before seats had
    // secrets): the session knows the player by the name the seat keeps. A seat with a secret goes back only
    // to a machine that proves it.
    bool IsSeatHolder(int slot, uint32_t playerId) const;

private:
    bool fWasPaused = false;
    // The host: the questions put to machines that asked for a seat of a restored game ('chal'), each waiting
    // for its answer ('resp'); bounded, the oldest gives way.
    struct SeatChallenge {
        uint32_t playerId = 0;
        int8_t slot = -1;
        uint32_t challenge = 0;
    };
    std::deque<SeatChallenge> fSeatChallenges;
    // The host: the machines in the session that hold no seat, in the order they joined.
    std::deque<uint32_t> fSeatless;
    // The host: the seat's new secret goes to its player alone ('seat').
    void SendSeatSecret(int slot, uint32_t playerId);
    // A client: the host gave this machine's seat its secret.
    void TakeSeatSecret(const NetMessage& m);
    // A client: the answer to the host's question about this machine's seat.
    void AnswerSeatChallenge(const NetMessage& m);
    // The host: a machine asks for a seat ('repo'); it is given back, refused, or the machine asked to prove
    // the seat's secret.
    void AskedForSeat(int slot, uint32_t playerId);
    void AskForSeat(int slot, uint32_t playerId);
    void TakeSeatAnswer(const NetMessage& m);
    void GiveSeatBack(int slot, uint32_t playerId);
    // A refusal ('foff'); a machine that asks for a seat another player holds is told who holds it, one that
    // answered with a wrong secret leaves the session.
    void RefuseSeat(int slot, uint32_t playerId, bool guessed);
    // Who sent a message, as the transport knows it.
    NetSenderView ViewOfSender(const NetMessage& m) const;
    // Keeps a phase result until the phase is set; a message past the bounds is refused and its sender,
    // on the host, dropped.
    void HoldPhaseResult(NetMessage m);
    void ForgetQueues();
    // The host gave this machine's seat back: what waited for it goes now, in the order it was sent.
    void SendKeptUntilSeated();
    // While paused: the transport's messages go to the deferred queue (a sign-of-life ask is answered);
    // the transport keeps its session notices.
    void HoldWhilePaused();
    void ResumeAfterPause();
    std::optional<NetMessage> NextMessage();
    void SendPlayerMask();
    void SendSlotStatusOwn(uint32_t status);
    void SetSlot(int slot, uint32_t playerId, const std::string& name, const std::string& shownName);
    // The seat's player has left: its status 'awol', its id gone, its power owes the open wait.
    void MarkSeatLeft(int slot);
    // The host: whether a client's report of a phase and turn (a capital site in the opening phase) counts
    // now; and whether a client's results of a phase (city and country states, streams) are taken now.
    bool PhaseReportOpen(int slot, int32_t phase, int32_t turn, bool capitalSite) const;
    bool PhaseResultOpen(const NetMessage& m, int slot) const;
    // A report that does not count: refused, and a machine that reports another wait than the one open for
    // its power is out of step and dismissed.
    void RefuseReport(int slot);
    // The host: the phase's results and the order to proceed, once the mask is empty, once for each wait.
    void SyncWhenAllReported();
    void HandleProceed();
    // The end of a turn: the host's word is sent; a client compares.
    void SendTurnSums();
    void CheckTurnSums();
    // A client makes the host's random world from its seed text and shape (a loaded game's world comes with
    // its save instead).
    void MakeWorldFromGameInfo(const std::string& seedText, bool flat);
    // At the start from the lounge: each power's kind from the slots, and this machine's own power.
    void AssignPlayerKinds();
    void SendUnitStreams(int32_t code, int country);
    void HandleGameControl(const NetMessage& m, int senderSlot);
    bool ApplyStream(const NetMessage& m, int senderSlot);
    // A client makes the host's world from the game information's kind: a saved game's copy, a scenario or
    // the random world. False when it could not, after telling the player and leaving the set-up.
    void MakeWorldOfKind(const NetMessage& info);
    // The leaving of a game that cannot go on here: a text for the player (a network note, or a text of its
    // own), shown once the message handling has returned where the application can, then the way out.
    void ShowNote(int entry, const std::string& argument = {});
    void TellPlayer(const std::string& text);
    void LeaveForNewGame();
    void LeaveToSetup();
    // Everything of the game and the session left (ReturnToSetup): the slots, the phase, the game's id and
    // kind, this machine's role, seat and the host's words about it; the names typed stay.
    void ForgetGame();
    int16_t Role() const;
    int LocalSlot() const;
};

// An entry of the network session's notices (string list 10073): 1 the free-slot text, 2 the refusal of a
// claimed slot.
constexpr int32_t kSessionNoticesList = 10073;
std::string SessionNotice(int entry);
// An entry of the network game's notes (string list 10050), "[1]" filled with the argument.
constexpr int32_t kNetworkNotesList = 10050;
// The network notes that tell a player why the host handed its power to the computer, one a reason 'aced'
// carries (HandOverReason): the first four in order from 48, the machine back from away 61; [1] the power.
constexpr int32_t kFirstHandOverNote = 48;
constexpr int32_t kWhileAwayNote = 61;
constexpr int32_t HandOverNote(int32_t reason)
{
    return reason == kHandedOverWhileAway ? kWhileAwayNote
                                          : kFirstHandOverNote + (reason < 0 || reason > kHandedOverOutOfStep ? 0 : reason);
}
std::string NetworkNote(int entry, const std::string& argument = {});

// The answer that proves a seat's secret to the host's question: the first four bytes of HMAC-SHA-256 keyed
// with the secret over 'seat', the question, the slot and the game id.
uint32_t SeatAnswer(uint32_t secret, uint32_t challenge, int slot, uint32_t gameId);

// True for a game kind that names a scenario: 'scn0' plus the scenario's index, at most 'scz9'.
constexpr bool IsScenarioKind(uint32_t kind)
{
    return kind >= os::MakeFourCC("scn0") && kind <= os::MakeFourCC("scz9");
}

// True for the phase-result types the pump keeps while no phase is set.
bool IsHeldPhaseResult(uint32_t type);
// Seconds on the monotonic clock.
int64_t NetNowSeconds();

extern TMultiplayerMgr* gMultiplayerMgr;
