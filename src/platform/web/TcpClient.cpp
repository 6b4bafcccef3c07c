// The hub connection in the browser: a WebSocket whose binary messages carry the same framed bytes as the
// TCP stream (the hub's WebSocket port). The browser opens, sends and receives between frames; this class
// keeps what arrived for receive() and what was written before the socket opened.
//
// connect() cannot wait in a page: it starts the socket and answers Connected unless the address is
// unusable; a socket that then fails to open is reported like a broken connection, by the next write or
// receive, so the hub client reconnects as after any loss.
#include "platform/TcpClient.h"

#include <emscripten/websocket.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace platform {

// wss:// marks a client whose connection is secure().
struct TcpClient::Tls {};

void TcpClient::TlsDeleter::operator()(Tls* tls) const { delete tls; }

namespace {

// What the browser reported of one socket, by its handle (a TcpClient holds the handle in fd_).
struct Socket {
    std::string received;  // bytes of binary messages not yet taken by receive()
    std::string unsent;    // written before the socket opened
    bool open = false;
    bool closed = false;  // the peer closed cleanly
    bool failed = false;  // refused, broken, or closed with an error
};

std::map<int, Socket>& sockets()
{
    static std::map<int, Socket> all;
    return all;
}

Socket* find(int handle)
{
    const auto it = sockets().find(handle);
    return it == sockets().end() ? nullptr : &it->second;
}

bool sendNow(int handle, std::string_view bytes)
{
    if (bytes.empty()) return true;
    return emscripten_websocket_send_binary(handle, const_cast<char*>(bytes.data()), static_cast<std::uint32_t>(bytes.size())) ==
        EMSCRIPTEN_RESULT_SUCCESS;
}

EM_BOOL onOpen(int, const EmscriptenWebSocketOpenEvent* event, void*)
{
    if (Socket* s = find(event->socket)) {
        s->open = true;
        if (!sendNow(event->socket, s->unsent)) s->failed = true;
        s->unsent.clear();
    }
    return EM_TRUE;
}

EM_BOOL onMessage(int, const EmscriptenWebSocketMessageEvent* event, void*)
{
    Socket* s = find(event->socket);
    if (!s) return EM_TRUE;
    // The hub speaks binary only: a text message is no part of the stream.
    if (event->isText) {
        s->failed = true;
        return EM_TRUE;
    }
    s->received.append(reinterpret_cast<const char*>(event->data), event->numBytes);
    return EM_TRUE;
}

EM_BOOL onError(int, const EmscriptenWebSocketErrorEvent* event, void*)
{
    if (Socket* s = find(event->socket)) s->failed = true;
    return EM_TRUE;
}

EM_BOOL onClose(int, const EmscriptenWebSocketCloseEvent* event, void*)
{
    if (Socket* s = find(event->socket)) {
        if (event->wasClean && s->open)
            s->closed = true;
        else
            s->failed = true;
    }
    return EM_TRUE;
}

void forget(int handle)
{
    if (handle <= 0) return;
    sockets().erase(handle);
    // Bytes already handed to the browser still go out before its closing handshake.
    emscripten_websocket_close(handle, 1000, "");
    emscripten_websocket_delete(handle);
}

}  // namespace

TcpStatus TcpClient::connect(std::string_view host, int port, const TcpOptions& options, std::chrono::milliseconds)
{
    close();
    error_.clear();
    if (host.empty() || port < 1 || port > 65535 || host.find_first_of("/?#@ ") != std::string_view::npos) {
        error_ = "not a hub address: " + std::string(host) + ":" + std::to_string(port);
        return TcpStatus::ResolveFailed;
    }
    if (!emscripten_websocket_is_supported()) {
        error_ = "this browser has no WebSocket";
        return TcpStatus::Failed;
    }
    const bool secure = options.transport == Transport::Tls;
    // An IPv6 literal goes in brackets in a URL.
    const bool ipv6 = host.find(':') != std::string_view::npos;
    const std::string url = std::string(secure ? "wss://" : "ws://") + (ipv6 ? "[" : "") + std::string(host) +
        (ipv6 ? "]" : "") + ":" + std::to_string(port) + "/";
    EmscriptenWebSocketCreateAttributes attributes;
    emscripten_websocket_init_create_attributes(&attributes);
    attributes.url = url.c_str();
    attributes.protocols = nullptr;
    attributes.createOnMainThread = EM_TRUE;
    const EMSCRIPTEN_WEBSOCKET_T handle = emscripten_websocket_new(&attributes);
    if (handle <= 0) {
        error_ = "the browser refused the WebSocket to " + url;
        return TcpStatus::Failed;
    }
    sockets()[handle] = Socket{};
    emscripten_websocket_set_onopen_callback(handle, nullptr, onOpen);
    emscripten_websocket_set_onmessage_callback(handle, nullptr, onMessage);
    emscripten_websocket_set_onerror_callback(handle, nullptr, onError);
    emscripten_websocket_set_onclose_callback(handle, nullptr, onClose);
    fd_ = handle;
    if (secure) tls_.reset(new Tls);
    return TcpStatus::Connected;
}

// Each write leaves as one message at once; there is no delay to switch off.
bool TcpClient::setNoDelay(NoDelay) { return isOpen(); }

TcpReceive TcpClient::receive(std::span<std::uint8_t> into)
{
    Socket* s = find(fd_);
    if (!s) return {TcpReceived::Failed, 0};
    if (!s->received.empty()) {
        const std::size_t count = std::min(into.size(), s->received.size());
        std::memcpy(into.data(), s->received.data(), count);
        s->received.erase(0, count);
        return {TcpReceived::Data, count};
    }
    if (s->failed) return {TcpReceived::Failed, 0};
    if (s->closed) return {TcpReceived::Closed, 0};
    return {TcpReceived::Nothing, 0};
}

bool TcpClient::write(std::string_view bytes)
{
    Socket* s = find(fd_);
    if (!s || s->failed || s->closed) return false;
    if (!s->open) {
        s->unsent.append(bytes);
        return true;
    }
    if (sendNow(fd_, bytes)) return true;
    s->failed = true;
    return false;
}

void TcpClient::close()
{
    forget(fd_);
    fd_ = -1;
    tls_.reset();
}

// A page cannot wait for the peer: the browser sends what it holds before its closing handshake.
void TcpClient::finish(std::chrono::steady_clock::time_point) { close(); }

}  // namespace platform
