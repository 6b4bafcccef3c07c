// A hub behind a load balancer (--proxy-protocol): the client its PROXY header names is the connection's
// address for the per-address limit and the logs; a connection without a sound header is refused.
#include "HubTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using hubtest::HubProcess;
using hubtest::HubTestClient;
using namespace std::chrono_literals;

TEST(HubProxyProtocol, CountsTheClientTheHeaderNamesAndRefusesConnectionsWithoutOne)
{
    HubProcess hub({"--proxy-protocol", "--max-per-address", "1", "--frame-timeout", "0.5"});

    // The header in two pieces, its end in the same write as the first frame: the hub takes the header's
    // bytes only and reads the frame after it.
    HubTestClient first(hub.port());
    first.sendRaw("PROXY TCP4 203.0.");
    std::this_thread::sleep_for(20ms);
    first.sendRaw("113.7 127.0.0.1 40000 7100\r\n");
    ASSERT_TRUE(first.roundTrip());
    EXPECT_TRUE(hub.waitForLog("connect #1 from 203.0.113.7:40000"));

    // The same player again is over the limit, though all of them come from 127.0.0.1.
    HubTestClient again(hub.port());
    again.sendRaw("PROXY TCP4 203.0.113.7 127.0.0.1 40001 7100\r\n");
    EXPECT_TRUE(again.closedByHub());
    EXPECT_TRUE(hub.waitForLog("refused 203.0.113.7:40001: max connections per address reached"));
    HubTestClient other(hub.port());
    other.sendRaw("PROXY TCP6 2001:db8::9 2001:db8::1 40002 7100\r\n");
    EXPECT_TRUE(other.roundTrip());

    const struct {
        const char* bytes;
        const char* reason;
    } refused[] = {
        {"__J2P__BI|x__J3K__", "malformed PROXY header"},  // a client straight to the node
        {"PROXY TCP4 203.0.113.8 127.0.0.1 40000\r\n", "malformed PROXY header"},
        {"PROXY TCP4 203.0.113.8", "no PROXY header in time"},
        {"", "no PROXY header in time"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.bytes);
        HubTestClient client(hub.port());
        if (*r.bytes) client.sendRaw(r.bytes);
        EXPECT_TRUE(client.closedByHub());
        EXPECT_TRUE(hub.waitForLog(r.reason));
    }
    EXPECT_TRUE(first.roundTrip()) << "refusals leave a served connection alone";
}

}  // namespace
