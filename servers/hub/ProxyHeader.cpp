// Parsing the PROXY protocol version 1 header.
#include "ProxyHeader.h"

#include <boost/asio/ip/address.hpp>

#include <charconv>
#include <vector>

namespace tessarion::hubserver {

namespace {

std::optional<unsigned short> parsePort(std::string_view text)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || value > 65535 ||
        (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    return static_cast<unsigned short>(value);
}

std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> out;
    for (std::size_t at = 0; at <= line.size();) {
        const std::size_t space = std::min(line.find(' ', at), line.size());
        out.push_back(line.substr(at, space - at));
        at = space + 1;
    }
    return out;
}

}  // namespace

ParsedProxyHeader parseProxyHeader(std::string_view bytes)
{
    constexpr std::string_view signature = "PROXY ";
    const std::string_view start = bytes.substr(0, std::min(bytes.size(), signature.size()));
    if (signature.substr(0, start.size()) != start) return {ProxyHeaderOutcome::Invalid, {}};
    const std::size_t end = bytes.substr(0, ProxyHeader::maxLength).find("\r\n");
    if (end == std::string_view::npos)
        return {bytes.size() >= ProxyHeader::maxLength ? ProxyHeaderOutcome::Invalid : ProxyHeaderOutcome::NeedMore, {}};

    ProxyHeader header;
    header.length = end + 2;
    const std::vector<std::string_view> parts = words(bytes.substr(signature.size(), end - signature.size()));
    if (parts[0] == "UNKNOWN") return {ProxyHeaderOutcome::Complete, header};
    if (parts.size() != 5 || (parts[0] != "TCP4" && parts[0] != "TCP6")) return {ProxyHeaderOutcome::Invalid, {}};
    boost::system::error_code error;
    const boost::asio::ip::address client = boost::asio::ip::make_address(std::string(parts[1]), error);
    const boost::asio::ip::address proxy = error ? client : boost::asio::ip::make_address(std::string(parts[2]), error);
    const auto clientPort = parsePort(parts[3]);
    if (error || !clientPort || !parsePort(parts[4]) || client.is_v4() != (parts[0] == "TCP4") ||
        proxy.is_v4() != client.is_v4())
        return {ProxyHeaderOutcome::Invalid, {}};
    header.address = client.to_string();
    header.port = *clientPort;
    return {ProxyHeaderOutcome::Complete, header};
}

}  // namespace tessarion::hubserver
