// The addresses and devices an account has logged in from, so that its owner is not locked out by
// guessers elsewhere: kept per account as macs under the servers' shared secret, never as they came.
#pragma once

#include "Storage.h"

#include "common/Tickets.h"

#include <functional>
#include <string>
#include <string_view>

namespace tessarion::backend {

class KnownLogins {
public:
    using UnixClock = std::function<std::int64_t()>;

    // storage and tickets must outlive this.
    KnownLogins(Storage& storage, const servers::Tickets& tickets, UnixClock now);

    // True when the account name has logged in successfully before from address, or from device (empty
    // when the login names none). False when the store fails.
    bool recognised(std::string_view name, std::string_view address, std::string_view device);
    // Records a successful login's address and device (when given), each the first time only.
    void remember(std::string_view name, std::string_view address, std::string_view device);

private:
    // The mark of an address or device ("a" or "d") for one account: macs of one address differ
    // between accounts, so the table does not show who shares an address.
    std::string mark(char kind, std::string_view name, std::string_view value) const;

    Storage& storage_;
    const servers::Tickets& tickets_;
    UnixClock now_;
};

}  // namespace tessarion::backend
