// The backend's readiness answer for load balancers and supervisors: GET /ready is 200 while the database
// answers, 503 while it does not (the landing page "/" answers whatever the database does).
#pragma once

#include "HttpServer.h"
#include "Storage.h"

namespace tessarion::backend {

class Readiness {
public:
    inline static constexpr std::string_view path = "/ready";

    // storage must outlive this object.
    explicit Readiness(Storage& storage) : storage_(storage) {}

    // Asks the database for a trivial answer; for a worker thread (it may wait for the database).
    HttpAnswer answer() const;

private:
    Storage& storage_;
};

}  // namespace tessarion::backend
