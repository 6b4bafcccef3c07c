// The count of the backend's answers by endpoint and answer word, for the metrics.
#pragma once

#include <string_view>

namespace tessarion::backend {

// endpoint: a script path of the backend's own (or "other"); answer: a Reply summary or an HTTP status,
// never text from the request.
void countRequest(std::string_view endpoint, std::string_view answer);

}  // namespace tessarion::backend
