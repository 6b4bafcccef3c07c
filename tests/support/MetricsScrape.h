// Reading a server's metrics endpoint as a Prometheus scraper would, over loopback with a deadline.
#pragma once

#include <string>

namespace testsupport {

// The whole HTTP answer (status line, headers, body) to "GET target" on 127.0.0.1:port; empty when nothing
// answered within 5 s.
std::string httpGet(int port, const std::string& target);

// The value of one series ("name{label=\"value\"}" exactly as written) on the endpoint's /metrics, or -1
// when the series is not there.
double metricValue(int port, const std::string& series);

}  // namespace testsupport
