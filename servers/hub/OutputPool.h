// Output buffers shared by all sessions of the hub: chunks for copied frames and the lists that hold a
// connection's pieces, given back when the connection's output is written and taken again by the next.
#pragma once

#include "Hub.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessarion::hubserver {

// A run of one connection's output: bytes copied into a chunk, or a frame shared with other receivers.
struct OutputPiece {
    std::string chunk;
    SharedFrame shared;
    std::string_view bytes() const { return shared ? std::string_view(*shared) : std::string_view(chunk); }
};

class OutputPool {
public:
    // The largest chunk a connection copies frames into; larger chunks hold one frame of their own size.
    static constexpr std::size_t chunkSize = 64 * 1024;

    // keptBytes: chunk capacity kept for reuse at most, all chunks together.
    explicit OutputPool(std::size_t keptBytes) : keptBytes_(keptBytes) {}

    // An empty chunk, with the capacity an earlier user grew it to when one is free.
    std::string takeChunk();
    // Keeps the chunk for the next user while the pool is under its size, else frees it.
    void giveChunk(std::string&& chunk);
    // An empty piece list, likewise.
    std::vector<OutputPiece> takeList();
    void giveList(std::vector<OutputPiece>&& list);
    // Frees what was kept but not taken since the last trim, so that a burst's buffers do not stay for good.
    void trim();

private:
    std::size_t keptBytes_;
    std::size_t chunkBytes_ = 0;  // capacity of the chunks in chunks_
    std::vector<std::string> chunks_;
    std::vector<std::vector<OutputPiece>> lists_;
    // The fewest kept since the last trim: that many were not needed.
    std::size_t idleChunks_ = 0;
    std::size_t idleLists_ = 0;
};

}  // namespace tessarion::hubserver
