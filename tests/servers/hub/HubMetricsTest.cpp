// The hub's metrics on a loopback port of its own move with its traffic: connections, subscriptions,
// deliveries and refusals by reason.
#include "HubTestSupport.h"

#include "support/FreePort.h"
#include "support/MetricsScrape.h"

#include <gtest/gtest.h>

namespace {

using hubtest::HubProcess;
using hubtest::HubTestClient;
using testsupport::metricValue;

TEST(HubMetrics, CountConnectionsSubscriptionsDeliveriesAndRefusals)
{
    const int port = testsupport::freeLoopbackPort();
    HubProcess hub({"--metrics-port", std::to_string(port), "--max-per-address", "2"});
    ASSERT_TRUE(hub.waitForLog("metrics on 127.0.0.1:" + std::to_string(port)));
    const std::string connects = R"(tessarion_hub_connection_events_total{event="connect",reason=""})";
    const std::string refusals =
        R"(tessarion_hub_connection_events_total{event="refused",reason="max connections per address reached"})";
    EXPECT_EQ(metricValue(port, "tessarion_hub_deliveries_total"), -1) << "nothing delivered yet";

    HubTestClient a(hub.port());
    HubTestClient b(hub.port());
    ASSERT_TRUE(a.subscribe("Soba1|alice"));
    ASSERT_TRUE(b.subscribe("Soba1|bob"));
    const double before = metricValue(port, "tessarion_hub_deliveries_total");
    a.publish("Pocni|alice");
    ASSERT_TRUE(b.roundTrip());  // the hub has read alice's payload before bob's round trip
    EXPECT_EQ(b.drain().size(), 1u);
    // The payload to both subscribers (the echo included) and the answers of two round trips.
    EXPECT_EQ(metricValue(port, "tessarion_hub_deliveries_total"), before + 4);
    EXPECT_EQ(metricValue(port, "tessarion_hub_subscriptions_total"), 2);
    EXPECT_EQ(metricValue(port, connects), 2);

    HubTestClient third(hub.port());
    EXPECT_TRUE(third.closedByHub());
    ASSERT_TRUE(hub.waitForLog("max connections per address reached"));
    EXPECT_EQ(metricValue(port, refusals), 1);
}

}  // namespace
