// The count by script and one rate-limited warning for all scripts.
#include "SignatureFailures.h"

#include "common/Metrics.h"
#include "common/RateLimitedLog.h"

#include <string>

namespace tessarion::backend {

void SignatureFailures::record(std::string_view script)
{
    static servers::RateLimitedLog log(std::chrono::seconds(60));
    servers::Metrics::counter("tessarion_backend_signature_failures_total",
        "Requests refused because their signature under the signing key did not match.", {{"script", script}})
        .add();
    log.warn("request signature does not match the signing key (" + std::string(script) +
        "): a game built with another bazaKljuc than --key-file, or a forged request");
}

}  // namespace tessarion::backend
