// A test network made of network namespaces (tests/online/losa-veza): the servers and one player in one,
// the other player behind a delayed link that loses packets. While it lives, this thread (and whatever it
// starts) is in the servers' namespace.
#pragma once

#include <string>

namespace dvaigraca {

class LosaVeza {
public:
    // The servers' address in their namespace.
    static constexpr const char* adresaServera = "10.213.0.1";

    // Makes the network: `kasnjenjeMs` of delay each way and `gubitakPosto` percent of packets lost both
    // ways on the far player's link. Why it could not is in Greska() (not root, a tool missing, a step failed).
    LosaVeza(int kasnjenjeMs, int gubitakPosto);
    ~LosaVeza();
    LosaVeza(const LosaVeza&) = delete;
    LosaVeza& operator=(const LosaVeza&) = delete;

    bool Spremna() const { return greska_.empty(); }
    const std::string& Greska() const { return greska_; }
    // The namespace of the far player (for Igrac).
    std::string MrezaIgraca() const { return ime_ + "-b"; }

private:
    std::string ime_;
    std::string folder_;
    std::string greska_;
    int prijasnja_ = -1;  // this thread's namespace before, to go back to
};

}  // namespace dvaigraca
