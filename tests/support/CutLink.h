// A link that is cut at a chosen moment of a turn, for the process tests of a joining machine whose link
// drops: a relay on the loop-back between one machine and the host, run in a child process of its own, that
// passes the session's frames on whole and in order, each way, and cuts the link once, when the moment comes.
// The moments are told by the game messages that pass: the machine's report of its turn's end (the phase its
// player ends the turn in), the host's order to proceed that closes that meeting, and the machine's next
// report after it. The frame of the moment is not passed on: the link dies with it on the way.
//
// A cut the host notices closes both sides at once (a machine's network gone: the host sees its link close);
// a cut it does not notice closes the machine's side only and keeps the host's open, silent (a link that died
// somewhere between: the host hears nothing from it until its silence is judged). A machine that joins again
// comes through the relay too, on a new link that is never cut. The relay says "cut" on its pipe when it has
// cut.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "net/NetMsg.h"
#include "oslayer/Bytes.h"
#include "oslayer/SessionFrames.h"
#include "oslayer/SessionLinks.h"
#include "support/ChildExit.h"
#include "support/ChildProcess.h"
#include "world/turn/TSimMgr.h"

namespace cutlink {

enum class Moment {
    kBeforeTurnEnd, // the machine's report of the turn's end goes up: the host never gets it
    kDuringTurnEnd, // the report is in, and the host's order to proceed comes down: the machine never gets it
    kAfterTurnEnd,  // the order to proceed is through, and the machine's next report goes up
};

struct CutOptions {
    Moment moment = Moment::kDuringTurnEnd;
    int turnEnd = 1;         // the machine's first, second ... turn's end
    bool hostNotices = true; // both sides closed at once; false: the host's side kept open and silent
};

namespace detail {

struct Side {
    std::unique_ptr<os::SessionLink> link;
    os::FrameAssembler in;
    std::vector<uint8_t> out; // frames on their way to this side
    bool closed = false;
};

struct Pair {
    Side joiner, host;
    bool silentHost = false; // cut without the host's knowing: its side is read and never written
};

// The game message a frame's body carries: its type and phase code (0 and -1 when it carries none).
struct Carried {
    uint32_t type = 0;
    int16_t phase = -1;
};
inline Carried CarriedBy(const std::vector<uint8_t>& body)
{
    os::DataFrame frame;
    if (body.empty() || body[0] != os::kFrameData || !os::DecodeData(body, frame)) return {};
    const NetMessage m(frame.bytes);
    if (CheckNetMessage(m.Bytes()) != NetMsgCheck::kOk) return {};
    return {m.Type(), m.PhaseCode()};
}

// Where the turn stands for the cut: the machine's turn-end reports counted, the awaited order to proceed.
struct Watch {
    int reports = 0;
    bool awaitingProceed = false;
    bool proceedPassed = false;
    bool cut = false;
};

// Whether this frame is the moment: the link is cut with it.
inline bool IsMoment(const CutOptions& o, Watch& w, const Carried& c, bool upward)
{
    if (w.cut) return false;
    if (upward && c.type == kMsgPhaseDone && w.proceedPassed) return o.moment == Moment::kAfterTurnEnd;
    if (upward && c.type == kMsgPhaseDone && c.phase == kPhWaitingToEndTurn && ++w.reports == o.turnEnd) {
        if (o.moment == Moment::kBeforeTurnEnd) return true;
        w.awaitingProceed = true;
    }
    if (!upward && c.type == kMsgProceed && w.awaitingProceed) {
        w.awaitingProceed = false;
        if (o.moment == Moment::kDuringTurnEnd) return true;
        w.proceedPassed = true;
    }
    return false;
}

inline bool ReadInto(Side& from)
{
    uint8_t buffer[65536];
    for (;;) {
        const long got = from.link->Read(buffer, sizeof buffer);
        if (got < 0) return false;
        if (got == 0) return true;
        from.in.Feed(buffer, size_t(got));
    }
}

inline bool Flush(Side& to)
{
    size_t at = 0;
    while (at < to.out.size()) {
        const long put = to.link->Write(to.out.data() + at, to.out.size() - at);
        if (put < 0) return false;
        if (put == 0) break;
        at += size_t(put);
    }
    to.out.erase(to.out.begin(), to.out.begin() + long(at));
    return true;
}

// The relay's loop, in the child: until the parent's end of `control` closes.
[[noreturn]] inline void Relay(os::SessionListener& listener, const std::string& hostAddress,
                               const CutOptions& o, int control, int said)
{
    std::vector<std::unique_ptr<Pair>> pairs;
    Watch watch;
    for (;;) {
        pollfd p{control, POLLIN, 0};
        if (poll(&p, 1, 0) > 0) childexit::ExitChild(0);
        while (std::unique_ptr<os::SessionLink> joiner = listener.Accept()) {
            int32_t result = 0;
            auto pair = std::make_unique<Pair>();
            pair->joiner.link = std::move(joiner);
            pair->host.link = os::ConnectTcp(hostAddress, result);
            if (pair->host.link) pairs.push_back(std::move(pair));
        }
        for (auto& pair : pairs) {
            Pair& q = *pair;
            if (q.silentHost) {
                // Read and forgotten, so that the host's writes never wait on this side; nothing goes back.
                if (!ReadInto(q.host)) q.host.closed = true;
                std::vector<uint8_t> body;
                while (q.host.in.Next(body) == os::FrameAssembler::Take::kFrame) {
                }
                continue;
            }
            const struct {
                Side& from;
                Side& to;
                bool upward;
            } ways[] = {{q.joiner, q.host, true}, {q.host, q.joiner, false}};
            for (const auto& way : ways) {
                if (q.silentHost) break;
                if (!way.from.closed && way.from.link) {
                    if (!ReadInto(way.from)) way.from.closed = true;
                    std::vector<uint8_t> body;
                    while (way.from.in.Next(body) == os::FrameAssembler::Take::kFrame) {
                        if (IsMoment(o, watch, CarriedBy(body), way.upward)) {
                            watch.cut = true;
                            q.joiner.closed = true;
                            q.joiner.link.reset();
                            if (o.hostNotices) {
                                q.host.closed = true;
                                q.host.link.reset();
                            } else {
                                q.silentHost = true;
                            }
                            childprocess::WriteLine(said, "cut");
                            break;
                        }
                        os::AppendFrame(way.to.out, body);
                    }
                }
                if (!way.to.closed && way.to.link && !Flush(way.to)) way.to.closed = true;
            }
        }
        // A link one side closed ends once what that side sent has gone on to the other (a silent host's side
        // stays until the host closes it).
        std::erase_if(pairs, [](const std::unique_ptr<Pair>& q) {
            if (q->silentHost) return q->host.closed;
            return (q->joiner.closed && (q->host.closed || q->host.out.empty())) ||
                   (q->host.closed && (q->joiner.closed || q->joiner.out.empty()));
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace detail

// The relay to the host at `hostAddress`, started in a child process; Address() is empty when it could not
// start. It ends with this object.
class CutLink {
public:
    CutLink(const std::string& hostAddress, const CutOptions& options)
    {
        int control[2], said[2];
        if (pipe(control) != 0) return;
        if (pipe(said) != 0) {
            close(control[0]);
            close(control[1]);
            return;
        }
        fPid = fork();
        if (fPid == 0) {
            close(control[1]);
            close(said[0]);
            int32_t result = 0;
            std::unique_ptr<os::SessionListener> listener = os::ListenTcp("127.0.0.1:0", result);
            childprocess::WriteLine(said[1], listener ? listener->Address() : std::string());
            if (!listener) childexit::ExitChild(1);
            detail::Relay(*listener, hostAddress, options, control[0], said[1]);
        }
        close(control[0]);
        close(said[1]);
        fControl = control[1];
        fSaid = said[0];
        if (fPid > 0) fAddress = childprocess::ReadLine(fSaid, 10000);
    }
    ~CutLink()
    {
        if (fControl >= 0) close(fControl);
        if (fPid > 0) childprocess::Reap(fPid, 5000);
        if (fSaid >= 0) close(fSaid);
    }
    CutLink(const CutLink&) = delete;
    CutLink& operator=(const CutLink&) = delete;

    const std::string& Address() const { return fAddress; }
    // Whether the relay has cut the link, waiting for its word at most as long as given.
    bool Cut(int waitMs)
    {
        if (!fCut && fSaid >= 0) fCut = childprocess::ReadLine(fSaid, waitMs) == "cut";
        return fCut;
    }

private:
    pid_t fPid = -1;
    int fControl = -1;
    int fSaid = -1;
    std::string fAddress;
    bool fCut = false;
};

} // namespace cutlink
