// Process-wide counters and gauges of a server, written in the Prometheus text format for a scraper.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace tessarion::servers {

class Metrics {
public:
    class Counter {
    public:
        void add(std::uint64_t n = 1) { value_.fetch_add(n, std::memory_order_relaxed); }
        std::uint64_t value() const { return value_.load(std::memory_order_relaxed); }

    private:
        std::atomic<std::uint64_t> value_{0};
    };

    // Label names and values of one counter, e.g. {{"endpoint", "/getDataNovi.php"}, {"answer", "OK"}}.
    using Labels = std::initializer_list<std::pair<std::string_view, std::string_view>>;

    // The counter `name` (letters, digits and "_") with labels, made at first use; the reference stays
    // valid for the life of the process, so hot paths look it up once. The help text of the first call for
    // a name is the one written. Label values may come from outside: they are escaped when written.
    static Counter& counter(std::string_view name, std::string_view help, Labels labels = {});
    // A value read at each scrape (a queue's length, connections open). read must stay callable as long as
    // the metrics may be written; registering a name again replaces its reader.
    static void gauge(std::string_view name, std::string_view help, std::function<double()> read);

    // Every metric in the Prometheus text exposition format, version 0.0.4.
    static std::string text();
};

}  // namespace tessarion::servers
