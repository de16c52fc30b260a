// A person who joins a network game from the window: this test's program on the headless back end, driven by
// clicks and keys as a person plays, and the host's machine in a child process on the loop-back (the scripted
// --host of the command line, or a host of the test's own that does one thing). The window joins from the start
// menu's Network Game, takes a seat in the lounge and plays; the other machine's words come through a pipe.
// The program's clock is virtual, the other machine's real: every wait for the other machine runs the window's
// loop in small steps against the wall clock, and ends after a bound.
#pragma once

#include "ScreenSession.h"
#include "TurnReports.h"
#include "app/GameMain.h"
#include "app/NewGame.h"
#include "framework/TWindow.h"
#include "framework/USmallViews.h"
#include "framework/UTextWidgets.h"
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "oslayer/App.h"
#include "oslayer/Headless.h"
#include "oslayer/Session.h"
#include "oslayer/Settings.h"
#include "oslayer/WindowMessages.h"
#include "screens/shell/GameSetupPicture.h"
#include "screens/shell/LoungeViews.h"
#include "screens/shell/MadnessButton.h"
#include "support/ChildExit.h"
#include "support/ChildProcess.h"
#include "world/map/UMap.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace windowjoiner {

// Another machine of the game: a child process of this test, its standard output a pipe read without waiting.
class OtherMachine {
public:
    // The child runs `part` and ends with its result.
    explicit OtherMachine(const std::function<int()>& part)
    {
        int out[2];
        if (pipe(out) != 0) return;
        std::fflush(stdout);
        fPid = fork();
        if (fPid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            childexit::ExitChild(part());
        }
        close(out[1]);
        fOut = out[0];
    }
    ~OtherMachine()
    {
        if (fPid > 0) childprocess::Reap(fPid, 100);
        if (fOut >= 0) close(fOut);
    }
    OtherMachine(const OtherMachine&) = delete;
    OtherMachine& operator=(const OtherMachine&) = delete;

    bool Started() const { return fPid > 0 && fOut >= 0; }
    // Takes the whole lines the machine has written so far.
    void ReadWhatCame()
    {
        for (;;) {
            pollfd p{fOut, POLLIN, 0};
            if (fOut < 0 || poll(&p, 1, 0) <= 0) return;
            char buffer[512];
            const ssize_t got = read(fOut, buffer, sizeof buffer);
            if (got <= 0) return;
            fPartLine.append(buffer, size_t(got));
            for (size_t end = fPartLine.find('\n'); end != std::string::npos; end = fPartLine.find('\n')) {
                fLines.push_back(fPartLine.substr(0, end));
                fPartLine.erase(0, end + 1);
            }
        }
    }
    bool Said(const std::string& line) const { return std::find(fLines.begin(), fLines.end(), line) != fLines.end(); }
    // The first line that starts so, empty when none came.
    std::string LineStarting(const std::string& start) const
    {
        for (const std::string& line : fLines)
            if (line.rfind(start, 0) == 0) return line;
        return {};
    }
    // Whether the process has ended, and with what.
    bool Ended(int& code)
    {
        if (fPid <= 0) return true;
        int status = 0;
        if (waitpid(fPid, &status, WNOHANG) != fPid) return false;
        fPid = -1;
        code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
    }

    std::vector<std::string> fLines;

private:
    pid_t fPid = -1;
    int fOut = -1;
    std::string fPartLine;
};

// A message box as the person at the window saw it.
struct BoxSeen {
    std::string fCaption;  // its title
    std::string fText;     // its words
    int16_t fCoat = -1;    // the coat of arms it shows, -1 none
    bool fReply = false;   // it offers a reply button
    std::string fReplyHelp; // what the information bar says of that button
};

