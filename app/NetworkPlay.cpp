// Scripted network play: one machine of a network game run headless from the command line.
#include "app/NetworkPlay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "ai/TAutoGreatPower.h"
#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "app/GameApp.h"
#include "app/GameMain.h"
#include "app/KelvoDocument.h"
#include "net/NetBuilders.h"
#include "net/NetSenders.h"
#include "net/StateDigest.h"
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "oslayer/CodePage.h"
#include "oslayer/Fs.h"
#include "oslayer/ReadAccess.h"
#include "oslayer/SessionLinks.h"
#include "platform/ResourceMgr.h"
#include "screens/shell/HelpMgr.h"
#include "screens/shell/SlotFiles.h"
#include "world/countries/UGreatPower.h"
#include "world/countries/UMinor.h"
#include "world/hooks/WorldHooks.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/map/UMap.h"
#include "world/savedgame/USavedGame.h"
#include "world/text/NameCheck.h"
#include "world/text/TLanguageMgr.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/SeedClock.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/GameMapMaker.h"
#include "worldgen/SeedText.h"

namespace {

using Clock = std::chrono::steady_clock;

// The exit code of a --join that names no address: a command line refused, as the game's other refusals.
constexpr int kExitNotAnAddress = 2;

// A client told to play as many turns as the host plays until the host's number comes.
constexpr int32_t kUntilTold = 30000;

int TcpProviderIndex()
{
    for (size_t i = 0; i < gNetProviders.size(); ++i)
        if (gNetProviders[i].fGuid == os::kSessProviderTcp) return int(i);
    return -1;
}

// Pumps the manager until done() or the time runs out.
bool PumpUntil(const std::function<bool()>& done, int32_t seconds)
{
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        if (gMultiplayerMgr) gMultiplayerMgr->PumpMessages();
        if (done()) return true;
        SleepInNetworkWait(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    }
    return false;
}

// The path of a slot file inside the game folder, its folder made.
std::string SlotFileIn(int32_t slot, const char* prefix)
{
    const std::string path = os::ResolvePath(MakeSlotPath(slot, prefix));
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return path;
}

// One machine as the game makes it before the lounge: the turn engine past its start menu, the world's
// managers made, the computer players installed, a multiplayer manager whose session ends and copies are
// this driver's.
class NetworkMachine {
public:
    THeadlessGame fDriver;
    bool fLeft = false;        // the session ended this machine's game
    bool fSessionLost = false; // the host's session was lost and could not be joined again
    std::string fLastNote;     // the last note of the session told here (the game's text), empty none

