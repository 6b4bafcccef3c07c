// Sessions for tests and benches that call a store's private writes directly.
#include "StoreSessions.h"

#include <random>

namespace tessarion::backend::test {

namespace {

constexpr std::int64_t sessionLife = 30 * 86400;

}  // namespace

SessionUse StoreSessions::use(std::string_view name)
{
    Session* session = nullptr;
    {
        std::lock_guard lock(mutex_);
        auto found = sessions_.find(name);
        if (found == sessions_.end()) {
            found = sessions_.try_emplace(std::string(name)).first;
            found->second.name = name;
            // Apart from every other run's on the same database.
            found->second.tokenHash = "token-" + std::to_string(std::random_device{}()) + "-" +
                std::to_string(std::random_device{}()) + "-" + found->second.name;
            // A session the store did not make shows as the write's SessionRefused.
            store_.createSession(name, found->second.tokenHash, now_ + sessionLife, now_);
        }
        session = &found->second;
    }
    return SessionUse{session->tokenHash, session->name, ++session->sequence, now_, now_ + sessionLife};
}

}  // namespace tessarion::backend::test
