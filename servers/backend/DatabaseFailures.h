// Where the stores report a failed database operation: counted for the metrics and logged, at most one
// line per 10 s, so a database that is down is named in the log without flooding it.
#pragma once

#include <string_view>

namespace tessarion::backend {

class DatabaseFailures {
public:
    // store: "postgresql" or "sqlite"; message: the database's own reason, as the stores logged it before
    // (the statements are prepared: their parameters, digests and tokens among them, are not quoted).
    static void report(std::string_view store, std::string_view message);
};

}  // namespace tessarion::backend
