// Crash-safe whole-file writes: temporary file, fsync, rename, fsync of the folder.
#include "platform/AtomicFile.h"

#include "platform/StorageSync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform {
namespace {

// Replaces a file as a whole: the content goes to a temporary file, is flushed and closed, and
// only then renamed over the target. A failure before the rename leaves the old file untouched
// and, once the temporary exists, removes it. Error numbers are passed to describe as values,
// because cleanup calls may overwrite errno.
std::string describe(const char* what, const std::filesystem::path& path, int error)
{
    return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

bool writeAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take less than asked: 4 of 10 bytes leave 6 for the next turn.
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

base::Status AtomicFile::write(const std::filesystem::path& file, std::string_view content)
{
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return base::Error{"cannot create " + folder.string() + ": " + ec.message()};

    // A unique name per save, so two processes saving the same file never share a temporary.
    std::string tmpl = file.string() + ".tmp-XXXXXX";
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return base::Error{describe("cannot create a temporary file beside", file, errno)};
    const std::filesystem::path tmp = tmpl;

    if (!writeAll(fd, content) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return base::Error{describe("cannot write", tmp, error)};
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(tmp.c_str());
        return base::Error{describe("cannot close", tmp, error)};
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(tmp.c_str());
        return base::Error{describe("cannot replace", file, error)};
    }
    // The rename itself is only durable once the folder's entry is on disk.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    StorageSync::written(file);
    return base::Status::success();
}

std::optional<std::string> AtomicFile::read(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;  // a folder "opens" but reads nothing
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file sets the fail bit on text, not on in, so the caller gets an empty string
    // rather than nullopt.
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

}  // namespace platform
