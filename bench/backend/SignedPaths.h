// Request paths of the bench players' private writes, each signed in its session, for load tools that
// replay paths from a file (wrk): every path carries a sequence number of its own, so none is a replay.
#pragma once

#include "backend/Signature.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace tessarion::bench {

// An open session of the bench player Igrac<player>.
struct BenchSession {
    int player = 0;
    std::string token;
};

enum class WriteKind { Score,
    Counters };

class SignedPaths {
public:
    SignedPaths(const backend::Signature& signature, std::vector<BenchSession> sessions);

    // Writes count paths, one a line: path j is a write of session j % sessions.size() with the
    // sequence number first + j / sessions.size(), into parts[(j % sessions.size()) % parts.size()]. So
    // each session's paths are in one part, in the order they count upward (a load tool's thread per
    // part keeps each session to one thread), and the next paths of the same sessions start at first +
    // ceil(count / sessions.size()). A player's score and counters are the same in every path
    // (plausible for the rules, level and XP never lower), so the paths may arrive in any order.
    void write(WriteKind kind, std::int64_t first, std::int64_t count, const std::vector<std::ostream*>& parts) const;

    // "player token" lines, as read() takes them.
    static void save(const std::vector<BenchSession>& sessions, std::ostream& out);
    static std::vector<BenchSession> read(std::istream& in);

private:
    std::string unsignedPath(WriteKind kind, int player) const;

    const backend::Signature& signature_;
    std::vector<BenchSession> sessions_;
};

// The name of the bench player with the given number.
std::string benchPlayerName(int player);

}  // namespace tessarion::bench
