// Addresses and devices that logged into an account before, as macs in the store.
#include "KnownLogins.h"

namespace tessarion::backend {

KnownLogins::KnownLogins(Storage& storage, const servers::Tickets& tickets, UnixClock now)
    : storage_(storage),
      tickets_(tickets),
      now_(std::move(now))
{
}

std::string KnownLogins::mark(char kind, std::string_view name, std::string_view value) const
{
    // Names cannot hold "|", so name and value split unambiguously.
    return tickets_.mac(std::string("login|") + kind + "|" + std::string(name) + "|" + std::string(value));
}

bool KnownLogins::recognised(std::string_view name, std::string_view address, std::string_view device)
{
    if (storage_.hasLoginMark(name, mark('a', name, address)) == Lookup::Found) return true;
    return !device.empty() && storage_.hasLoginMark(name, mark('d', name, device)) == Lookup::Found;
}

void KnownLogins::remember(std::string_view name, std::string_view address, std::string_view device)
{
    // Most logins come from where they came before: a read, and no write.
    const auto keep = [&](const std::string& seen) {
        if (storage_.hasLoginMark(name, seen) == Lookup::Missing) storage_.addLoginMark(name, seen, now_());
    };
    keep(mark('a', name, address));
    if (!device.empty()) keep(mark('d', name, device));
}

}  // namespace tessarion::backend
