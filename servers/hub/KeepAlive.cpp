// Keep-alive socket options through the kernel's TCP interface.
#include "KeepAlive.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace tessarion::hubserver {

namespace {

boost::system::error_code setInt(boost::asio::ip::tcp::socket& socket, int level, int name, int value)
{
    if (::setsockopt(socket.native_handle(), level, name, &value, sizeof value) != 0)
        return boost::system::error_code(errno, boost::system::system_category());
    return {};
}

}  // namespace

boost::system::error_code applyKeepAlive(boost::asio::ip::tcp::socket& socket, const KeepAlive& settings)
{
    const int deadlineMs = static_cast<int>(std::chrono::milliseconds(settings.deadline()).count());
    const struct {
        int level, name, value;
    } options[] = {
        {SOL_SOCKET, SO_KEEPALIVE, 1},
        {IPPROTO_TCP, TCP_KEEPIDLE, static_cast<int>(settings.idle.count())},
        {IPPROTO_TCP, TCP_KEEPINTVL, static_cast<int>(settings.interval.count())},
        {IPPROTO_TCP, TCP_KEEPCNT, settings.probes},
        {IPPROTO_TCP, TCP_USER_TIMEOUT, deadlineMs},
    };
    for (const auto& option : options)
        if (boost::system::error_code error = setInt(socket, option.level, option.name, option.value))
            return error;
    return {};
}

}  // namespace tessarion::hubserver
