// Rendering the deploy templates, the test certificates and the nginx process of the TLS tests.
#include "NginxProcess.h"

#include "support/FreePort.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace deploytest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The named program on PATH or in /usr/sbin (where Debian puts nginx), or empty.
fs::path program(const std::string& name)
{
    // PATH may be unset, and a null pointer must not reach std::string.
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Appended last, so a program found on PATH wins over one in these folders.
    path += ":/usr/sbin:/sbin";
    std::stringstream folders(path);
    for (std::string folder; std::getline(folders, folder, ':');) {
        const fs::path candidate = fs::path(folder) / name;
        // An empty PATH element would make the candidate a bare relative name, looked up in the
        // current folder, so it is skipped.
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// Where this file exists, nginxMissing takes the stream module as present without asking nginx.
constexpr const char* kStreamModule = "/usr/lib/nginx/modules/ngx_stream_module.so";

// A file that cannot be opened reads as empty, so error messages can quote a log that was never
// written.
std::string readFile(const fs::path& file)
{
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Tells whether something listens on the loopback port, by connecting and closing again at once.
// It cannot tell who is listening.
bool accepts(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// Wraps text as one shell word. A single quote cannot stand inside single quotes, so it closes
// them, adds an escaped quote and reopens them: a'b becomes 'a'\''b'.
std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

// Returns the reason the TLS tests cannot run, or nothing when nginx, openssl and the stream
// module are all there.
std::optional<std::string> nginxMissing()
{
    const fs::path nginx = program("nginx");
    if (nginx.empty()) return "nginx is not installed (deps/install test installs it)";
    if (program("openssl").empty()) return "the openssl program is not installed (deps/install test installs it)";
    if (fs::exists(kStreamModule)) return std::nullopt;
    // Built in rather than a Debian module: "--with-stream" without "=dynamic" in the build flags.
    const fs::path flags = fs::temp_directory_path() / ("nginx-flags-" + std::to_string(::getpid()));
    // nginx prints its build flags to stderr, which run() sends to the file together with stdout.
    run(quoted(nginx.string()) + " -V", flags);
    const std::string text = readFile(flags);
    fs::remove(flags);
    // The trailing space matters: it keeps out "--with-stream=dynamic" and longer options such as
    // "--with-stream_ssl_module".
    if (text.find("--with-stream ") != std::string::npos) return std::nullopt;
    return "nginx has no stream module (Debian: libnginx-mod-stream; deps/install test installs it)";
}

bool run(const std::string& command, const fs::path& log)
{
    // The parentheses make the redirection cover a whole chain of commands, not just its last one.
    // Output is appended, so a log used again keeps its earlier text.
    const int status = std::system(("(" + command + ") >>" + quoted(log.string()) + " 2>&1").c_str());
    // -1 means that no shell could be started, and a shell ended by a signal has no exit code;
    // both count as failure.
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void makeTestCertificates(const fs::path& folder)
{
    const std::string ec = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    const std::string rsa = "-newkey rsa:2048 -nodes";
    // A server certificate `name`.pem (key `name`.key, made with `key`) of the test authority for the one
    // DNS name `host`.
    const auto server = [](const std::string& name, const std::string& host, const std::string& key) {
        return "openssl req -new " + key + " -keyout " + name + ".key -out " + name + ".csr -subj /CN=" + host + " && " +
            "printf 'subjectAltName=DNS:" + host + "\\nbasicConstraints=CA:FALSE\\nextendedKeyUsage=serverAuth\\n' > " +
            name + ".ext && " + "openssl x509 -req -in " + name + ".csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile " +
            name + ".ext -out " + name + ".pem && ";
    };
    const std::string steps =
        "cd " + quoted(folder.string()) + " && " +
        "openssl req -x509 " + ec + " -keyout ca.key -out ca.pem -days 2 -subj '/CN=Tessarion test authority' && " +
        // The server's key is RSA, so that a server allowing RSA key exchange would show it.
        server("server", "localhost", rsa) + server("elsewhere", "elsewhere.test", ec) +
        "openssl req -x509 " + ec + " -keyout other-ca.key -out other-ca.pem -days 2 -subj '/CN=Another authority'";
    const fs::path log = folder / "openssl.log";
    if (!run(steps, log)) throw std::runtime_error("making the test certificates failed:\n" + readFile(log));
}

NginxProcess::NginxProcess(const fs::path& folder, Upstreams upstreams, const std::string& certificate)
    : prefix_(folder / ("nginx-" + certificate))
{
    const fs::path& prefix = prefix_;
    const fs::path nginx = program("nginx");
    std::string errors;
    // A port picked free may be taken by another test run before nginx binds it: try a few times.
    for (int attempt = 0; attempt < 3; ++attempt) {
        httpsPort_ = testsupport::freeLoopbackPort();
        hubTlsPort_ = testsupport::freeLoopbackPort();
        const auto list = [](const std::vector<int>& ports) {
            std::string servers;
            for (const int port : ports) servers += (servers.empty() ? "127.0.0.1:" : ",127.0.0.1:") + std::to_string(port);
            return servers;
        };
        const std::vector<std::string> values = {
            "BACKEND_SERVERS=127.0.0.1:" + std::to_string(upstreams.backendPort),
            "HUB_SERVERS=" + list(upstreams.hubPorts),
            "HUB_WS_SERVERS=" + list(upstreams.hubWsPorts),
            "WEB_ROOT=" + (folder / "web").string(),
            "HTTPS_LISTEN=127.0.0.1:" + std::to_string(httpsPort_),
            "HUB_TLS_LISTEN=127.0.0.1:" + std::to_string(hubTlsPort_),
            "SERVER_NAME=localhost",
            "CERTIFICATE=" + (folder / (certificate + ".pem")).string(),
            "CERTIFICATE_KEY=" + (folder / (certificate + ".key")).string(),
            // Under CI the test runs as root: the workers stay root too, so that they may use the test's
            // private folder. As another user nginx cannot change users and needs no directive.
            std::string("USER=") + (::geteuid() == 0 ? "user root root;" : ""),

            "WORKERS=12",
            "RUN_DIR=" + (prefix / "run").string(),
            "LOG_DIR=" + logDir().string(),
            "TEMP_DIR=" + (prefix / "run").string(),
        };
        std::string render = "bash " + quoted(std::string(TESSARION_SOURCE_DIR) + "/deploy/nginx/render") + " " +
            quoted(prefix.string());
        for (const std::string& v : values) render += " " + quoted(v);
        if (!run(render, folder / "render.log")) throw std::runtime_error("render failed:\n" + readFile(folder / "render.log"));

        // Everything the child needs is made before the fork: it may only exec.
        const fs::path output = logDir() / "stderr.log";
        const std::string configuration = (prefix / "nginx.conf").string();
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::execl(nginx.c_str(), "nginx", "-p", prefix.c_str(), "-c", configuration.c_str(), "-e", output.c_str(),
                "-g", "daemon off;", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        bool exited = false;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited = true;
                break;
            }
            if (accepts(httpsPort_) && accepts(hubTlsPort_)) return;
            std::this_thread::sleep_for(10ms);
        }
        if (!exited) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
        errors = readFile(output) + readFile(logDir() / "error.log");
    }
    throw std::runtime_error("nginx did not start:\n" + errors);
}

NginxProcess::~NginxProcess()
{
    // kill() with 0 would signal the test's own process group, and with -1 every process it may
    // signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // nginx gets five seconds to stop after SIGTERM. Then SIGKILL, which cannot be ignored, ends
    // it, and the last waitpid reaps it so that no zombie remains.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
        std::this_thread::sleep_for(10ms);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

}  // namespace deploytest
