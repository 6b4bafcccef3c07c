// Reads a secret (a signing key, the servers' shared secret) from a file of its own: secrets are never
// taken on the command line, where every user of the machine can read them.
#pragma once

#include "base/Result.h"

#include <string>

namespace tessarion::servers {

// The file's text without one trailing line break. An unreadable or empty file is an error naming the
// path; a file that other users can read is used, with a warning in the log.
base::Result<std::string> readSecretFile(const std::string& path);

}  // namespace tessarion::servers
