// The hub's output pool: what it keeps for the next writer, what it frees, and that a trim frees only what
// went unused since the trim before.
#include "OutputPool.h"

#include <gtest/gtest.h>

namespace {

using tessarion::hubserver::OutputPool;

std::string chunkOf(std::size_t capacity)
{
    std::string chunk;
    chunk.reserve(capacity);
    chunk = "frame";
    return chunk;
}

TEST(OutputPool, KeepsChunksUpToItsSizeEmptiedForTheNextWriter)
{
    struct Case {
        const char* name;
        std::size_t capacity;
        bool kept;
    } cases[] = {
        {"a grown chunk", 4096, true},
        {"the largest chunk", OutputPool::chunkSize, true},
        {"a chunk of one larger frame", OutputPool::chunkSize + 1, false},
        {"a string holding no memory of its own", 0, false},
    };
    for (const Case& c : cases) {
        OutputPool pool(1024 * 1024);
        pool.giveChunk(chunkOf(c.capacity));
        std::string next = pool.takeChunk();
        EXPECT_TRUE(next.empty()) << c.name;
        EXPECT_EQ(next.capacity() >= c.capacity && c.capacity > 0, c.kept) << c.name;
    }
    OutputPool small(8192);
    small.giveChunk(chunkOf(4096));
    small.giveChunk(chunkOf(4096));
    small.giveChunk(chunkOf(4096));  // past the pool's size: freed
    EXPECT_GE(small.takeChunk().capacity(), 4096u);
    EXPECT_GE(small.takeChunk().capacity(), 4096u);
    EXPECT_LT(small.takeChunk().capacity(), 4096u);
}

TEST(OutputPool, TrimFreesOnlyWhatWentUnusedSinceTheLastTrim)
{
    OutputPool pool(1024 * 1024);
    for (int i = 0; i < 4; ++i)
        pool.giveChunk(chunkOf(4096));
    pool.trim();  // the first trim frees nothing: it starts counting what goes unused
    // Two are taken and given back between trims: the other two went unused and go.
    std::string a = pool.takeChunk(), b = pool.takeChunk();
    pool.giveChunk(std::move(a));
    pool.giveChunk(std::move(b));
    pool.trim();
    EXPECT_GE(pool.takeChunk().capacity(), 4096u);
    EXPECT_GE(pool.takeChunk().capacity(), 4096u);
    EXPECT_LT(pool.takeChunk().capacity(), 4096u);
}

}  // namespace
