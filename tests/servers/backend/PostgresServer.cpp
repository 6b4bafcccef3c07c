// A PostgreSQL server of the tests' own in a temporary folder.
#include "PostgresServer.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tessarion::backend::test {

namespace {

using namespace std::chrono_literals;

// The folder of initdb and postgres of the newest PostgreSQL installed, or empty.
std::string findBinaries()
{
    std::string best;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
        const std::string bin = (entry.path() / "bin").string();
        if (std::filesystem::exists(bin + "/initdb") && std::filesystem::exists(bin + "/postgres") && bin > best) best = bin;
    }
    return best;
}

// Runs args in a child (as nobody when we are root) with output to log; returns the child's pid. The
// child is killed when this process dies, so no server outlives a crashed test.
int spawn(std::vector<std::string> args, const std::string& log)
{
    const int pid = fork();
    if (pid != 0) return pid;
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(126);
    }
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (!std::freopen(log.c_str(), "a", stdout) || !std::freopen(log.c_str(), "a", stderr)) _exit(126);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

// Waits up to deadline for the child; its exit status, or -1 when it did not end in time.
int waitFor(int pid, std::chrono::milliseconds deadline)
{
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= end) return -1;
        std::this_thread::sleep_for(10ms);
    }
    return status;
}

// Runs one statement on url; throws with the server's message when it fails.
void execute(const std::string& url, const std::string& sql)
{
    PGconn* connection = PQconnectdb(url.c_str());
    PGresult* result = PQstatus(connection) == CONNECTION_OK ? PQexec(connection, sql.c_str()) : nullptr;
    const bool done = result && PQresultStatus(result) == PGRES_COMMAND_OK;
    const std::string message = PQerrorMessage(connection);
    PQclear(result);
    PQfinish(connection);
    if (!done) throw std::runtime_error("postgresql: " + message);
}

}  // namespace

PostgresServer* PostgresServer::shared(std::string& whyNot)
{
    static std::unique_ptr<PostgresServer> server;
    static std::string failure;
    if (!server && failure.empty()) {
        server = own(failure);
    }
    whyNot = failure;
    return server.get();
}

std::unique_ptr<PostgresServer> PostgresServer::own(std::string& whyNot)
{
    const std::string binaries = findBinaries();
    if (binaries.empty()) {
        whyNot = "PostgreSQL is not installed (deps/install test installs it)";
        return nullptr;
    }
    auto started = std::unique_ptr<PostgresServer>(new PostgresServer);
    whyNot = started->start(binaries);
    if (!whyNot.empty()) return nullptr;
    return started;
}

std::string PostgresServer::start(const std::string& binaries)
{
    binaries_ = binaries;
    socketDir_ = dir_.file("");
    socketDir_.pop_back();  // the trailing '/'

    const std::string data = dir_.file("data");
    const std::string log = dir_.file("postgres.log");
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody || chown(socketDir_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return "cannot hand the folder to nobody";
    }
    const int init = spawn({binaries + "/initdb", "-D", data, "-U", "nobody", "--auth=trust", "--no-sync", "-E", "UTF8", "--locale=C"}, log);
    const int initStatus = waitFor(init, 60s);
    if (!WIFEXITED(initStatus) || WEXITSTATUS(initStatus) != 0) return "initdb failed; see " + log;
    return run();
}

std::string PostgresServer::run()
{
    const std::string data = dir_.file("data");
    const std::string log = dir_.file("postgres.log");
    // Durability is not under test on this server's side (the tests kill backend nodes, never it).
    pid_ = spawn({binaries_ + "/postgres", "-D", data, "-k", socketDir_, "-c", "listen_addresses=", "-c", "fsync=off",
                     "-c", "max_connections=300"},
        log);
    const std::string url = "postgresql:///postgres?host=" + socketDir_ + "&user=nobody";
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (PQping(url.c_str()) != PQPING_OK) {
        if (std::chrono::steady_clock::now() >= end || waitpid(pid_, nullptr, WNOHANG) != 0) return "postgres did not start; see " + log;
        std::this_thread::sleep_for(20ms);
    }
    return {};
}

PostgresServer::~PostgresServer() { stop(); }

void PostgresServer::stop()
{
    if (pid_ <= 0) return;
    kill(pid_, SIGINT);  // fast shutdown: ends the sessions, then stops
    if (waitFor(pid_, 10s) == -1) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
}

std::string PostgresServer::resume()
{
    if (pid_ > 0) return {};
    return run();
}

std::string PostgresServer::newDatabase()
{
    const std::string name = "test" + std::to_string(++databases_);
    execute("postgresql:///postgres?host=" + socketDir_ + "&user=nobody", "CREATE DATABASE " + name);
    return "postgresql:///" + name + "?host=" + socketDir_ + "&user=nobody";
}

}  // namespace tessarion::backend::test
