// The byte links under the session service: TCP sockets (IPv4 and IPv6) and in-process pipes. Both are
// non-blocking; the service polls them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace os {

class SessionLink {
public:
    virtual ~SessionLink() = default;
    // Bytes read (> 0), 0 when none wait, -1 when the link is closed or broken.
    virtual long Read(uint8_t* into, size_t size) = 0;
    // Bytes taken (>= 0; 0 when the link cannot take more now), -1 when the link is closed or broken.
    virtual long Write(const uint8_t* data, size_t size) = 0;
    // Bytes that arrived and wait unread (without taking them); -1 when nothing waits and the link is closed.
    virtual long Waiting() = 0;
};

class SessionListener {
public:
    virtual ~SessionListener() = default;
    // The next link waiting to be accepted, or none.
    virtual std::unique_ptr<SessionLink> Accept() = 0;
    // "host:port" as bound.
    virtual std::string Address() const = 0;
};

// "host:port", "[v6]:port", "host" (port = defaultPort). False for a text that names no port.
bool SplitSessionAddress(const std::string& text, uint16_t defaultPort, std::string& host, uint16_t& port);
// Whether a text is an address as a join names it: a host and its port (1-65535), "host:port" or "[v6]:port".
bool IsHostAndPort(const std::string& text);

// TCP: listen ("" host = every interface, both families where the system allows) and connect
// (non-blocking: the link reads and takes nothing until the connection is made, -1 when it failed).
std::unique_ptr<SessionListener> ListenTcp(const std::string& address, int32_t& result);
std::unique_ptr<SessionLink> ConnectTcp(const std::string& address, int32_t& result);

// In-process: listeners are named "local:<n>"; a connect makes a pipe pair.
std::unique_ptr<SessionListener> ListenInProcess(int32_t& result);
std::unique_ptr<SessionLink> ConnectInProcess(const std::string& address, int32_t& result);
// Every in-process listener's address, for a search.
std::string InProcessAddresses();

// Random bytes for ids, salts and nonces.
void FillRandom(uint8_t* into, size_t size);

} // namespace os
