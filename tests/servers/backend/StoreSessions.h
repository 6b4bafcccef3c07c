// Sessions for tests and benches that call a store's private writes directly, as the backend does
// once a request's session tail checks out.
#pragma once

#include "backend/Storage.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace tessarion::backend::test {

class StoreSessions {
public:
    // The sessions are made in store and used at now. store must outlive this.
    StoreSessions(Storage& store, std::int64_t now) : store_(store),
                                                      now_(now) {}

    // The next use of name's session, made the first time name is asked for; one higher in sequence
    // than the one before. Valid while this lives. Safe from several threads at once.
    SessionUse use(std::string_view name);

private:
    struct Session {
        std::string name;
        std::string tokenHash;
        std::atomic<std::int64_t> sequence{0};
    };

    Storage& store_;
    std::int64_t now_;
    std::mutex mutex_;
    std::map<std::string, Session, std::less<>> sessions_;  // its nodes stay put: the uses point into them
};

}  // namespace tessarion::backend::test
