// A fresh temporary folder for one test.
#include "TempDir.h"

#include <cstdlib>
#include <stdexcept>

namespace tessarion::backend::test {

// mkdtemp replaces the X characters in place, so the pattern must be a writable string. Afterwards
// that string is the created folder's path.
TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tessarion-backend-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    // The error_code overload reports a failed removal here instead of throwing from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace tessarion::backend::test
