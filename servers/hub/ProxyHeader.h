// The PROXY protocol header (version 1, text) a load balancer sends before a connection's own bytes,
// naming the client it accepted: "PROXY TCP4 <client> <proxy> <client port> <proxy port>\r\n".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessarion::hubserver {

struct ProxyHeader {
    // The header's length in bytes, "\r\n" included.
    std::size_t length = 0;
    // The client's address and port; empty for "PROXY UNKNOWN" (the proxy's own health checks), where the
    // connection's own peer stands.
    std::string address;
    unsigned short port = 0;

    // The longest header the protocol allows.
    static constexpr std::size_t maxLength = 107;
};

enum class ProxyHeaderOutcome { Complete,
    NeedMore,
    Invalid };

struct ParsedProxyHeader {
    ProxyHeaderOutcome outcome;
    ProxyHeader header;
};

// Reads the header at the start of bytes. NeedMore while no "\r\n" has come within the allowed length;
// Invalid for anything but a well-formed header with numeric addresses of its family.
ParsedProxyHeader parseProxyHeader(std::string_view bytes);

}  // namespace tessarion::hubserver
