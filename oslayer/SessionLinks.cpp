// TCP and in-process links of the session service.
#include "oslayer/SessionLinks.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <map>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <random>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "oslayer/Session.h"

namespace os {

// Splits and checks session addresses, fills buffers with random bytes and provides two transports
// behind SessionLink and SessionListener. The TCP side resolves a host, opens non-blocking sockets
// and hands each to a link or listener that owns the descriptor and closes it. The in-process side
// keeps a registry of listeners by number; connecting creates one shared PipeState, offers one end
// to the listener and returns the other. Both kinds of link report the same way: a positive count
// for progress, 0 for try again later and -1 for closed or broken, so a caller can poll them
// alike.
bool SplitSessionAddress(const std::string& text, uint16_t defaultPort, std::string& host, uint16_t& port)
{
    std::string portText;
    if (!text.empty() && text[0] == '[') {
        const size_t close = text.find(']');
        if (close == std::string::npos) return false;
        host = text.substr(1, close - 1);
        if (close + 1 < text.size()) {
            if (text[close + 1] != ':') return false;
            portText = text.substr(close + 2);
        }
    } else {
        const size_t colon = text.rfind(':');
        // More than one colon without brackets: a bare IPv6 address, no port.
        if (colon != std::string::npos && text.find(':') == colon) {
            host = text.substr(0, colon);
            portText = text.substr(colon + 1);
        } else {
            host = text;
        }
    }
    if (portText.empty()) {
        port = defaultPort;
        return true;
    }
    if (portText.size() > 5) return false;
    unsigned value = 0;
    for (char c : portText) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + unsigned(c - '0');
    }
    if (value > 65535) return false;
    port = uint16_t(value);
    return true;
}

// Passing 0 as the default port makes a missing port show up as 0, so "example" and "example:0"
// are both refused while "example:80" passes. An empty host such as ":80" is refused too.
bool IsHostAndPort(const std::string& text)
{
    std::string host;
    uint16_t port = 0;
    return SplitSessionAddress(text, 0, host, port) && !host.empty() && port != 0;
}

void FillRandom(uint8_t* into, size_t size)
{
    size_t done = 0;
    while (done < size) {
        // getrandom may deliver fewer bytes than asked, so the loop goes on from where it stopped.
        // An error ends it, and random_device then fills only the bytes still open.
        const ssize_t got = getrandom(into + done, size - done, 0);
        if (got <= 0) break;
        done += size_t(got);
    }
    if (done < size) {
        std::random_device device;
        for (; done < size; ++done) into[done] = uint8_t(device());
    }
}

