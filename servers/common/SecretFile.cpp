// Reads a secret from a file of its own.
#include "SecretFile.h"

#include "Log.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace tessarion::servers {

base::Result<std::string> readSecretFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return base::Error{"cannot read the key file " + path};
    std::ostringstream text;
    text << file.rdbuf();
    std::string secret = text.str();
    if (!secret.empty() && secret.back() == '\n') secret.pop_back();
    if (!secret.empty() && secret.back() == '\r') secret.pop_back();
    if (secret.empty()) return base::Error{"the key file " + path + " is empty"};
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        Log::warn("the key file " + path + " can be read by other users; chmod 600 it");
    }
    return secret;
}

}  // namespace tessarion::servers