    NetworkMachine()
    {
        InstallGameMapMaker(true);
        InstallArmyManager(); // land combat and the fleets, as the game has them
        InstallComputerPlayers();
        InstallNavy();
        // The saved game holds the help's part as the game writes it (a new game's topics here), so that
        // the game opens what this machine saves.
        InstallHelpSavedGamePart();
        gSimMgr = new TSimMgr;
        gSimMgr->ResetGameFields();
        gSimMgr->SetDifficulty(2);
        gSkipOpeningMovie = 1;
        gSimMgr->Step(); // the start menu
        gSimMgr->CreateWorldManagers(true);
        gSimMgr->SetCurrentPower(-1);
        // The transport as a fresh program has it: nothing of a session, and none of a window's screens (a
        // join dialog would pick no session here).
        ForgetNetworkSession();
        NetHooks() = {};
        gProviderPickDialog = nullptr;
        gMultiplayerMgr = new TMultiplayerMgr();
        gMultiplayerMgr->Init(0);
        gNetMgr->NetFillProtocolList(nullptr);
        InstallNetSenders();
        TMultiplayerMgr& mp = *gMultiplayerMgr;
        mp.fPostNewGame = [this] { fLeft = true; };
        mp.fLeaveLostGame = [this](const std::string& words) {
            std::fprintf(stderr, "talvorensia: %s\n", os::Cp1252ToUtf8(words).c_str());
            fLeft = true;
        };
        mp.fPostCancelGameOptions = [this] { fLeft = true; };
        mp.fCloseProgram = [this] { fLeft = true; };
        mp.fSaveClientCopy = [](uint32_t gameId) { return SaveGameToFile(SlotFileIn(int32_t(gameId), "cli_")); };
        mp.fLoadClientCopy = [](uint32_t gameId) {
            const std::string path = SlotFileIn(int32_t(gameId), "cli_");
            if (!os::FileExists(path) || LoadGameFromFile(path) != LoadResult::kLoaded) return false;
            gSimMgr->ResumeAfterLoad();
            return true;
        };
        mp.fShowLater = [this](const std::string& text) {
            fLastNote = text;
            std::fprintf(stderr, "talvorensia: %s\n", os::Cp1252ToUtf8(text).c_str());
        };
        // A player's note, as the person here would read it: its sender's seat and its words.
        mp.fShowNote = [](const std::string& text, int sender) {
            std::printf("note from %d: %s\n", sender, os::Cp1252ToUtf8(text).c_str());
            std::fflush(stdout);
        };
        mp.fSessionOver = [this](bool) {
            fLeft = true;
            fSessionLost = true;
        };
        // The transport's notices (the session lost, joining again failed) as the window would show them.
        NetHooks().fShowListMessage = [](int32_t list, int32_t entry) {
            std::string text;
            if (gSimMgr) gSimMgr->GetListString(list, entry - 1, text);
            if (!text.empty()) std::fprintf(stderr, "talvorensia: %s\n", os::Cp1252ToUtf8(text).c_str());
        };
    }
    ~NetworkMachine()
    {
        NetHooks().fShowListMessage = nullptr;
        RemoveNetSenders();
        if (gMultiplayerMgr) gMultiplayerMgr->Free();
        FreeRunningGame();
        RemoveHelpSavedGamePart();
        RemoveNavy();
        RemoveArmyManager();
        InstallComputerPlayers(false);
        InstallGameMapMaker(false);
        ForgetGameGenerators(); // the session's game drew from them; the process goes on as a fresh one
    }
    NetworkMachine(const NetworkMachine&) = delete;
    NetworkMachine& operator=(const NetworkMachine&) = delete;
};

int PeopleInSlots()
{
    int people = 0;
    for (uint32_t id : gMultiplayerMgr->fPlayerIds) people += id != 0 && id != kPlayerGone ? 1 : 0;
    return people;
}

// Why a save failed, as the game tells a player (in the texts of the game folder's string module, opened
// for the message when none is), or in the system's words where the folder has no texts.
std::string SaveFailureReport(const std::string& path, os::WriteFailure why, const std::string& systemError)
{
    const bool ownStrings = !gResourceMgr;
    std::string unopened;
    if (ownStrings) OpenHeadlessStrings(unopened);
    std::string text = SaveFailureText(path, why);
    if (ownStrings) {
        delete gResourceMgr;
        gResourceMgr = nullptr;
    }
    return text.empty() ? "the game was not saved: " + systemError : text;
}

// The note of a game's name cut to the letters a name holds (the network notes' entry; [1] the name kept).
constexpr int kGameNameCutNote = 47;

// Why a machine stops when the host is gone: it tried once to join again.
constexpr const char* kSessionLostText = "the host's game was lost, and joining it again failed";

// The developer's --fall: the great power loses every province to the first other great power in play, its
// capital's province first (it surrenders, as when the land battles take a capital), then the rest, each as the
// battles hand a province over. The host tells every machine as it does after the battles.
void TakeEveryProvinceOf(int power)
{
    TGreatPower* fallen = power >= 0 && power < kNumGreatPowers ? gGreatPowers[size_t(power)] : nullptr;
    if (!fallen || !gSimMgr || !gMapMgr || !gSimMgr->IsCountryActive(power)) return;
    int conqueror = -1;
    for (int p = 0; p < kNumGreatPowers && conqueror < 0; ++p)
        if (p != power && gSimMgr->IsCountryActive(p)) conqueror = p;
    if (conqueror < 0) return;
    std::vector<int> provinces(fallen->fProvinces.begin(), fallen->fProvinces.end());
    const int capital = fallen->GetCapitalProvince();
    std::stable_partition(provinces.begin(), provinces.end(), [capital](int p) { return p == capital; });
    for (const int province : provinces) {
        if (province == capital && fallen->fStatus < kStatusConqueredBase) fallen->Surrender(conqueror, 0);
        if (gTransferProvince)
            gTransferProvince(province, conqueror);
        else
            gMapMgr->SetProvinceOwner(province, conqueror);
    }
}

// The developer's --note: to every other player seated, as a person writes it in the message window with
// every box ticked.
void WriteNote(const std::string& note)
{
    const TMultiplayerMgr& mp = *gMultiplayerMgr;
    uint8_t recipients = 0;
    for (int s = 0; s < kNumSlots; ++s)
        if (mp.IsOtherPlayer(mp.fPlayerIds[size_t(s)])) recipients = uint8_t(recipients | (1u << s));
    if (!note.empty() && recipients != 0) SendText(note, recipients, mp.FindOwnSlot());
}

bool Fail(NetworkPlayResult& result, const std::string& why)
{
    result.fError = why;
    return false;
}

// A machine that leaves the game on a note of the session (its power handed to the computer, the host's game
// refused here, this machine refused by the host) ends with that note, told already, as its reason; without
// the game's texts, with the words given.
bool FailOnNote(NetworkPlayResult& result, const NetworkMachine& machine, const std::string& otherwise)
{
    if (machine.fLastNote.empty()) return Fail(result, otherwise);
    result.fErrorTold = true;
    return Fail(result, os::Cp1252ToUtf8(machine.fLastNote));
}

bool HostSession(const NetworkPlayOptions& o, NetworkPlayResult& result,
                 const std::function<void(const std::string&)>& announce)
{
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    // The one name every machine shows and makes the world from: a longer one given is cut to the letters a
    // game's name holds, and the host says so.
    mp.fGameName = GameNameOf(o.fGameName);
    if ((o.fGameNameCut || o.fGameName.size() > kMaxGameNameLetters) && mp.fShowLater) {
        const std::string note = NetworkNote(kGameNameCutNote, mp.fGameName);
        if (!note.empty()) mp.fShowLater(note);
    }
    mp.fPlayerName = mp.fConfirmedPlayerName = StoredFormOfTypedName(HostPlayerNameOf(mp.fGameName));
    gDirectPlay.fListenAddress = o.fListen;
    mp.fGameKind = !o.fLoadPath.empty() ? os::MakeFourCC("load")
                   : o.fScenario >= 0   ? os::MakeFourCC("scn0") + uint32_t(o.fScenario)
                                        : os::MakeFourCC("rand");
    if (!mp.PickProtocol(TcpProviderIndex(), 0) || !mp.HostGame()) return Fail(result, "the session could not be opened");
    if (!o.fLoadPath.empty()) {
        // The saved game re-attaches this machine to its slot; the players come back to theirs.
        if (const LoadResult loaded = LoadGameFromFile(o.fLoadPath); loaded != LoadResult::kLoaded)
            return Fail(result, SavedGameNotOpenedReport(o.fLoadPath, loaded, true));
        // A network game's save seats every player who held a slot, a single game's none: played on, the host
        // would have no seat of its own ("slot -1"), and --save-slot would write it as a network game's.
        if (mp.FindOwnSlot() < 0) {
            const bool alone =
                std::all_of(mp.fPlayerIds.begin(), mp.fPlayerIds.end(), [](uint32_t id) { return id == 0; });
            return Fail(result,
                        QuotedName(o.fLoadPath) +
                            (alone ? " is a game played alone, not a saved network game: it has no seats for "
                                     "the host and the players who join"
                                   : " is a saved network game without a seat for its host"));
        }
        gSimMgr->ResumeAfterLoad();
        result.fWorld = WorldTilesDigest();
        result.fAddress = gDirectPlay.fSessionDesc.address;
        if (announce) announce(result.fAddress);
        return true;
    }
    if (o.fScenario >= 0) {
        FixSeedClockForSeedText("Scenario " + std::to_string(o.fScenario));
        if (!gSimMgr->CreateScenarioWorld(int16_t(o.fScenario)))
            return Fail(result, "no world could be made for scenario " + std::to_string(o.fScenario));
    } else {
        FixSeedClockForSeedText(mp.fGameName);
        if (!gSimMgr->CreateRandomWorld(true, mp.fGameName, false)) return Fail(result, "no world could be made");
    }
    // The game information carries it to the joining machines.
    gSimMgr->SetDifficulty(o.fDifficulty);
    result.fWorld = WorldTilesDigest();
    mp.BeginGathering();
    if (!SendClaimSlot(0, mp.fPlayerName, mp.fConfirmedPlayerName)) return Fail(result, "slot 0 was not taken");
    result.fAddress = gDirectPlay.fSessionDesc.address;
    if (announce) announce(result.fAddress);
    if (!PumpUntil([&] { return PeopleInSlots() >= o.fPlayers; }, o.fWaitSeconds))
        return Fail(result, "the players did not come");
    WriteNote(o.fNote);
    if (!mp.StartFromLounge() || !PumpUntil([] { return gMultiplayerMgr->fSessionState == kSessionGoing; }, o.fWaitSeconds))
        return Fail(result, "the game did not start");
    return true;
}

bool JoinSession(const NetworkPlayOptions& o, NetworkPlayResult& result, const NetworkMachine& machine)
{
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    gDirectPlay.fSearchAddresses = o.fAddress;
    if (mp.fPlayerName.empty()) mp.fPlayerName = mp.fConfirmedPlayerName = StoredFormOfTypedName("Player");
    if (!mp.PickProtocol(TcpProviderIndex(), 0) || !mp.JoinGame(0)) return Fail(result, "no session at " + o.fAddress);
    mp.OpenLounge(nullptr); // asks the host for the game information
    const auto worldCame = [&machine] {
        const TMultiplayerMgr& m = *gMultiplayerMgr;
        return machine.fLeft || m.fSessionState == kSessionGoing ||
               (m.fSessionState == kSessionInit && gMapMgr && gMapMgr->fMapMade);
    };
    if (!PumpUntil(worldCame, o.fWaitSeconds)) return Fail(result, "the host's world did not come");
    if (machine.fSessionLost) return Fail(result, kSessionLostText);
    if (machine.fLeft) return FailOnNote(result, machine, "the host refused this machine");
    // The world as it was made or restored here, before the host's first phase can change it.
    result.fWorld = WorldTilesDigest();
    // A restored game: this machine's copy put it back in its slot, which the host then confirms.
    if (mp.fGameKind == os::MakeFourCC("load")) return true;
    // Each free slot in turn until the host gives one (another player may take it first).
    const auto end = Clock::now() + std::chrono::seconds(o.fWaitSeconds);
    for (int slot = o.fSlot >= 0 ? o.fSlot : 1; Clock::now() < end && mp.FindOwnSlot() < 0 && !machine.fLeft;) {
        mp.PumpMessages();
        if (mp.fPlayerIds[size_t(slot)] == 0 && SendClaimSlot(slot, mp.fPlayerName, mp.fConfirmedPlayerName))
            PumpUntil([&machine] { return machine.fLeft || gMultiplayerMgr->FindOwnSlot() >= 0; }, 2);
        if (o.fSlot < 0 && mp.FindOwnSlot() < 0) slot = slot % (kNumSlots - 1) + 1;
    }
    if (machine.fSessionLost) return Fail(result, kSessionLostText);
    if (mp.FindOwnSlot() < 0) return Fail(result, "no slot was given");
    WriteNote(o.fNote);
    if (!PumpUntil([&machine] { return machine.fLeft || gMultiplayerMgr->fSessionState == kSessionGoing; },
                   o.fWaitSeconds) ||
        machine.fLeft)
        return Fail(result, machine.fSessionLost ? kSessionLostText : "the game did not start");
    return true;
}

} // namespace

