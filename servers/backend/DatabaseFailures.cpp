// One counter per store and one rate-limited error line for all of them.
#include "DatabaseFailures.h"

#include "common/Log.h"
#include "common/Metrics.h"
#include "common/RateLimitedLog.h"

#include <string>

namespace tessarion::backend {

void DatabaseFailures::report(std::string_view store, std::string_view message)
{
    static servers::RateLimitedLog log(
        std::chrono::seconds(10), [] { return std::chrono::steady_clock::now(); },
        [](std::string_view line) { servers::Log::error(line); });
    servers::Metrics::counter("tessarion_backend_database_errors_total", "Database operations that failed.",
        {{"store", store}})
        .add();
    std::string line(store);
    line.append(": ").append(message);
    // The database's messages end with a line break.
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
    log.warn(line);
}

}  // namespace tessarion::backend