namespace {

// Taken by ListenTcp and ConnectTcp when the address names no port, which includes a text ending
// in a bare colon.
constexpr uint16_t kDefaultPort = 47650;

void SetNonBlocking(int fd)
{
    const int flags = fcntl(fd, F_GETFL, 0);
    // The flags are read first and O_NONBLOCK is added to them, so that other status flags on the
    // descriptor stay set.
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

class TcpLink final : public SessionLink {
public:
    // Takes over fd, which the destructor closes. connecting is true when connect has only been
    // started; Connected() then has to confirm it before data can move.
    TcpLink(int fd, bool connecting) : fFd(fd), fConnecting(connecting) {}
    ~TcpLink() override { close(fFd); }

    long Read(uint8_t* into, size_t size) override
    {
        // The call that sees the connection made still returns 0; the next call is the first to
        // read from the socket.
        if (fConnecting) return Connected() < 0 ? -1 : 0;
        const ssize_t got = recv(fFd, into, size, 0);
        if (got > 0) return long(got);
        // For a stream socket, recv giving 0 means the peer has ended its side. A size of 0 would
        // give the same result, so callers must ask for at least one byte.
        if (got == 0) return -1;
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
    }

    long Write(const uint8_t* data, size_t size) override
    {
        if (fConnecting) {
            const int c = Connected();
            if (c <= 0) return c;
        }
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
        // SIGPIPE would by default end the process. The count may be less than size, and the
        // caller must send the rest again.
        const ssize_t put = send(fFd, data, size, MSG_NOSIGNAL);
        if (put >= 0) return long(put);
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
    }

    long Waiting() override
    {
        if (fConnecting) return Connected() < 0 ? -1 : 0;
        int count = 0;
        // A count of 0 is the same for an idle connection and a closed one, so only a positive
        // count is answered here.
        if (ioctl(fFd, FIONREAD, &count) == 0 && count > 0) return count;
        uint8_t probe = 0;
        // Peeking at one byte tells idle from closed and leaves the byte in place for Read. If
        // data came in since the count was taken, the answer is 1, even if more waits.
        const ssize_t got = recv(fFd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
        if (got > 0) return long(got);
        if (got == 0) return -1;
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
    }

    // While a connection is being made: 1 made, 0 not yet, -1 failed.
    int Connected()
    {
        if (!fConnecting) return 1;
        pollfd p{fFd, POLLOUT, 0};
        // A timeout of 0 makes this a mere look, so the caller is never held up while the
        // connection is being made.
        if (poll(&p, 1, 0) <= 0) return 0;
        int error = 0;
        socklen_t len = sizeof error;
        // A refused connection ends the wait as well as a made one, so being ready is not enough:
        // SO_ERROR holds the outcome of the connect.
        if (getsockopt(fFd, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) return -1;
        fConnecting = false;
        return 1;
    }

private:
    int fFd;
    bool fConnecting;
};

class TcpListener final : public SessionListener {
public:
    TcpListener(int fd, std::string address) : fFd(fd), fAddress(std::move(address)) {}
    ~TcpListener() override { close(fFd); }

    std::unique_ptr<SessionLink> Accept() override
    {
        const int fd = accept(fFd, nullptr, nullptr);
        // The listening socket is non-blocking, so having no one waiting also ends here; the
        // caller gets no link and asks again later.
        if (fd < 0) return nullptr;
        // On Linux an accepted socket does not inherit O_NONBLOCK from its listener, and without
        // it Read would block the polling caller.
        SetNonBlocking(fd);
        const int one = 1;
        // Small writes go out at once rather than being held back to be joined with later ones.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return std::make_unique<TcpLink>(fd, false);
    }
    std::string Address() const override { return fAddress; }

private:
    int fFd;
    std::string fAddress;
};

// Gives a list the caller must release with freeaddrinfo, or nullptr when the lookup fails. An
// empty host is passed as null, which together with AI_PASSIVE means every local interface.
// AF_UNSPEC lets both IPv4 and IPv6 results in.
addrinfo* Resolve(const std::string& host, uint16_t port, bool passive)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = passive ? AI_PASSIVE : 0;
    addrinfo* found = nullptr;
    const std::string portText = std::to_string(port);
    if (getaddrinfo(host.empty() ? nullptr : host.c_str(), portText.c_str(), &hints, &found) != 0) return nullptr;
    return found;
}

// In-process pipes: two byte queues shared by the two ends.
struct PipeState {
    // Each queue is named after the end that reads it: side A reads toA and writes toB. Nothing
    // here locks, so both ends must be used from one thread or be guarded by the caller.
    std::deque<uint8_t> toA, toB;
    bool closedA = false, closedB = false;
};

class PipeLink final : public SessionLink {
public:
    PipeLink(std::shared_ptr<PipeState> state, bool sideA) : fState(std::move(state)), fSideA(sideA) {}
    // Only the flag is set; the queues live on through the other end's shared pointer, so that
    // what was written before closing can still be read.
    ~PipeLink() override { (fSideA ? fState->closedA : fState->closedB) = true; }

    long Read(uint8_t* into, size_t size) override
    {
        std::deque<uint8_t>& in = fSideA ? fState->toA : fState->toB;
        // The other end's flag counts only once the queue is empty. If the peer writes 10 bytes
        // and goes, reads of 4 give 4, 4, 2 and then -1.
        if (in.empty()) return (fSideA ? fState->closedB : fState->closedA) ? -1 : 0;
        const size_t n = std::min(size, in.size());
        std::copy(in.begin(), in.begin() + ptrdiff_t(n), into);
        in.erase(in.begin(), in.begin() + ptrdiff_t(n));
        return long(n);
    }
    long Waiting() override
    {
        const std::deque<uint8_t>& in = fSideA ? fState->toA : fState->toB;
        if (in.empty()) return (fSideA ? fState->closedB : fState->closedA) ? -1 : 0;
        return long(in.size());
    }
    long Write(const uint8_t* data, size_t size) override
    {
        // Bytes for an end that is gone could never be read, so they are refused. Otherwise the
        // queue has no limit and takes the whole of data in one call.
        if (fSideA ? fState->closedB : fState->closedA) return -1;
        std::deque<uint8_t>& out = fSideA ? fState->toB : fState->toA;
        out.insert(out.end(), data, data + size);
        return long(size);
    }

private:
    std::shared_ptr<PipeState> fState;
    bool fSideA;
};

class PipeListener;
// Maps the number in "local:<n>" to its live listener. The pointers are not owned: the listener's
// constructor enters it and its destructor takes it out, so an entry never outlasts its object.
std::map<int, PipeListener*>& PipeListeners()
{
    static auto* listeners = new std::map<int, PipeListener*>; // never destroyed, as the sessions' list
    return *listeners;
}

class PipeListener final : public SessionListener {
public:
    PipeListener()
    {
        // Numbers start at 1 and are not handed out again when a listener goes, so an old address
        // cannot reach a newer listener.
        static int next = 1;
        fNumber = next++;
        PipeListeners()[fNumber] = this;
    }
    ~PipeListener() override { PipeListeners().erase(fNumber); }
    std::unique_ptr<SessionLink> Accept() override
    {
        if (fWaiting.empty()) return nullptr;
        // Links come out in the order they were offered. Those never accepted are destroyed with
        // the listener, which marks their side closed, so the connecting end then reads -1.
        std::unique_ptr<SessionLink> link = std::move(fWaiting.front());
        fWaiting.pop_front();
        return link;
    }
    std::string Address() const override { return "local:" + std::to_string(fNumber); }
    void Offer(std::unique_ptr<SessionLink> link) { fWaiting.push_back(std::move(link)); }

private:
    int fNumber = 0;
    std::deque<std::unique_ptr<SessionLink>> fWaiting;
};

} // namespace

std::unique_ptr<SessionListener> ListenTcp(const std::string& address, int32_t& result)
{
    std::string host;
    uint16_t port = 0;
    // Set ahead so that each early return and a loop that finds no usable address report failure;
    // only a listener that was made changes it to kSessOk.
    result = kSessErrCannotCreateServer;
    if (!SplitSessionAddress(address, kDefaultPort, host, port)) {
        result = kSessErrInvalidParam;
        return nullptr;
    }
    addrinfo* found = Resolve(host, port, true);
    if (!found) return nullptr;
    // With no host given, IPv6 first: one socket then takes both families where the system allows.
    std::vector<addrinfo*> order;
    for (addrinfo* a = found; a; a = a->ai_next)
        if (host.empty() && a->ai_family == AF_INET6) order.push_back(a);
    for (addrinfo* a = found; a; a = a->ai_next)
        if (!(host.empty() && a->ai_family == AF_INET6)) order.push_back(a);
    std::unique_ptr<SessionListener> listener;
    for (addrinfo* a : order) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        const int one = 1, zero = 0;
        // Lets the port be bound again while old connections on it are still winding down, as
        // after a quick restart.
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // With V6ONLY off, the IPv6 socket can take IPv4 clients as well. The result is not
        // checked, since the socket still serves IPv6 without it.
        if (a->ai_family == AF_INET6) setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &zero, sizeof zero);
        if (bind(fd, a->ai_addr, a->ai_addrlen) != 0 || listen(fd, 16) != 0) {
            close(fd);
            continue;
        }
        SetNonBlocking(fd);
        sockaddr_storage bound{};
        socklen_t len = sizeof bound;
        // The address is read back from the socket because port 0 lets the system choose one; the
        // text then shows the port actually bound.
        getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
        char text[INET6_ADDRSTRLEN] = {};
        std::string shown;
        if (bound.ss_family == AF_INET6) {
            const auto* s6 = reinterpret_cast<const sockaddr_in6*>(&bound);
            inet_ntop(AF_INET6, &s6->sin6_addr, text, sizeof text);
            // The brackets keep the port apart from the colons of the address, so
            // SplitSessionAddress can read this text back.
            shown = "[" + std::string(text) + "]:" + std::to_string(ntohs(s6->sin6_port));
        } else {
            const auto* s4 = reinterpret_cast<const sockaddr_in*>(&bound);
            inet_ntop(AF_INET, &s4->sin_addr, text, sizeof text);
            shown = std::string(text) + ":" + std::to_string(ntohs(s4->sin_port));
        }
        listener = std::make_unique<TcpListener>(fd, shown);
        // One listening socket is enough; the other addresses serve only as fallbacks when an
        // earlier one fails.
        break;
    }
    freeaddrinfo(found);
    if (listener) result = kSessOk;
    return listener;
}

