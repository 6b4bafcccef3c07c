// A test's own nginx: the deploy templates rendered into a temporary folder, a test certificate
// authority, and the nginx program run in the foreground on loopback ports.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace deploytest {

// Why nginx cannot run here (the program or its stream module is missing), or nothing.
std::optional<std::string> nginxMissing();

// Runs a shell command with its output appended to `log`; true when it exited with 0.
bool run(const std::string& command, const std::filesystem::path& log);

// A certificate authority and a server certificate it signed, for DNS:localhost only, made with the
// openssl program in `folder`: ca.pem, server.pem, server.key (RSA, so that a server allowing RSA key
// exchange would show it); elsewhere.pem and elsewhere.key, signed by the same authority for
// DNS:elsewhere.test only; plus other-ca.pem, an authority that signed nothing here. Throws with the
// openssl output when a step fails.
void makeTestCertificates(const std::filesystem::path& folder);

class NginxProcess {
public:
    struct Upstreams {
        int backendPort = 0;
        std::vector<int> hubPorts;
        // The nodes' WebSocket ports (--ws-port), where nginx sends a browser's connections (those asking
        // for http/1.1 in the TLS handshake).
        std::vector<int> hubWsPorts;
    };
    // Renders deploy/nginx into folder/nginx-<certificate> with the certificate `certificate` (.pem and
    // .key) of makeTestCertificates(folder) and the browser build's page in folder/web, starts nginx and
    // waits up to 5 s until both of its TLS ports accept. Throws with nginx's error log when it does not come up.
    NginxProcess(const std::filesystem::path& folder, Upstreams upstreams, const std::string& certificate = "server");
    // Stops nginx (SIGTERM, then SIGKILL after 5 s).
    ~NginxProcess();
    NginxProcess(const NginxProcess&) = delete;
    NginxProcess& operator=(const NginxProcess&) = delete;

    int httpsPort() const { return httpsPort_; }
    int hubTlsPort() const { return hubTlsPort_; }
    // The generated configuration nginx runs on.
    std::filesystem::path configuration() const { return prefix_ / "nginx.conf"; }
    // Where nginx writes its access and error logs.
    std::filesystem::path logDir() const { return prefix_ / "log"; }

private:
    std::filesystem::path prefix_;
    pid_t pid_ = -1;
    int httpsPort_ = 0;
    int hubTlsPort_ = 0;
};

}  // namespace deploytest
