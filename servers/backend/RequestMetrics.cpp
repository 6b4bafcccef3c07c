// One counter series per endpoint and answer.
#include "RequestMetrics.h"

#include "common/Metrics.h"

namespace tessarion::backend {

void countRequest(std::string_view endpoint, std::string_view answer)
{
    servers::Metrics::counter("tessarion_backend_requests_total", "Requests answered, by endpoint and answer.",
        {{"endpoint", endpoint}, {"answer", answer}})
        .add();
}

}  // namespace tessarion::backend
