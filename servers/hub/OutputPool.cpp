// The hub's pool of output buffers: a loop turn that writes to a thousand receivers reuses the buffers of
// the turn before instead of taking megabytes from the allocator and giving them back.
#include "OutputPool.h"

#include <algorithm>

namespace tessarion::hubserver {

namespace {

// Lists longer than this come from a backlog of shared frames and are rare.
constexpr std::size_t largestKeptList = 1024;
constexpr std::size_t keptLists = 4096;

}  // namespace

std::string OutputPool::takeChunk()
{
    if (chunks_.empty())
        return {};
    std::string chunk = std::move(chunks_.back());
    chunks_.pop_back();
    chunkBytes_ -= chunk.capacity();
    idleChunks_ = std::min(idleChunks_, chunks_.size());
    return chunk;
}

void OutputPool::giveChunk(std::string&& chunk)
{
    std::size_t capacity = chunk.capacity();
    // A chunk within the string itself holds no memory worth keeping.
    if (capacity <= std::string().capacity() || capacity > chunkSize || chunkBytes_ + capacity > keptBytes_)
        return;
    chunk.clear();
    chunkBytes_ += capacity;
    chunks_.push_back(std::move(chunk));
}

std::vector<OutputPiece> OutputPool::takeList()
{
    if (lists_.empty())
        return {};
    std::vector<OutputPiece> list = std::move(lists_.back());
    lists_.pop_back();
    idleLists_ = std::min(idleLists_, lists_.size());
    return list;
}

void OutputPool::giveList(std::vector<OutputPiece>&& list)
{
    if (list.capacity() > largestKeptList || lists_.size() >= keptLists)
        return;
    list.clear();
    lists_.push_back(std::move(list));
}

void OutputPool::trim()
{
    for (; idleChunks_ > 0; --idleChunks_) {
        chunkBytes_ -= chunks_.back().capacity();
        chunks_.pop_back();
    }
    lists_.resize(lists_.size() - idleLists_);
    idleChunks_ = chunks_.size();
    idleLists_ = lists_.size();
}

}  // namespace tessarion::hubserver
