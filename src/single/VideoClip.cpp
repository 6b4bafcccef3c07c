// Clip file parsing and frame decoding.
#include "single/VideoClip.h"
#include "base/Verify.h"
#include "base/ParseNumber.h"

#include <string>

namespace {

bool ReadInt(std::string_view& s, int& out)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    const std::size_t end = std::min(s.find(' '), s.size());
    const std::optional<int> read = base::parseNumber<int>(s.substr(0, end));
    if (!read) return false;
    out = *read;
    s.remove_prefix(end);
    return true;
}

}  // namespace

base::Result<VideoClip> VideoClip::parse(std::string_view bytes)
{
    const auto bad = [](std::string why) { return base::Error{"video clip: " + std::move(why)}; };
    const std::size_t eol = bytes.find('\n');
    // The prefix contains no newline, so once it matches, eol is at least 6 and eol - 6 cannot
    // wrap.
    if (eol == std::string_view::npos || bytes.substr(0, 6) != "TVID1 ")
        return bad("not a TVID1 file");
    std::string_view header = bytes.substr(6, eol - 6);
    VideoClip clip;
    int count = 0;
    // The number must end exactly at the newline; even a trailing space makes the header invalid.
    if (!ReadInt(header, clip.width_) || !ReadInt(header, clip.height_) || !ReadInt(header, clip.fps_) || !ReadInt(header, count) || !header.empty())
        return bad("bad header");
    if (clip.width_ <= 0 || clip.height_ <= 0 || clip.width_ > 4096 || clip.height_ > 4096 || clip.fps_ <= 0 || clip.fps_ > 120 || count <= 0 || count > 10000)
        return bad("header values out of range");

    // Widening the first factor makes the product a size_t; the limits above keep it at 4096 x
    // 4096 = 16777216 at most.
    const std::size_t pixels = static_cast<std::size_t>(clip.width_) * clip.height_;
    std::size_t pos = eol + 1;
    for (int f = 0; f < count; ++f) {
        // pos never exceeds the size, so the subtraction cannot wrap.
        if (bytes.size() - pos < 4)
            return bad("frame " + std::to_string(f) + " is cut off");
        std::uint32_t size = 0;
        // Goes from the last byte to the first because the lowest comes first: 10, 0, 0, 0 gives
        // 10, which is two runs. The cast stops a signed char from extending its sign.
        for (int b = 3; b >= 0; --b)
            size = size << 8 | static_cast<std::uint8_t>(bytes[pos + b]);
        pos += 4;
        if (size % 5 != 0 || bytes.size() - pos < size)
            return bad("frame " + std::to_string(f) + " has a bad length");
        std::size_t covered = 0;
        for (std::size_t r = 0; r < size; r += 5) {
            const auto n = static_cast<std::uint8_t>(bytes[pos + r]);
            if (n == 0)
                return bad("frame " + std::to_string(f) + " has an empty run");
            covered += n;
        }
        // An exact match is required because decode and its readers rely on a full picture.
        if (covered != pixels)
            return bad("frame " + std::to_string(f) + " does not cover the picture");
        const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes.data() + pos);
        clip.frames_.emplace_back(begin, begin + size);
        pos += size;
    }
    if (pos != bytes.size())
        return bad("trailing bytes after the last frame");
    return clip;
}

std::vector<std::uint8_t> VideoClip::decode(int i) const
{
    VERIFY(i >= 0 && i < frameCount(), "frame index out of range");
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(width_) * height_ * 4);
    const std::vector<std::uint8_t>& runs = frames_[i];
    // A run of 3, 255, 0, 0, 255 appends three opaque red pixels, 12 bytes. parse accepted only
    // multiples of 5, so r + 5 stays within the data.
    for (std::size_t r = 0; r < runs.size(); r += 5)
        for (int n = 0; n < runs[r]; ++n)
            rgba.insert(rgba.end(), runs.begin() + r + 1, runs.begin() + r + 5);
    return rgba;
}
