// Making and removing the namespaces of the lossy-link tests.
#include "LosaVeza.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

namespace dvaigraca {

namespace {

// Runs `naredba` through the shell; its output, and whether it succeeded.
bool Pokreni(const std::string& naredba, std::string& izlaz)
{
    FILE* tok = popen((naredba + " 2>&1").c_str(), "r");
    if (!tok) return false;
    std::array<char, 512> komad{};
    while (std::fgets(komad.data(), komad.size(), tok)) izlaz += komad.data();
    return pclose(tok) == 0;
}

std::string Skripta() { return LOSA_VEZA_SKRIPTA; }

}  // namespace

LosaVeza::LosaVeza(int kasnjenjeMs, int gubitakPosto) : ime_("tsr" + std::to_string(getpid()))
{
    if (geteuid() != 0) {
        greska_ = "making network namespaces needs root (CI runs as root)";
        return;
    }
    std::string izlaz;
    for (const char* alat : {"ip", "nft", "vde_switch", "wirefilter"})
        if (!Pokreni(std::string("command -v ") + alat, izlaz)) {
            greska_ = std::string(alat) + " is not installed (deps/debian-packages.txt: iproute2, nftables, vde-switch, "
                                          "vde-wirefilter)";
            return;
        }
    char folder[] = "/tmp/tessarion-losa-veza-XXXXXX";
    if (!mkdtemp(folder)) {
        greska_ = "no temporary folder";
        return;
    }
    folder_ = folder;
    izlaz.clear();
    if (!Pokreni(Skripta() + " up " + ime_ + " " + std::to_string(kasnjenjeMs) + " " + std::to_string(gubitakPosto) +
                " " + folder_,
            izlaz)) {
        greska_ = "the test network could not be made: " + izlaz;
        return;
    }
    prijasnja_ = open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
    const int ns = open(("/var/run/netns/" + ime_ + "-hub").c_str(), O_RDONLY | O_CLOEXEC);
    if (prijasnja_ < 0 || ns < 0 || setns(ns, CLONE_NEWNET) != 0) greska_ = "could not enter the servers' namespace";
    if (ns >= 0) close(ns);
}

LosaVeza::~LosaVeza()
{
    if (prijasnja_ >= 0) {
        setns(prijasnja_, CLONE_NEWNET);
        close(prijasnja_);
    }
    if (!folder_.empty()) {
        std::string izlaz;
        Pokreni(Skripta() + " down " + ime_, izlaz);
        Pokreni("rm -rf " + folder_, izlaz);
    }
}

}  // namespace dvaigraca