// The person reads every message box the game poses while it lives: what each shows is kept, and `reply` says
// whether to answer it with its reply button (where it has one) rather than its OK. `holdWhile` keeps a box
// up, unread, while it says so (a person who reads slowly). A timer of its own looks every 20 ms.
class BoxWatcher {
public:
    BoxWatcher(os::TargetId timer, std::function<bool(const BoxSeen&)> reply = {},
               std::function<bool()> holdWhile = {})
        : fTimer(timer)
    {
        Seen().clear();
        Reply() = std::move(reply);
        HoldWhile() = std::move(holdWhile);
        LastRead() = nullptr;
        os::SetMessageHandler(fTimer, [](const os::Message& m) -> intptr_t {
            if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
            TWindow* box = gModalWindows.front();
            auto* title = dynamic_cast<TStaticText*>(box->FindSubView(MakeFourCC("titl")));
            auto* info = dynamic_cast<TStaticText*>(box->FindSubView(MakeFourCC("info")));
            if (!title || !info || box == LastRead()) return 0;
            if (HoldWhile() && HoldWhile()()) return 0;
            LastRead() = box;
            BoxSeen seen;
            seen.fCaption = title->GetText();
            seen.fText = info->GetText();
            if (auto* coat = dynamic_cast<TPicture*>(box->FindSubView(MakeFourCC("coat"))); coat && coat->fShown)
                seen.fCoat = coat->fPictureId;
            TView* reply = box->FindSubView(MakeFourCC("rsvp"));
            seen.fReply = reply && reply->fShown && reply->IsEnabled();
            if (reply) seen.fReplyHelp = reply->fHelpText;
            Seen().push_back(seen);
            // As the person saw it, for a person to look at (TV_KEEP_FRAMES names a folder).
            if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
                os::ComposeAndPresent();
                os::headless::WriteFrameBmp(std::string(keep) + "/note" + std::to_string(Seen().size()) +
                                            ".bmp");
            }
            // Pressed as a person presses it: the pointer over the button, down and up.
            TView* button = seen.fReply && Reply() && Reply()(seen) ? reply : box->FindSubView(MakeFourCC("okay"));
            if (!button) {
                box->Dismiss(MakeFourCC("okay"), true);
                return 0;
            }
            const Rect r = button->GetGlobalFrame();
            const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
            os::headless::QueueMouseDown(os::NowMs() + 1, x, y);
            os::headless::QueueMouseUp(os::NowMs() + 30, x, y);
            return 0;
        });
        os::SetTimer(fTimer, 1, 20);
    }
    ~BoxWatcher()
    {
        os::KillTimer(fTimer, 1);
        os::SetMessageHandler(fTimer, {});
        Reply() = {};
        HoldWhile() = {};
    }
    BoxWatcher(const BoxWatcher&) = delete;
    BoxWatcher& operator=(const BoxWatcher&) = delete;

    static std::vector<BoxSeen>& Seen()
    {
        static std::vector<BoxSeen> seen;
        return seen;
    }

private:
    static std::function<bool(const BoxSeen&)>& Reply()
    {
        static std::function<bool(const BoxSeen&)> reply;
        return reply;
    }
    static std::function<bool()>& HoldWhile()
    {
        static std::function<bool()> hold;
        return hold;
    }
    static TWindow*& LastRead()
    {
        static TWindow* last = nullptr;
        return last;
    }
    os::TargetId fTimer;
};

class WindowJoinerTest : public ScreenSessionTest {
protected:
    static constexpr os::TargetId kJoinWatcher = 0x7FFF7B01;
    static constexpr int kWaitSeconds = 120;

    std::unique_ptr<OtherMachine> fHost;
    std::string fHostDir; // the host's game folder: the data set's Data, a Save of its own
    std::string fAddress; // where the host's session listens
    // What the join dialog showed: the games found, and each part's help as the information bar showed it
    // with the pointer over the part.
    std::vector<std::string> fGamesFound;
    std::vector<std::pair<std::string, std::string>> fJoinDialogBar;

    void SetUp() override
    {
        ScreenSessionTest::SetUp();
        fHostDir = fGame + "-host";
        std::filesystem::create_directories(fHostDir + "/Save");
        std::filesystem::create_directory_symlink(sMaster + "/Data", fHostDir + "/Data");
    }
    void TearDown() override
    {
        os::SetMessageHandler(kJoinWatcher, {});
        fHost.reset();
        ScreenSessionTest::TearDown();
        std::filesystem::remove_all(fHostDir);
    }

