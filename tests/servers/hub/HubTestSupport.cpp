// Starting the real hub binary and talking to it over loopback TCP, with deadlines.
#include "HubTestSupport.h"

#include "../common/TestSecret.h"

#include "common/Tickets.h"
#include "hub/HubPoruke.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <regex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs the hub and redis-server as child processes and speaks the hub's framed protocol to it over
// TCP. A hub's stderr goes into a pipe that is read into one growing log, from which the
// constructor learns the port; the waiting and stopping methods keep emptying that pipe. On the
// client side, bytes gather in buffer_ until a whole frame can be cut out, and payloads met while
// waiting for a round trip's answer are parked in pending_, which next() serves first. The
// environment declared here is passed on to both kinds of child.
extern char** environ;

namespace hubtest {

namespace {

std::string hubBinary()
{
    const char* bin = std::getenv("TESSARION_BIN");
    return std::string(bin ? bin : ".") + "/tessarion-hub";
}

long long unixNow()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

const tessarion::servers::Tickets& tickets()
{
    static const tessarion::servers::Tickets signer(testSecret());
    return signer;
}

}  // namespace

const std::string& testSecret()
{
    static const std::string secret = tessarion::servers::test::testServerSecret;
    return secret;
}

const std::string& testSecretFile()
{
    // Removed when the test process ends.
    struct File {
        std::string path = (std::filesystem::temp_directory_path() /
            ("hub-test-secret-" + std::to_string(getpid()) + ".key"))
                               .string();
        File()
        {
            std::ofstream(path) << testSecret();
            std::filesystem::permissions(path,
                std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        }
        ~File()
        {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    };
    static const File file;
    return file.path;
}

std::string hubTicket(std::string_view id, std::optional<long long> now)
{
    return tickets().signHub(id, now.value_or(unixNow()));
}

std::string matchTicket(std::string_view room, std::string_view a, std::string_view b)
{
    return tickets().signMatch(room, a, b, unixNow());
}

std::optional<Pairing> readPairing(std::string_view mpo)
{
    std::optional<tessarion::servers::MatchTicket> ticket =
        tickets().readMatch(HubPoruke::KartaMeca(mpo).value_or(""), unixNow());
    if (!ticket)
        return std::nullopt;
    return Pairing{ticket->room, ticket->idA, ticket->idB};
}

std::string roomChannel(std::string_view room, std::string_view own, std::string_view a, std::string_view b)
{
    return HubPoruke::KanalMeca(room, own, matchTicket(room, a, b));
}

HubProcess::HubProcess(std::vector<std::string> flags)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    std::vector<std::string> args = {hubBinary(), "--port", "0"};
    if (std::find(flags.begin(), flags.end(), "--secret-file") == flags.end())
        args.insert(args.end(), {"--secret-file", testSecretFile()});
    args.insert(args.end(), flags.begin(), flags.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    logFd_ = pipeFds[0];
    if (rc != 0)
        throw std::runtime_error("cannot start " + args[0]);

    static const std::regex listening(R"(listening on [^ ]*:(\d+))");
    auto until = std::chrono::steady_clock::now() + 5s;
    std::smatch match;
    while (std::chrono::steady_clock::now() < until) {
        readLog(50ms);
        if (std::regex_search(log_, match, listening)) {
            port_ = static_cast<unsigned short>(std::stoi(match[1]));
            return;
        }
    }
    stop();
    throw std::runtime_error("hub did not start listening; log: " + log_);
}

unsigned short HubProcess::webSocketPort(std::chrono::milliseconds deadline)
{
    static const std::regex listening(R"(WebSocket port [^ \n]*:(\d+))");
    auto until = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        const std::string all = log();
        std::smatch match;
        if (std::regex_search(all, match, listening))
            return static_cast<unsigned short>(std::stoi(match.str(1)));
        if (std::chrono::steady_clock::now() >= until)
            return 0;
        readLog(20ms);
    }
}

HubProcess::~HubProcess()
{
    stop();
    if (logFd_ >= 0)
        ::close(logFd_);
}

// Does one poll and at most one read of up to 4096 bytes, so a longer log takes several calls. A
// time-out just leaves log_ as it was.
void HubProcess::readLog(std::chrono::milliseconds wait)
{
    if (logFd_ < 0)
        return;
    pollfd p{logFd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(wait.count())) <= 0)
        return;
    std::array<char, 4096> chunk;
    ssize_t n = read(logFd_, chunk.data(), chunk.size());
    if (n > 0)
        log_.append(chunk.data(), static_cast<std::size_t>(n));
}

std::string HubProcess::log()
{
    readLog(0ms);
    // Goes on until a pass adds nothing, which means the pipe is empty for now.
    for (std::size_t before = 0; before != log_.size();) {
        before = log_.size();
        readLog(0ms);
    }
    return log_;
}

bool HubProcess::waitForLog(std::string_view text, std::chrono::milliseconds deadline)
{
    auto until = std::chrono::steady_clock::now() + deadline;
    // The log is searched before the clock is looked at, so text that is already there counts even
    // with a deadline of zero.
    while (log().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        readLog(20ms);
    }
    return true;
}

// Also returns -1 when no process is running, so a second call, such as the destructor's, does
// nothing.
int HubProcess::stop(std::chrono::milliseconds deadline)
{
    if (pid_ < 0)
        return -1;
    ::kill(pid_, SIGTERM);
    auto until = std::chrono::steady_clock::now() + deadline;
    int status = 0;
    for (;;) {
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_)
            break;
        if (std::chrono::steady_clock::now() >= until) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            pid_ = -1;
            return -1;
        }
        // A hub blocked on a full pipe could not exit, so its output is read while waiting.
        readLog(10ms);
    }
    // Once reaped, the process id may be given to another process, so it must not be signalled
    // again.
    pid_ = -1;
    log();
    // Death by a signal is reported as shells do it: SIGTERM, number 15, gives 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void HubProcess::kill()
{
    if (pid_ < 0)
        return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

namespace {

// Gives the full path, because posix_spawn does not search PATH itself, or an empty string when no
// entry holds an executable of that name.
std::string findInPath(const char* program)
{
    const char* path = std::getenv("PATH");
    std::string all = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= all.size();) {
        std::size_t end = all.find(':', start);
        if (end == std::string::npos)
            end = all.size();
        std::string candidate = all.substr(start, end - start) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

unsigned short freeLoopbackPort()
{
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor probe(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    return probe.local_endpoint().port();
}

bool accepts(unsigned short port)
{
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket socket(io);
    boost::system::error_code error;
    socket.connect({boost::asio::ip::make_address("127.0.0.1"), port}, error);
    return !error;
}

}  // namespace

bool RedisProcess::available()
{
    return !findInPath("redis-server").empty();
}

RedisProcess::RedisProcess(Options options)
    : options_(std::move(options))
{
    char folder[] = "/tmp/hub-redis-XXXXXX";
    if (!mkdtemp(folder))
        throw std::runtime_error("mkdtemp failed");
    folder_ = folder;
    // A port picked free may be taken by another test before redis binds it: then redis exits, and the
    // next attempt picks another.
    for (int attempt = 0; attempt < 3; ++attempt) {
        port_ = freeLoopbackPort();
        if (launch())
            return;
    }
    throw std::runtime_error("redis-server found no free port:\n" + log());
}

RedisProcess::~RedisProcess()
{
    // The server must be gone before its folder is removed.
    stop();
    std::filesystem::remove_all(folder_);
}

void RedisProcess::start()
{
    if (!launch())
        throw std::runtime_error("redis-server exited at its start:\n" + log());
}

std::string RedisProcess::log() const
{
    std::ifstream in(folder_ + "/redis.log");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool RedisProcess::launch()
{
    // Each start logs afresh, so that "ready" is this server's; something else listening on the port
    // would not say it.
    std::filesystem::remove(folder_ + "/redis.log");
    std::string binary = findInPath("redis-server");
    std::vector<std::string> args = {binary, "--bind", "127.0.0.1", "--save", "", "--appendonly", "no", "--dir",
        folder_, "--logfile", folder_ + "/redis.log"};
    if (options_.certificate.empty()) {
        args.insert(args.end(), {"--port", std::to_string(port_)});
    } else {
        args.insert(args.end(), {"--port", "0", "--tls-port", std::to_string(port_), "--tls-cert-file", options_.certificate, "--tls-key-file", options_.key, "--tls-ca-cert-file", options_.certificate, "--tls-auth-clients", "no"});
    }
    if (!options_.password.empty())
        args.insert(args.end(), {"--requirepass", options_.password});
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start redis-server");
    auto until = std::chrono::steady_clock::now() + 5s;
    while (log().find("Ready to accept connections") == std::string::npos || !accepts(port_)) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        if (std::chrono::steady_clock::now() >= until)
            throw std::runtime_error("redis-server did not start listening:\n" + log());
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

void RedisProcess::stop()
{
    if (pid_ < 0)
        return;
    ::kill(pid_, SIGTERM);
    // Waits for the exit, so that a following start() does not meet the old server on the port.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

HubTestClient::HubTestClient(unsigned short port, ReceiveBuffer receiveBuffer, const char* from)
{
    connected_ = connect(port, receiveBuffer, from);
}

HubTestClient::HubTestClient(unsigned short port, WebSocket webSocket, const char* from)
{
    namespace websocket = boost::beast::websocket;
    if (!connect(port, webSocket.receiveBuffer, from))
        return;
    sendUnderWebSocket(webSocket.before);
    webSocket_ = std::make_unique<websocket::stream<boost::asio::ip::tcp::socket&>>(socket_);
    webSocket_->set_option(websocket::stream_base::decorator([headers = webSocket.headers](websocket::request_type& request) {
        for (const auto& [name, value] : headers)
            request.set(name, value);
    }));
    webSocket_->binary(true);
    bool done = false;
    webSocket_->async_handshake("127.0.0.1", "/", [&](const boost::system::error_code& error) {
        done = true;
        connected_ = !error;
    });
    io_.run_for(3s);
    if (!done) {
        socket_.close();
        io_.restart();
        io_.run();
    }
}

HubTestClient::~HubTestClient() = default;

bool HubTestClient::connect(unsigned short port, ReceiveBuffer receiveBuffer, const char* from)
{
    boost::system::error_code error;
    socket_.open(boost::asio::ip::tcp::v4(), error);
    if (receiveBuffer == ReceiveBuffer::Small)
        socket_.set_option(boost::asio::socket_base::receive_buffer_size(4096), error);
    socket_.bind({boost::asio::ip::make_address(from), 0}, error);
    socket_.connect({boost::asio::ip::make_address("127.0.0.1"), port}, error);
    return !error;
}

void HubTestClient::sendRaw(std::string_view bytes)
{
    boost::system::error_code error;
    if (webSocket_)
        webSocket_->write(boost::asio::buffer(bytes.data(), bytes.size()), error);
    else
        boost::asio::write(socket_, boost::asio::buffer(bytes.data(), bytes.size()), error);
}

void HubTestClient::sendText(std::string_view text)
{
    boost::system::error_code error;
    webSocket_->text(true);
    webSocket_->write(boost::asio::buffer(text.data(), text.size()), error);
    webSocket_->binary(true);
}

void HubTestClient::sendUnderWebSocket(std::string_view bytes)
{
    boost::system::error_code error;
    boost::asio::write(socket_, boost::asio::buffer(bytes.data(), bytes.size()), error);
}

bool HubTestClient::subscribe(std::string_view channel)
{
    std::string_view id = HubPoruke::Polje(channel, 1).value_or("");
    if (!id.starts_with("gst_"))
        present(hubTicket(id));
    return subscribeBare(channel);
}

bool HubTestClient::subscribeBare(std::string_view channel)
{
    sendRaw(HubPoruke::OkvirPretplate(channel));
    return roundTrip();
}

void HubTestClient::present(std::string_view ticket)
{
    publish(HubPoruke::ZahtjevUlaz(ticket));
}

// Reads from the socket and not through next(), which would hand back the parked payloads again
// and again. The 2 s count for each payload, not for the whole loop.
bool HubTestClient::roundTrip()
{
    publish("BIsync");
    while (std::optional<std::string> p = nextFromSocket(2s)) {
        if (p->rfind("BI|", 0) == 0)
            return true;
        pending_.push_back(std::move(*p));
    }
    return false;
}

void HubTestClient::publish(std::string_view payload)
{
    sendRaw("__J2P__" + std::string(payload) + "__J3K__");
}

bool HubTestClient::readSome(std::chrono::steady_clock::duration deadline)
{
    if (closed_)
        return false;
    if (!reading_) {
        reading_ = true;
        readDone_ = false;
        auto done = [this](const boost::system::error_code& error, std::size_t n) {
            readDone_ = true;
            readError_ = error;
            readBytes_ = n;
        };
        if (webSocket_)
            webSocket_->async_read_some(boost::asio::buffer(chunk_), done);
        else
            socket_.async_read_some(boost::asio::buffer(chunk_), done);
    }
    io_.restart();
    io_.run_for(deadline);
    if (!readDone_)
        return false;
    reading_ = false;
    if (readError_) {
        closed_ = true;
        return false;
    }
    buffer_.append(chunk_.data(), readBytes_);
    return true;
}

std::optional<std::string> HubTestClient::next(std::chrono::milliseconds deadline)
{
    // Parked payloads arrived before anything still in the socket, so they go first.
    if (!pending_.empty()) {
        std::string payload = std::move(pending_.front());
        pending_.pop_front();
        return payload;
    }
    return nextFromSocket(deadline);
}

std::optional<std::string> HubTestClient::nextFromSocket(std::chrono::milliseconds deadline)
{
    auto until = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        std::size_t start = buffer_.find("__J2P__");
        std::size_t end = buffer_.find("__J3K__");
        if (start != std::string::npos && end != std::string::npos && start < end) {
            // Both markers are 7 characters long. In "__J2P__Tu|m__J3K__" start is 0 and end is
            // 11, so 4 characters from position 7 are taken and 18 erased. An incomplete frame
            // stays in the buffer for the next read.
            std::string payload = buffer_.substr(start + 7, end - start - 7);
            buffer_.erase(0, end + 7);
            return payload;
        }
        // The time left is worked out anew for each read, so a frame that comes in pieces does not
        // stretch the deadline.
        auto left = until - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero() || !readSome(left))
            return std::nullopt;
    }
}

std::vector<std::string> HubTestClient::drain()
{
    // Only records the failure; the payloads that did arrive are still returned.
    if (!roundTrip())
        ADD_FAILURE() << "the hub did not answer a round trip";
    std::vector<std::string> all(std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()));
    pending_.clear();
    return all;
}

std::vector<std::string> HubTestClient::drainQuiet(std::chrono::milliseconds quiet)
{
    std::vector<std::string> all;
    // Each payload starts the quiet time anew, so a steady stream keeps this going.
    while (std::optional<std::string> p = next(quiet))
        all.push_back(*p);
    return all;
}

bool HubTestClient::closedByHub(std::chrono::milliseconds deadline)
{
    auto until = std::chrono::steady_clock::now() + deadline;
    while (!closed_) {
        auto left = until - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            return false;
        readSome(left);
        buffer_.clear();
    }
    return true;
}

void HubTestClient::close()
{
    boost::system::error_code ignored;
    socket_.close(ignored);
    closed_ = true;
}

}  // namespace hubtest
