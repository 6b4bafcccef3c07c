// One registry behind a mutex; counters themselves are atomics, so counting takes no lock.
#include "common/Metrics.h"

#include "base/Verify.h"

#include <array>
#include <charconv>
#include <map>
#include <memory>
#include <mutex>

namespace tessarion::servers {

namespace {

struct Family {
    std::string help;
    bool isGauge = false;
    std::function<double()> read;
    // By the label text as written (name="value"), empty for a counter without labels.
    std::map<std::string, std::unique_ptr<Metrics::Counter>, std::less<>> series;
};

struct Registry {
    std::mutex mutex;
    std::map<std::string, Family, std::less<>> families;
};

Registry& registry()
{
    static Registry* const shared = new Registry;  // never destroyed: counters outlive every static user
    return *shared;
}

bool isMetricName(std::string_view name)
{
    if (name.empty()) return false;
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return !(name[0] >= '0' && name[0] <= '9');
}

std::string escaped(std::string_view value)
{
    std::string out;
    for (const char c : value) {
        if (c == '\\' || c == '"') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

}  // namespace

Metrics::Counter& Metrics::counter(std::string_view name, std::string_view help, Labels labelList)
{
    VERIFY(isMetricName(name), "metric names are identifiers");
    std::string labels;
    for (const auto& [label, value] : labelList) {
        VERIFY(isMetricName(label), "label names are identifiers");
        labels += (labels.empty() ? "" : ",") + std::string(label) + "=\"" + escaped(value) + "\"";
    }
    Registry& all = registry();
    const std::lock_guard lock(all.mutex);
    auto family = all.families.find(name);
    if (family == all.families.end()) {
        family = all.families.emplace(std::string(name), Family{}).first;
        family->second.help = help;
    }
    VERIFY(!family->second.isGauge, "a metric is a counter or a gauge");
    auto& slot = family->second.series[labels];
    if (!slot) slot = std::make_unique<Counter>();
    return *slot;
}

void Metrics::gauge(std::string_view name, std::string_view help, std::function<double()> read)
{
    VERIFY(isMetricName(name), "metric names are identifiers");
    Registry& all = registry();
    const std::lock_guard lock(all.mutex);
    Family& family = all.families[std::string(name)];
    VERIFY(family.series.empty(), "a metric is a counter or a gauge");
    family.help = help;
    family.isGauge = true;
    family.read = std::move(read);
}

std::string Metrics::text()
{
    Registry& all = registry();
    const std::lock_guard lock(all.mutex);
    std::string out;
    for (const auto& [name, family] : all.families) {
        out += "# HELP " + name + " " + family.help + "\n";
        out += "# TYPE " + name + (family.isGauge ? " gauge\n" : " counter\n");
        if (family.isGauge) {
            // The shortest text that reads back as the same value: "3", "0.25".
            std::array<char, 32> number{};
            const auto written = std::to_chars(number.data(), number.data() + number.size(), family.read());
            out += name + " " + std::string(number.data(), written.ptr) + "\n";
            continue;
        }
        for (const auto& [labels, counter] : family.series)
            out += name + (labels.empty() ? "" : "{" + labels + "}") + " " + std::to_string(counter->value()) + "\n";
    }
    return out;
}

}  // namespace tessarion::servers