std::unique_ptr<SessionLink> ConnectTcp(const std::string& address, int32_t& result)
{
    std::string host;
    uint16_t port = 0;
    result = kSessErrNoConnection;
    if (!SplitSessionAddress(address, kDefaultPort, host, port) || host.empty() || port == 0) {
        result = kSessErrInvalidParam;
        return nullptr;
    }
    addrinfo* found = Resolve(host, port, false);
    if (!found) return nullptr;
    std::unique_ptr<SessionLink> link;
    for (addrinfo* a = found; a && !link; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        // Must come before connect, which would otherwise block until the connection is made or
        // fails.
        SetNonBlocking(fd);
        const int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            link = std::make_unique<TcpLink>(fd, false);
        } else if (errno == EINPROGRESS) {
            // The connection is under way, and this ends the search through the addresses. kSessOk
            // therefore means only that an attempt began; a later failure shows as -1 from the
            // link.
            link = std::make_unique<TcpLink>(fd, true);
        } else {
            close(fd);
        }
    }
    freeaddrinfo(found);
    if (link) result = kSessOk;
    return link;
}

std::unique_ptr<SessionListener> ListenInProcess(int32_t& result)
{
    result = kSessOk;
    return std::make_unique<PipeListener>();
}

std::unique_ptr<SessionLink> ConnectInProcess(const std::string& address, int32_t& result)
{
    result = kSessErrNoConnection;
    if (address.rfind("local:", 0) != 0) return nullptr;
    // A bare "local:" leaves this at 0, which no listener has, so the lookup below fails as for
    // any unknown number.
    int number = 0;
    for (size_t i = 6; i < address.size() && i < 16; ++i) {
        if (address[i] < '0' || address[i] > '9') return nullptr;
        number = number * 10 + (address[i] - '0');
    }
    const auto it = PipeListeners().find(number);
    if (it == PipeListeners().end()) return nullptr;
    auto state = std::make_shared<PipeState>();
    // The listener's end is side B and the caller's is side A. The caller can write at once: the
    // bytes wait in toB until the link is accepted and read.
    it->second->Offer(std::make_unique<PipeLink>(state, false));
    result = kSessOk;
    return std::make_unique<PipeLink>(state, true);
}

std::string InProcessAddresses()
{
    std::string list;
    // The map is ordered, so addresses come by rising number, such as "local:1,local:3"; with no
    // listeners the text is empty.
    for (const auto& [number, listener] : PipeListeners()) {
        if (!list.empty()) list += ",";
        list += listener->Address();
    }
    return list;
}

} // namespace os
