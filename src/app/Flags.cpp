// The flag table: to add a flag, add a field to Flags and one row here.
#include "app/Flags.h"
#include "base/ParseNumber.h"

#include <functional>
#include <string_view>

namespace app {
namespace {

using base::Error;

// 1 to 12 letters A-Z (either case): what the demo player can type on the English keyboard.
bool keyboardLetters(std::string_view text)
{
    if (text.empty() || text.size() > 12) return false;
    for (char c : text)
        if (!(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z')) return false;
    return true;
}

// One flag: how it is matched, what the help shows and what its value does. value and
// optionalValue together give the three shapes parseFlags tells apart: a switch, a flag that needs
// a value, and one whose value may be left out. apply runs each time the flag is given, in
// argument order, so the last of two --seed flags wins.
struct FlagRow {
    const char* name;
    const char* value;  // the value's name in --help, or nullptr for a switch
    const char* help;
    // Stores the value; returns an error text (without the flag's name) on a bad value.
    std::function<std::optional<std::string>(Flags&, std::string_view)> apply;
    // The value may be left out; it is then only given inline (--flag=VALUE), never as the next argument.
    bool optionalValue = false;
};

const std::vector<FlagRow>& table()
{
    static const std::vector<FlagRow> rows = {
        {"--headless", nullptr, "draw offscreen in stepped frames (no window)",
            [](Flags& f, std::string_view) -> std::optional<std::string> {
                f.headless = true;
                return std::nullopt;
            }},
        {"--frames", "N", "quit after N frames",
            [](Flags& f, std::string_view v) -> std::optional<std::string> {
                auto n = base::parseNumber<std::int64_t>(v);
                if (!n || *n <= 0) return "needs a positive whole number";
                f.frames = *n;
                return std::nullopt;
            }},
        {"--screenshot", "FILE", "save the last frame as a PNG",
            [](Flags& f, std::string_view v) -> std::optional<std::string> {
                f.screenshot = std::string(v);
                return std::nullopt;
            }},
        {"--size", "WxH", "screen size in pixels (default 540x960)",
            [](Flags& f, std::string_view v) -> std::optional<std::string> {
                const size_t x = v.find('x');
                if (x == std::string_view::npos) return "needs WIDTHxHEIGHT, e.g. 1080x1920";
                auto w = base::parseNumber<int>(v.substr(0, x));
                auto h = base::parseNumber<int>(v.substr(x + 1));
                if (!w || !h || *w < 16 || *h < 16 || *w > 8192 || *h > 8192) return "needs WIDTHxHEIGHT between 16 and 8192";
                f.width = *w;
                f.height = *h;
                return std::nullopt;
            }},
        {"--data-dir", "DIR", "the player's data folder (default $XDG_DATA_HOME/tessarion)",
            [](Flags& f, std::string_view v) -> std::optional<std::string> {
                f.dataDir = std::string(v);
                return std::nullopt;
            }},
        {"--assets", "DIR", "the assets folder (default: found beside the program)",
            [](Flags& f, std::string_view v) -> std::optional<std::string> {
                f.assets = std::string(v);
                return std::nullopt;
            }},
        {"--seed", "N", "seed the random numbers, for repeatable runs",
            [](Flags& f, std::string_view v) -> std::optional<std::string> {
                auto n = base::parseNumber<std::uint64_t>(v);
                if (!n) return "needs a whole number";
                f.seed = *n;
                return std::nullopt;
            }},
        {"--screen", "NAME", "start on the screen NAME",
            [](Flags& f, std::string_view v) -> std::optional<std::string> {
                f.screen = std::string(v);
                return std::nullopt;
            }},
        {"--hub", "[tls://]HOST:PORT", "use this message hub (local play, tests); tls:// speaks TLS to it",
            [](Flags& f, std::string_view v) -> std::optional<std::string> {
                f.hub = platform::BuildConfiguration::parseHubAddress(v);
                if (!f.hub) return "needs HOST:PORT or tls://HOST:PORT with a port from 1 to 65535";
                return std::nullopt;
            }},
        {"--ca-file", "FILE", "trust the certificate authorities in FILE (PEM) for the hub's TLS and https",
            [](Flags& f, std::string_view v) -> std::optional<std::string> {
                if (v.empty()) return "needs a file";
                f.caFile = std::string(v);
                return std::nullopt;
            }},
        {"--backend", "URL", "use this web backend base address (local play, tests)",
            [](Flags& f, std::string_view v) -> std::optional<std::string> {
                if (!v.starts_with("http://") && !v.starts_with("https://")) return "needs an http:// or https:// address";
                f.backend = std::string(v);
                return std::nullopt;
            }},
        {"--autoplay", "[=single|online|online-fun|online-invite:NAME|online-accept|cpu:N]",
            "the built-in demo player plays single player, random online matches (Classic or Fun), friend matches "
            "(inviting the player NAME, who is sent a friend request first, or accepting friend requests and "
            "invitations), or matches against the computer of strength N (1-5)",
            [](Flags& f, std::string_view v) -> std::optional<std::string> {
                f.autoplay = true;
                if (v.empty() || v == "single") return std::nullopt;
                if (v == "online" || v == "online-fun") {
                    f.autoplayOnline = v == "online" ? 1 : 2;
                    return std::nullopt;
                }
                if (v == "online-accept") {
                    f.autoplayAccept = true;
                    return std::nullopt;
                }
                if (v.starts_with("online-invite:")) {
                    f.autoplayInvite = std::string(v.substr(14));
                    if (!keyboardLetters(f.autoplayInvite)) return "needs a player name of letters after online-invite:";
                    return std::nullopt;
                }
                if (v.starts_with("cpu:")) {
                    auto n = base::parseNumber<int>(v.substr(4));
                    if (!n || *n < 1 || *n > 5) return "needs a strength from 1 to 5 after cpu:";
                    f.autoplayCpu = *n;
                    return std::nullopt;
                }
                return "needs single, online, online-fun, online-invite:NAME, online-accept or cpu:N";
            },
            true},
        {"--autoplay-rematch", "N",
            "the demo player of online matches presses Rematch on the match-end panel of its first N matches (0 to 100) "
            "instead of leaving",
            [](Flags& f, std::string_view v) -> std::optional<std::string> {
                auto n = base::parseNumber<int>(v);
                if (!n || *n < 0 || *n > 100) return "needs a whole number from 0 to 100";
                f.autoplayRematch = *n;
                return std::nullopt;
            }},
        {"--account", "NAME:PASSWORD",
            "the demo player logs in with this account through the login window, making it there when it is new "
            "(letters only, 3 to 12 each)",
            [](Flags& f, std::string_view v) -> std::optional<std::string> {
                const size_t colon = v.find(':');
                if (colon == std::string_view::npos) return "needs NAME:PASSWORD";
                std::string name(v.substr(0, colon)), password(v.substr(colon + 1));
                if (!keyboardLetters(name) || !keyboardLetters(password) || name.size() < 3 || password.size() < 3)
                    return "needs NAME:PASSWORD of 3 to 12 letters each";
                f.account = std::move(name);
                f.accountPassword = std::move(password);
                return std::nullopt;
            }},
        {"--clock-rate", "N",
            "the game's clocks, and its frames, run N times (1 to 8) as fast as the wall clock (tests play matches "
            "faster; every player of a match needs the same N)",
            [](Flags& f, std::string_view v) -> std::optional<std::string> {
                auto n = base::parseNumber<int>(v);
                if (!n || *n < 1 || *n > 8) return "needs a whole number from 1 to 8";
                f.clockRate = *n;
                return std::nullopt;
            }},
        {"--outbox-wait-cap", "S",
            "backend writes that failed are resent after waits that double up to S seconds (1 to 60, default 60; tests "
            "shorten it)",
            [](Flags& f, std::string_view v) -> std::optional<std::string> {
                auto n = base::parseNumber<int>(v);
                if (!n || *n < 1 || *n > 60) return "needs a whole number from 1 to 60";
                f.outboxWaitCap = *n;
                return std::nullopt;
            }},
        {"--local-servers", nullptr, "start a local hub and backend on the configured loopback addresses when none listens (./play)",
            [](Flags& f, std::string_view) -> std::optional<std::string> {
                f.localServers = true;
                return std::nullopt;
            }},
        {"--first-frame-time", nullptr,
            "print the steady clock's reading (ms) once the first frame is shown, for start-up measurements",
            [](Flags& f, std::string_view) -> std::optional<std::string> {
                f.firstFrameTime = true;
                return std::nullopt;
            }},
        {"--help", nullptr, "show this help",
            [](Flags& f, std::string_view) -> std::optional<std::string> {
                f.help = true;
                return std::nullopt;
            }},
    };
    return rows;
}

}  // namespace

bool playsAgainstOthers(const Flags& flags)
{
    // Single player and matches against the computer give false, since neither sets any of these
    // three fields.
    return flags.autoplayOnline != 0 || !flags.autoplayInvite.empty() || flags.autoplayAccept;
}

base::Result<Flags> parseFlags(const std::vector<std::string>& args)
{
    // Starts from the defaults in Flags and is returned only when every argument was accepted; the
    // first error drops it with all that was stored so far.
    Flags flags;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view inlineValue;
        bool hasInline = false;
        if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInline = true;
        }
        const FlagRow* row = nullptr;
        // Names must match in full; a shortened flag is unknown.
        for (const FlagRow& r : table())
            if (arg == r.name) row = &r;
        if (!row) return Error{"unknown flag " + std::string(args[i]) + " (try --help)"};
        std::string_view value;
        if (row->value && row->optionalValue) {
            // The next argument is never consulted here: "--autoplay online" selects single
            // player, and "online" then fails as an unknown flag in the next round.
            value = inlineValue;
        } else if (row->value) {
            if (hasInline) {
                value = inlineValue;
            } else if (i + 1 < args.size()) {
                // Moving i on keeps the value from being read as a flag of its own. It is taken
                // even when it starts with a dash, so "--frames -5" reaches the row's own check
                // and gets its error text.
                value = args[++i];
            } else {
                return Error{std::string(row->name) + " " + row->value + ": missing value"};
            }
        } else if (hasInline) {
            return Error{std::string(row->name) + " takes no value"};
        }
        // The row's text is put behind the flag and its value: "--frames 0: needs a positive whole
        // number".
        if (auto bad = row->apply(flags, value)) return Error{std::string(row->name) + " " + std::string(value) + ": " + *bad};
    }
    return flags;
}

std::string flagsHelp()
{
    std::string out = "usage: tessarion [flags]\n";
    for (const FlagRow& r : table()) {
        // The text of an optional value brings its own bracket and equals sign, so it follows the
        // name without a space: "--autoplay[=single|...", but "--size WxH".
        std::string left = std::string("  ") + r.name + (r.value ? std::string(r.optionalValue ? "" : " ") + r.value : "");
        // Pads the left column to 22 characters: "  --frames N" has 12 and gets 10 spaces. A
        // longer one is not cut and pushes its help text to the right.
        if (left.size() < 22) left.resize(22, ' ');
        out += left + " " + r.help + "\n";
    }
    return out;
}

}  // namespace app
