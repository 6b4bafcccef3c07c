// The friends list of the backend and the hub's list of players online, read into the rows of the friend
// picker: pure functions, so the picker, its tests, the fuzzer and the benchmark share them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One friend as the picker shows it.
struct FBPrijatelji {
    std::string onlineIme;    // the whole list entry, name + "#" + avatar
    std::string onlineSlika;  // the avatar number as text
    bool isOnline = false;
};

namespace Prijatelji {

// The name before the first "#" and the avatar number after it (empty when there is no "#").
std::pair<std::string, std::string> Unos(std::string_view unos);
// At most this many entries of a friends list are kept (a longer body is cut).
inline constexpr std::size_t najviseUnosa = 500;

// The entries of a "listaPrijatelja.php" body: its last character dropped (the closing "|"), the rest
// split at "|"; empty pieces are skipped, at most najviseUnosa are kept.
std::vector<std::string> CitajListu(std::string_view tijelo);
// The rows in the order they are shown: online friends first, each group in list order. A friend is
// online when its name equals one of `online` except its last piece. A name listed twice gets one row,
// from its first entry.
std::vector<FBPrijatelji> Redoslijed(const std::vector<std::string>& lista, const std::vector<std::string>& online);
// `lista` without the entries whose name is `ime`, the others in their old order as name + "#" + avatar.
std::vector<std::string> BezPrijatelja(const std::vector<std::string>& lista, std::string_view ime);

}  // namespace Prijatelji
