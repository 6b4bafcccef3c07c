// The PROXY protocol header a load balancer puts before a hub connection: what is taken as a client, what
// waits for more bytes, what is refused.
#include "ProxyHeader.h"

#include <gtest/gtest.h>

namespace {

using tessarion::hubserver::parseProxyHeader;
using tessarion::hubserver::ProxyHeaderOutcome;

TEST(ProxyHeader, NamesTheClientOfEitherFamily)
{
    const struct {
        std::string bytes;
        const char* address;
        unsigned short port;
    } cases[] = {
        {"PROXY TCP4 203.0.113.7 10.0.0.5 51234 7100\r\n__J2P__", "203.0.113.7", 51234},
        {"PROXY TCP6 2001:db8::1 2001:db8::2 443 7100\r\n", "2001:db8::1", 443},
        {"PROXY UNKNOWN\r\n", "", 0},  // the proxy's own check: the connection's peer stands
        {"PROXY UNKNOWN ffff:f...f ffff:f...f 65535 65535\r\n", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const auto parsed = parseProxyHeader(c.bytes);
        ASSERT_EQ(parsed.outcome, ProxyHeaderOutcome::Complete);
        EXPECT_EQ(parsed.header.address, c.address);
        EXPECT_EQ(parsed.header.port, c.port);
        EXPECT_EQ(c.bytes.substr(parsed.header.length), c.bytes.substr(c.bytes.find("\r\n") + 2));
    }
}

TEST(ProxyHeader, WaitsForTheRestOrRefusesWhatIsNotAHeader)
{
    const struct {
        std::string bytes;
        ProxyHeaderOutcome outcome;
    } cases[] = {
        {"", ProxyHeaderOutcome::NeedMore},
        {"PRO", ProxyHeaderOutcome::NeedMore},
        {"PROXY TCP4 203.0.113.7 10.0.0.5 5", ProxyHeaderOutcome::NeedMore},
        {"__J2P__", ProxyHeaderOutcome::Invalid},  // a client talking straight to a hub that expects a proxy
        {"PROXY TCP4 203.0.113.7 10.0.0.5 51234\r\n", ProxyHeaderOutcome::Invalid},
        {"PROXY TCP4 2001:db8::1 10.0.0.5 1 2\r\n", ProxyHeaderOutcome::Invalid},
        {"PROXY TCP6 203.0.113.7 2001:db8::2 1 2\r\n", ProxyHeaderOutcome::Invalid},
        {"PROXY TCP4 host.example 10.0.0.5 1 2\r\n", ProxyHeaderOutcome::Invalid},
        {"PROXY TCP4 203.0.113.7 10.0.0.5 65536 7100\r\n", ProxyHeaderOutcome::Invalid},
        {"PROXY TCP4 203.0.113.7 10.0.0.5 0123 7100\r\n", ProxyHeaderOutcome::Invalid},
        {"PROXY TCP4 203.0.113.7  10.0.0.5 1 2\r\n", ProxyHeaderOutcome::Invalid},
        {"PROXY UDP4 203.0.113.7 10.0.0.5 1 2\r\n", ProxyHeaderOutcome::Invalid},
        {"PROXY TCP4 " + std::string(200, '1'), ProxyHeaderOutcome::Invalid},  // no end within 107 bytes
        {"PROXY TCP4 " + std::string(100, '1') + "\r\n", ProxyHeaderOutcome::Invalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(parseProxyHeader(c.bytes).outcome, c.outcome);
    }
}

}  // namespace
