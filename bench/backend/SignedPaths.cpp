// Session-signed write paths of the bench players.
#include "SignedPaths.h"

#include "common/Digest.h"

#include <istream>
#include <ostream>

namespace tessarion::bench {

std::string benchPlayerName(int player) { return "Igrac" + std::to_string(player); }

SignedPaths::SignedPaths(const backend::Signature& signature, std::vector<BenchSession> sessions)
    : signature_(signature),
      sessions_(std::move(sessions)) {}

std::string SignedPaths::unsignedPath(WriteKind kind, int player) const
{
    const std::string name = benchPlayerName(player);
    const std::string i = std::to_string(player);
    if (kind == WriteKind::Score) {
        // A game ended at level 1 to 20; every level the rules give at least 33 points, so 30 a level
        // (plus a little, to spread the board) is a score they allow.
        const int level = player % 20 + 1;
        // P carries a leading "0", as the game sends it.
        const std::string points = std::string("0").append(std::to_string(30 * level + player % 3));
        return "/addPoeni.php?ID=" + name + "&T=s&P=" + points + "&Pb=0" + std::to_string(level) +
            "&H=" + signature_.sign(name + points) + "&Jz=en";
    }
    return "/addDataNovi.php?ID=" + name + "&c=" + i + "&b=1&l=2&z=3&p=4&xl=5&xp=" + i + "&h=" +
        signature_.sign(name + "5" + i);
}

void SignedPaths::write(WriteKind kind, std::int64_t first, std::int64_t count,
    const std::vector<std::ostream*>& parts) const
{
    std::vector<std::string> bases;
    for (const BenchSession& session : sessions_) bases.push_back(unsignedPath(kind, session.player));
    const auto players = static_cast<std::int64_t>(sessions_.size());
    for (std::int64_t j = 0; j < count; ++j) {
        const auto at = static_cast<std::size_t>(j % players);
        const std::string& token = sessions_[at].token;
        const std::string path = bases[at] + "&t=" + token + "&n=" + std::to_string(first + j / players);
        // Signed over the script name without its "/" and the query as sent.
        *parts[at % parts.size()] << path << "&hs=" << servers::hmacSha256Hex(token, std::string_view(path).substr(1)) << '\n';
    }
}

void SignedPaths::save(const std::vector<BenchSession>& sessions, std::ostream& out)
{
    for (const BenchSession& session : sessions) out << session.player << ' ' << session.token << '\n';
}

std::vector<BenchSession> SignedPaths::read(std::istream& in)
{
    std::vector<BenchSession> sessions;
    BenchSession session;
    while (in >> session.player >> session.token) sessions.push_back(session);
    return sessions;
}

}  // namespace tessarion::bench
