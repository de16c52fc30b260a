// A slow link for the process tests of network play: a relay on the loop-back between one machine and the
// host, run in a child process of its own, that passes the session's frames on whole and in order, each
// way, holding each game message (a data frame) a while first. It may also hold the host's question about a
// restored seat ('chal') at the link's worst moment: until the machine has sent a phase report, a few seconds
// at most. The relay listens on a port the system gives; a machine joins the relay's address instead of the
// host's.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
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

namespace slowlink {

struct SlowLinkOptions {
    int holdMs = 30;                  // each game message, each way
    bool questionAfterReport = false; // the host's question about a restored seat, until the machine's report
    int mostMs = 3000;                // that at most this long
};

namespace detail {

using Clock = std::chrono::steady_clock;

// One way of one link: the frames taken from `from`, each with the time it may go on to `to`.
struct Way {
    os::FrameAssembler in;
    struct Frame {
        Clock::time_point due;
        std::vector<uint8_t> bytes; // length and body
        bool held = false;          // a message held at the link's worst moment
    };
    std::deque<Frame> frames;
    std::vector<uint8_t> out; // bytes on their way, written as the link takes them
    size_t outAt = 0;
    Clock::time_point lastDue{};
    bool closed = false; // its source has closed: what it holds still goes on, then the link closes
    Clock::time_point heldSince{}; // a held message reached the head of the way
};

struct Pair {
    std::unique_ptr<os::SessionLink> joiner, host;
    Way up, down; // joiner to host, host to joiner
    bool reported = false; // the joiner sent a phase report
};

// The game message inside a data frame's body (kind, from, to, then the message), or empty.
inline std::vector<uint8_t> GameMessageOf(const std::vector<uint8_t>& body)
{
    os::DataFrame frame;
    if (body.empty() || body[0] != os::kFrameData || !os::DecodeData(body, frame)) return {};
    return frame.bytes;
}

inline uint32_t MessageType(const std::vector<uint8_t>& m)
{
    return m.size() >= kNetMsgHeaderBytes ? os::LoadU32LE(m.data() + kNetHeaderType) : 0;
}

// Takes what one side gave; false when that side has closed.
inline bool Take(os::SessionLink& from, Way& way, const SlowLinkOptions& o, Pair& pair, bool upward)
{
    uint8_t buffer[65536];
    bool open = true;
    for (;;) {
        const long got = from.Read(buffer, sizeof buffer);
        if (got < 0) open = false;
        if (got <= 0) break;
        way.in.Feed(buffer, size_t(got));
    }
    std::vector<uint8_t> body;
    while (way.in.Next(body) == os::FrameAssembler::Take::kFrame) {
        const std::vector<uint8_t> message = GameMessageOf(body);
        Way::Frame f;
        const Clock::time_point now = Clock::now();
        f.due = std::max(way.lastDue, message.empty() ? now : now + std::chrono::milliseconds(o.holdMs));
        way.lastDue = f.due;
        const uint32_t type = MessageType(message);
        if (upward && type == kMsgPhaseDone) pair.reported = true;
        if (!upward && type == kMsgGameControl && message.size() >= netf::kControlKind.End() &&
            os::LoadU32LE(message.data() + netf::kControlKind.offset) == os::MakeFourCC("chal"))
            f.held = o.questionAfterReport;
        os::AppendFrame(f.bytes, body);
        way.frames.push_back(std::move(f));
    }
    return open;
}

// Passes on what is due; false when the receiving side has closed. `until` is what a held message waits for.
inline bool Give(os::SessionLink& to, Way& way, const SlowLinkOptions& o, bool until)
{
    const Clock::time_point now = Clock::now();
    while (!way.frames.empty() && way.frames.front().due <= now) {
        Way::Frame& f = way.frames.front();
        if (f.held) {
            if (way.heldSince == Clock::time_point{}) way.heldSince = now;
            if (!until && now - way.heldSince < std::chrono::milliseconds(o.mostMs)) break;
            way.heldSince = {};
        }
        way.out.insert(way.out.end(), f.bytes.begin(), f.bytes.end());
        way.frames.pop_front();
    }
    while (way.outAt < way.out.size()) {
        const long put = to.Write(way.out.data() + way.outAt, way.out.size() - way.outAt);
        if (put < 0) return false;
        if (put == 0) break;
        way.outAt += size_t(put);
    }
    if (way.outAt == way.out.size()) {
        way.out.clear();
        way.outAt = 0;
    }
    return true;
}

inline bool Drained(const Way& way) { return way.frames.empty() && way.out.empty(); }

// The relay's loop, in the child: until the parent's end of `control` closes.
[[noreturn]] inline void Relay(os::SessionListener& listener, const std::string& hostAddress,
                               const SlowLinkOptions& o, int control)
{
    std::vector<std::unique_ptr<Pair>> pairs;
    for (;;) {
        pollfd p{control, POLLIN, 0};
        if (poll(&p, 1, 0) > 0) childexit::ExitChild(0); // the parent has gone or is done
        while (std::unique_ptr<os::SessionLink> joiner = listener.Accept()) {
            int32_t result = 0;
            auto pair = std::make_unique<Pair>();
            pair->joiner = std::move(joiner);
            pair->host = os::ConnectTcp(hostAddress, result);
            if (pair->host) pairs.push_back(std::move(pair));
        }
        for (auto& pair : pairs) {
            Pair& q = *pair;
            if (!q.up.closed && !Take(*q.joiner, q.up, o, q, true)) q.up.closed = true;
            if (!q.down.closed && !Take(*q.host, q.down, o, q, false)) q.down.closed = true;
            // A side that takes nothing more ends the link at once.
            if (!Give(*q.host, q.up, o, false) || !Give(*q.joiner, q.down, o, q.reported)) {
                for (Way* way : {&q.up, &q.down}) {
                    way->closed = true;
                    way->frames.clear();
                    way->out.clear();
                }
            }
        }
        // A link one side closed ends once what that side sent has gone on.
        std::erase_if(pairs, [](const std::unique_ptr<Pair>& q) {
            return (q->up.closed && Drained(q->up)) || (q->down.closed && Drained(q->down));
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace detail

// The relay to the host at `hostAddress`, started in a child process; Address() is empty when it could not
// start. It ends with this object.
class SlowLink {
public:
    SlowLink(const std::string& hostAddress, const SlowLinkOptions& options)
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
            detail::Relay(*listener, hostAddress, options, control[0]);
        }
        close(control[0]);
        close(said[1]);
        fControl = control[1];
        if (fPid > 0) fAddress = childprocess::ReadLine(said[0], 10000);
        close(said[0]);
    }
    ~SlowLink()
    {
        if (fControl >= 0) close(fControl);
        if (fPid > 0) childprocess::Reap(fPid, 5000);
    }
    SlowLink(const SlowLink&) = delete;
    SlowLink& operator=(const SlowLink&) = delete;

    const std::string& Address() const { return fAddress; }

private:
    pid_t fPid = -1;
    int fControl = -1;
    std::string fAddress;
};

} // namespace slowlink