std::string HostPlayerNameOf(const std::string& gameName)
{
    const auto blank = [](char c) { return c == ' ' || uint8_t(c) == 0xA0; };
    size_t from = 0;
    while (from < gameName.size() && blank(gameName[from])) ++from;
    std::string name = gameName.substr(from, kHostPlayerNameLetters);
    while (!name.empty() && blank(name.back())) name.pop_back();
    return name;
}

NetworkPlayResult RunNetworkPlay(const NetworkPlayOptions& o, const std::function<void(const std::string&)>& announce)
{
    NetworkPlayResult result;
    NetworkMachine machine;
    // (After the machine's driver, whose hooks the person's answers pass on.)
    std::optional<TNetworkPerson> person;
    if (o.fPerson) person.emplace();
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    const auto ended = [&machine, &result](bool ok) {
        result.fSessionLost = machine.fSessionLost;
        return ok;
    };
    if (!ended(o.fHost ? HostSession(o, result, announce) : JoinSession(o, result, machine))) return result;
    // The state compared is the one every machine holds at a turn's end: after it each machine runs the
    // phases it reckons alone (the money lenders among them) until the host's next record.
    std::string lastDigest;
    mp.fTurnChecked = [&o, &lastDigest](int32_t turn, const std::string& digest, bool agrees) {
        lastDigest = digest;
        if (o.fTurnChecked) o.fTurnChecked(turn, digest, agrees);
    };
    // A restored game: the machines wait for each other at the first synchronised phase.
    AutoPlayResult played;
    AutoPlayOptions play;
    const bool asHost = !o.fHost && o.fTurns <= 0;
    // The number of turns the host plays, told to the clients now and at every turn's start (a player who
    // comes back to a restored game hears it then).
    const auto tellTurns = [&] {
        if (o.fHost) SendGameControl(os::MakeFourCC("turn"), o.fTurns, kDestAll);
    };
    tellTurns();
    // A client that plays as many turns as the host runs on until told, then counts down as the host does.
    int32_t started = 0;
    const auto followHost = [asHost, &started] {
        if (asHost && gMultiplayerMgr->fHostTurns >= 0)
            gAutoPlayTurns = int16_t(std::max(0, gMultiplayerMgr->fHostTurns - started));
    };
    bool fell = false;
    bool mapNoteWritten = false;
    play.fAfterStep = [&](int32_t phase) {
        if (person && phase == kPhStartMap) person->PlayMap();
        if (phase == kPhStartMap && !mapNoteWritten) {
            mapNoteWritten = true;
            WriteNote(o.fNote);
        }
        if (o.fHost && !fell && phase == kPhEverybodyDoMilitary && gSimMgr->fTurn == o.fFallTurn) {
            fell = true;
            TakeEveryProvinceOf(o.fFallPower);
        }
        // A turn begun (the meeting that may open before a turn's start begins none), counted as the host
        // counts its own.
        if (phase == kPhStartTurn && gSimMgr->fRunningPhase == kPhStartTurn) {
            ++started;
            tellTurns();
        }
        followHost();
        return !machine.fLeft && !mp.fOwnPowerHandedOver;
    };
    play.fWhileWaiting = [&machine, &mp] { return !machine.fLeft && !mp.fOwnPowerHandedOver; };
    const int32_t turns = asHost ? (mp.fHostTurns >= 0 ? mp.fHostTurns : kUntilTold) : o.fTurns;
    machine.fDriver.RunTurns(turns, played, play);
    result.fTurnsPlayed = played.fTurnsPlayed;
    result.fOwnSlot = mp.FindOwnSlot();
    // A machine whose power lost has given its seat back: it names the power it played.
    if (result.fOwnSlot < 0 && mp.fOwnPowerLost && gSimMgr) result.fOwnSlot = gSimMgr->GetCurrentPower();
    result.fTurnsOutOfStep = mp.fTurnsOutOfStep;
    result.fFirstTurnOutOfStep = mp.fFirstTurnOutOfStep;
    if (person) result.fPerson = person->Counts();
    result.fRefused = mp.fRefusedMessages;
    // The host announced the loss of this machine's power and the computer plays on: this machine has no more
    // part in the game. (The word may come as late as the machines' last meeting, to which the host then no
    // longer asks it.)
    const auto ownPowerLost = [&mp, &result] {
        if (!mp.fOwnPowerLost) return false;
        result.fOwnPowerLost = true;
        result.fOk = true;
        return true;
    };
    if (ownPowerLost()) return result;
    // The host handed this machine's power to the computer: its part ends here, with the host's reason.
    if (mp.fOwnPowerHandedOver) {
        FailOnNote(result, machine, "the game ended before its turns were played");
        return result;
    }
    if (machine.fSessionLost) {
        ended(Fail(result, kSessionLostText));
        return result;
    }
    if (machine.fLeft || played.fGameOver) {
        Fail(result, "the game ended before its turns were played");
        return result;
    }
    // The machines meet once more, as at the end of a synchronised phase, so that each has taken all the
    // others sent before the state is compared, saved or the session ended.
    mp.SetPhase(kPhStartTurn, -1);
    mp.FinishPhase();
    // (The host's word to end the game may come in the same breath as its proceed.)
    PumpUntil([&mp, &machine] { return mp.fPhaseCode == -1 || machine.fSessionLost || mp.fOwnPowerLost; },
              o.fWaitSeconds);
    if (ownPowerLost()) return result;
    if (mp.fPhaseCode != -1) {
        ended(Fail(result, machine.fSessionLost ? kSessionLostText : "the other machines did not finish their turns"));
        return result;
    }
    result.fDigest = lastDigest.empty() ? NetworkStateDigest() : lastDigest;
    if (o.fHost) {
        bool saved = false;
        if (o.fSaveSlot >= 0) {
            const std::string path = SlotFileIn(o.fSaveSlot, "mult");
            std::string error;
            os::WriteFailure why = os::WriteFailure::kNone;
            // Named as a save left untitled in the window is: the power at the controls and the date.
            SetSaveTitle(MakeUntitledSaveTitle());
            saved = SaveGameToFile(path, &error, &why);
            AnnounceNetworkSave(saved, true);
            if (!saved) {
                Fail(result, SaveFailureReport(path, why, error));
                return result;
            }
        }
        // The host ends the session for everybody, after the clients have their copies.
        SendGameControl(os::MakeFourCC("quit"), saved ? 1 : 0, kDestAll);
        // The joining machines leave on that word, which comes after all the host sent before it: the host
        // stays until they have gone, so that its closing cuts off nothing still on the way to a slower one.
        const auto othersGone = [&mp] {
            return std::none_of(mp.fPlayerIds.begin(), mp.fPlayerIds.end(),
                                [&mp](uint32_t id) { return mp.IsOtherPlayer(id); });
        };
        PumpUntil(othersGone, o.fWaitSeconds);
    } else {
        // A client plays on until the host ends the session.
        PumpUntil([&machine] { return machine.fLeft; }, o.fWaitSeconds);
    }
    result.fOk = true;
    return result;
}