    // The host's machine; false when it gave no address.
    bool StartHost(const std::function<int()>& part)
    {
        fHost = std::make_unique<OtherMachine>(part);
        if (!fHost->Started()) return false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kWaitSeconds);
        const std::string prefix = "hosting at ";
        while (std::chrono::steady_clock::now() < end) {
            fHost->ReadWhatCame();
            const std::string line = fHost->LineStarting(prefix);
            if (!line.empty()) {
                fAddress = line.substr(prefix.size());
                return true;
            }
            int code = 0;
            if (fHost->Ended(code)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // The scripted host of the command line (--host NAME and the switches given) in the host's game folder.
    bool StartScriptedHost(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"talvorensia", "--game-dir", fHostDir});
        return StartHost([args]() mutable {
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            return RunTalvorensia(int(argv.size()), argv.data());
        });
    }

    // Runs the window's loop until `done`, or the wall clock's bound passes; what the host says is read meanwhile.
    template <typename Test> bool WaitFor(Test done, int seconds = kWaitSeconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            Run(20);
            if (fHost) fHost->ReadWhatCame();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // The window's loop for a while of the wall clock, whatever happens.
    void RunForSeconds(int seconds)
    {
        WaitFor([] { return false; }, seconds);
    }
    // Where the window stands and what the host said, for a failure's message.
    std::string WhereItStands() const
    {
        std::string where = "screen " + std::to_string(gViewMgr ? gViewMgr->fCurrentScreen : -1) + " phase " +
                            std::to_string(gSimMgr ? gSimMgr->fPhase : -1) + " turn " +
                            std::to_string(gSimMgr ? gSimMgr->fTurn : -1) + " role " +
                            std::to_string(gSimMgr ? gSimMgr->fNetworkRole : -1) + " new games asked " +
                            std::to_string(StartGameRequests());
        if (gMultiplayerMgr)
            where += " session " + std::to_string(gMultiplayerMgr->fSessionState) + " phase code " +
                     std::to_string(gMultiplayerMgr->fPhaseCode) + " mask " + std::to_string(gMultiplayerMgr->fPlayerMask) +
                     " refused " + std::to_string(gMultiplayerMgr->fRefusedMessages);
        if (!gModalWindows.empty()) {
            TView* dialog = gModalWindows.front()->FindSubView(MakeFourCC("DLOG"));
            where += std::string(" modal ") + (dialog ? dialog->GetRuntimeClass()->fClassName : "window");
            if (auto* info = dynamic_cast<TStaticText*>(gModalWindows.front()->FindSubView(MakeFourCC("info"))))
                where += " \"" + info->GetText() + "\"";
        }
        for (const BoxSeen& box : BoxWatcher::Seen()) where += "\n  box: " + box.fCaption + ": " + box.fText;
        if (fHost)
            for (const std::string& line : fHost->fLines) where += "\n  host: " + line;
        return where;
    }
    bool HostSaid(const std::string& line)
    {
        return WaitFor([this, &line] { return fHost->Said(line); });
    }

    // The network set-up's line of the TCP provider; null when the set-up is not shown.
    static TView* TcpProviderLine()
    {
        auto* protocols = dynamic_cast<TRadioTextCluster*>(Find("prot"));
        if (!protocols) return nullptr;
        for (TView* item : protocols->fSubViews)
            if (item->fUserValue >= 0 && size_t(item->fUserValue) < gNetProviders.size() &&
                gNetProviders[size_t(item->fUserValue)].fGuid == os::kSessProviderTcp)
                return item;
        return nullptr;
    }

    // From the start menu to the lounge of the host's game, as a person goes: the host's address in the setting
    // the README names, Network Game, the TCP line, Join a Game, the join dialog's OK (the pointer first over each
    // of its parts, whose help is kept); then the host's world is made here.
    bool JoinFromTheStartMenu()
    {
        os::SettingsKey("Orvane", "Talvorensia").SetString(kNetSearchSetting, fAddress);
        if (!Start()) return false;
        gDirectPlay.fSearchAddresses = fAddress;
        Click("mult");
        if (!RunUntil([] { return dynamic_cast<TGameSetupMultiplayerPicture*>(Main()) != nullptr; })) return false;
        TView* tcp = TcpProviderLine();
        if (!tcp) return false;
        ClickView(tcp);
        static WindowJoinerTest* sTest;
        sTest = this;
        fGamesFound.clear();
        fJoinDialogBar.clear();
        os::SetMessageHandler(kJoinWatcher, [](const os::Message& m) -> intptr_t {
            if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
            TWindow* window = gModalWindows.front();
            auto* dialog = dynamic_cast<TJoinSelectorDialog*>(window->FindSubView(MakeFourCC("DLOG")));
            if (!dialog || !sTest->fGamesFound.empty()) return 0;
            if (auto* games = dynamic_cast<TRadioTextCluster*>(dialog->FindSubView(MakeFourCC("game"))))
                for (TView* item : games->fSubViews)
                    if (auto* text = dynamic_cast<TStaticText*>(item)) sTest->fGamesFound.push_back(text->GetText());
            const std::pair<const char*, FourCC> parts[] = {{"name", MakeFourCC("name")},
                                                            {"game", MakeFourCC("game")},
                                                            {"canc", MakeFourCC("canc")},
                                                            {"okay", MakeFourCC("okay")}};
            for (const auto& [id, identifier] : parts) {
                TView* part = dialog->FindSubView(identifier);
                if (!part) continue;
                const Rect r = part->GetGlobalFrame();
                os::headless::QueueMouseMove(os::NowMs() + 1, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
                sTest->Run(100);
                sTest->fJoinDialogBar.emplace_back(id, gInfoBar ? gInfoBar->GetText() : std::string());
            }
            sTest->ClickView(dialog->FindSubView(MakeFourCC("okay")));
            return 0;
        });
        os::SetTimer(kJoinWatcher, 1, 20);
        Click("join");
        const bool inLounge = WaitFor([] {
            return dynamic_cast<TLoungeDialog*>(Main()) != nullptr && gMultiplayerMgr &&
                   gMultiplayerMgr->fSessionState == kSessionInit && gMapMgr && gMapMgr->fMapMade;
        });
        os::KillTimer(kJoinWatcher, 1);
        os::SetMessageHandler(kJoinWatcher, {});
        return inLounge;
    }

    // A click on the seat's row in the lounge, as a person takes a great power.
    void ClickSeat(int slot)
    {
        TView* main = Main();
        ClickView(main ? main->FindSubView(MakeFourCC("pik0") + FourCC(slot)) : nullptr);
    }
    // The same; true once the host gave it.
    bool TakeSeat(int slot)
    {
        ClickSeat(slot);
        return WaitFor([slot] { return FindOwnSlot() == slot; });
    }

    // The message window open on the screen, null none.
    static TWindow* Composer()
    {
        for (TWindow* window : gWindowList)
            if (IsLiveWindow(window) && dynamic_cast<TMultiMessagePicture*>(window->FindSubView(MakeFourCC("DLOG"))))
                return window;
        return nullptr;
    }
    // The message window's boxes as it opened: the ticked ones' slots, and each box's help.
    struct ComposerBoxes {
        std::vector<int> fTicked;
        std::vector<std::string> fHelp;
    };
    static ComposerBoxes BoxesOf(TWindow* composer)
    {
        ComposerBoxes boxes;
        for (int k = 0; k < kNumSlots; ++k) {
            auto* box = dynamic_cast<TMadnessButton*>(composer->FindSubView(MakeFourCC("box0") + FourCC(k)));
            if (!box) continue;
            if (box->fEnabled && box->fChecked) boxes.fTicked.push_back(k);
            boxes.fHelp.push_back(box->fHelpText);
        }
        return boxes;
    }
    // Types the words into the open message window and presses its OK; false when no window is open or the
    // words did not arrive in its field.
    bool WriteAndSend(const std::string& words)
    {
        TWindow* composer = Composer();
        if (!composer) return false;
        auto* field = dynamic_cast<TEditText*>(composer->FindSubView(MakeFourCC("mesg")));
        if (!field) return false;
        os::headless::QueueText(os::NowMs() + 1, words);
        Run(200);
        if (field->GetText() != words) {
            ADD_FAILURE() << "the message window's field holds \"" << field->GetText() << "\"";
            return false;
        }
        ClickView(composer->FindSubView(MakeFourCC("okay")));
        return Composer() == nullptr;
    }
};


} // namespace windowjoiner
