// A short video clip as the game ships it: RGBA frames, run-length coded, in one asset file.
//
// File layout: the text line "TVID1 <width> <height> <fps> <frames>\n", then per frame a 4-byte
// little-endian byte count followed by that many bytes of runs, each run one count byte (1 to 255) and
// one RGBA pixel. tools/pictures/make-pictures writes these files from PNG frames.
#pragma once

#include "base/Result.h"

#include <cstdint>
#include <string_view>
#include <vector>

class VideoClip {
public:
    // Parses a clip file's bytes; a malformed file gives an error that says what is wrong, never a crash.
    static base::Result<VideoClip> parse(std::string_view bytes);

    int width() const { return width_; }
    int height() const { return height_; }
    int fps() const { return fps_; }
    int frameCount() const { return static_cast<int>(frames_.size()); }
    // The RGBA pixels of frame i (0 <= i < frameCount), rows top to bottom.
    std::vector<std::uint8_t> decode(int i) const;

private:
    int width_ = 0;
    int height_ = 0;
    int fps_ = 0;
    // The runs of each frame, checked to cover exactly width x height pixels.
    std::vector<std::vector<std::uint8_t>> frames_;
};
