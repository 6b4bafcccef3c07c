// The PROXY protocol header is peeked at and only its own bytes are read, so the session that follows
// reads the client's stream from its first byte.
#include "ProxyHeaderReader.h"

#include "ProxyHeader.h"

namespace tessarion::hubserver {

std::shared_ptr<ProxyHeaderReader> ProxyHeaderReader::start(boost::asio::ip::tcp::socket socket,
    std::chrono::milliseconds deadline, Done done)
{
    auto reader = std::make_shared<ProxyHeaderReader>(std::move(socket), std::move(done));
    reader->timer_.expires_after(deadline);
    reader->timer_.async_wait([weak = std::weak_ptr(reader)](const boost::system::error_code& error) {
        if (auto self = weak.lock(); self && !error) self->finish(std::nullopt, "no PROXY header in time");
    });
    reader->waitForBytes();
    return reader;
}

ProxyHeaderReader::ProxyHeaderReader(boost::asio::ip::tcp::socket socket, Done done)
    : socket_(std::move(socket)),
      timer_(socket_.get_executor()),
      done_(std::move(done)) {}

void ProxyHeaderReader::cancel()
{
    done_ = nullptr;
    timer_.cancel();
    boost::system::error_code ignored;
    socket_.close(ignored);
}

void ProxyHeaderReader::waitForBytes()
{
    socket_.async_wait(boost::asio::socket_base::wait_read, [self = shared_from_this()](const boost::system::error_code& error) {
        if (!self->done_) return;
        if (error) return self->finish(std::nullopt, "connection lost before its PROXY header");
        self->onReadable();
    });
}

void ProxyHeaderReader::onReadable()
{
    std::array<char, ProxyHeader::maxLength> peeked{};
    boost::system::error_code error;
    const std::size_t room = ProxyHeader::maxLength - taken_.size();
    const std::size_t got = socket_.receive(boost::asio::buffer(peeked.data(), room), boost::asio::socket_base::message_peek, error);
    if (error == boost::asio::error::would_block || error == boost::asio::error::try_again) return waitForBytes();
    if (error || got == 0) return finish(std::nullopt, "connection lost before its PROXY header");

    const std::string_view view(peeked.data(), got);
    const std::size_t newline = view.find('\n');
    // Up to the header's last byte when it is in sight, else all that came (all of it is header).
    const std::size_t take = newline == std::string_view::npos ? got : newline + 1;
    std::array<char, ProxyHeader::maxLength> bytes{};
    boost::asio::read(socket_, boost::asio::buffer(bytes.data(), take), error);
    if (error) return finish(std::nullopt, "connection lost before its PROXY header");
    taken_.append(bytes.data(), take);

    const ParsedProxyHeader parsed = parseProxyHeader(taken_);
    if (parsed.outcome == ProxyHeaderOutcome::NeedMore && newline == std::string_view::npos) return waitForBytes();
    if (parsed.outcome != ProxyHeaderOutcome::Complete || parsed.header.length != taken_.size())
        return finish(std::nullopt, "malformed PROXY header");
    if (parsed.header.address.empty()) {
        const boost::asio::ip::tcp::endpoint own = socket_.remote_endpoint(error);
        return error ? finish(std::nullopt, "connection lost before its PROXY header") : finish(own, "");
    }
    return finish(boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address(parsed.header.address), parsed.header.port), "");
}

void ProxyHeaderReader::finish(std::optional<boost::asio::ip::tcp::endpoint> client, std::string_view why)
{
    if (!done_) return;
    timer_.cancel();
    Done done = std::move(done_);
    done_ = nullptr;
    done(std::move(socket_), client, why);
}

}  // namespace tessarion::hubserver