int RunNetworkPlayOptions(const StartOptions& given)
{
    const StartOptions options = WithPathsFromWorkingFolder(given);
    // An address that is none (no port, a port past 65535, no host) finds no session anywhere: refused as the
    // command line's mistake, not reported as a host that did not answer.
    if (!options.fJoinAddress.empty() && !os::IsHostAndPort(options.fJoinAddress)) {
        std::fprintf(stderr, "talvorensia: --join %s is not an address: HOST:PORT (a port from 1 to 65535)\n",
                     QuotedName(options.fJoinAddress).c_str());
        return kExitNotAnAddress;
    }
    const std::string previousFolder = os::GameFolder();
    NetworkPlayOptions o;
    o.fHost = !options.fHostName.empty();
    o.fGameName = options.fHostName;
    o.fGameNameCut = options.fHostNameCut;
    o.fAddress = options.fJoinAddress;
    o.fScenario = options.fAutoPlayScenario;
    o.fLoadPath = options.fNetLoadPath;
    o.fPlayers = options.fNetPlayers;
    o.fSaveSlot = options.fNetSaveSlot;
    o.fFallPower = options.fNetFallPower;
    o.fFallTurn = options.fNetFallTurn;
    o.fDifficulty = options.fDifficulty;
    o.fNote = options.fNetNote;
    // A joining machine's power is played by the scripted person: it trades and answers, so that what a
    // person does at a client's machine is played through every game run this way.
    o.fPerson = !o.fHost;
    // A client without a count plays the host's.
    o.fTurns = options.fTurnsGiven ? options.fAutoPlayTurns : o.fHost ? 1 : 0;
    // As a computer-only run-off: only the game folder's files are read, so every machine names alike, and a
    // folder whose data set is damaged or may not be read ends the start with the reason, as the game played on
    // without it would be another world than the other machines'. The folder's texts, as a machine in a window
    // has them: the notes of the session are told in them.
    bool ownStrings = false;
    if (!TakeRunFolder(options.fGameDir, "digest", ownStrings)) return 1;
    // Where --save-slot saved it, "Save/mult0.tlv", when the working folder holds nothing of that name.
    if (!options.fGameDir.empty()) o.fLoadPath = SavedGamePathOf(options.fNetLoadName, options.fNetLoadPath);
    o.fTurnChecked = [](int32_t turn, const std::string& digest, bool agrees) {
        std::printf("turn %d digest %s%s\n", int(turn), digest.c_str(), agrees ? "" : " differs");
        std::fflush(stdout);
    };
    const NetworkPlayResult result = RunNetworkPlay(o, [](const std::string& address) {
        std::printf("hosting at %s\n", address.c_str());
        std::fflush(stdout);
    });
    if (ownStrings) {
        delete gResourceMgr;
        gResourceMgr = nullptr;
    }
    os::SetGameFolder(previousFolder);
    if (!result.fOk) {
        if (!result.fErrorTold) std::fprintf(stderr, "talvorensia: %s\n", result.fError.c_str());
        return result.fSessionLost ? kExitSessionLost : 1;
    }
    if (o.fPerson) {
        const NetworkPersonCounts& c = result.fPerson;
        std::printf(
            "person bids %d sales %d sold %d offers %d bought %d actions %d proposals %d wars %d attacked %d "
            "industry %d grants %d\n",
            int(c.fBids), int(c.fSalesOffered), int(c.fSold), int(c.fOffersAnswered), int(c.fOffersTaken),
            int(c.fActions), int(c.fProposals), int(c.fWarsJoined), int(c.fNationsAttacked), int(c.fIndustry),
            int(c.fGrants));
        std::fflush(stdout);
    }
    if (result.fOwnPowerLost) {
        std::printf("turns %d slot %d lost\n", int(result.fTurnsPlayed), int(result.fOwnSlot));
        std::fflush(stdout);
        return 0;
    }
    std::printf("turns %d slot %d digest %s world %s refused %d\n", int(result.fTurnsPlayed), int(result.fOwnSlot),
                result.fDigest.c_str(), result.fWorld.c_str(), int(result.fRefused));
    std::fflush(stdout);
    if (result.fTurnsOutOfStep > 0) {
        std::fprintf(stderr, "talvorensia: out of step with the host in %d turns, the first turn %d\n",
                     int(result.fTurnsOutOfStep), int(result.fFirstTurnOutOfStep));
        return 3;
    }
    return 0;
}
