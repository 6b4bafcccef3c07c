// Random bytes through OpenSSL's generator, which draws on the system's entropy source.
#include "platform/SecureRandom.h"
#include "platform/HexText.h"
#include "platform/Log.h"

#include <openssl/rand.h>

#include <cstdlib>
#include <vector>

namespace platform {

std::string SecureRandom::hex(std::size_t bytes)
{
    std::vector<unsigned char> random(bytes);
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) {
        logLine(LogKind::Warning, "the system's entropy source failed");
        std::abort();
    }
    return hexText(random.data(), random.size());
}

}  // namespace platform
