// Command-line flags for the servers.
#include "common/FlagParser.h"
#include "base/Verify.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace tessarion::servers {

namespace {

// Default stream format, six significant digits without trailing zeros: 10.0 gives "10". It serves
// only help and error text; range checks compare the stored doubles.
std::string formatDouble(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

FlagParser::FlagParser(std::string program, std::string summary)
    : program_(std::move(program)),
      summary_(std::move(summary))
{
}

// Keeps the pointer, so target must stay alive until parse has run. The text of *target is taken
// now as the default that helpText shows, so the caller sets the default before adding the flag.
void FlagParser::addString(std::string name, std::string* target, std::string help)
{
    VERIFY(target && find(name) == nullptr, "flag target missing or flag defined twice");
    flags_.push_back({std::move(name), Kind::String, target, std::move(help), *target});
}

void FlagParser::addInt(std::string name, int* target, std::string help, int min, int max)
{
    VERIFY(target && find(name) == nullptr, "flag target missing or flag defined twice");
    // The bounds are kept as doubles, which hold a 32-bit int exactly, so Int and Double flags
    // share the same fields.
    flags_.push_back({std::move(name), Kind::Int, target, std::move(help), std::to_string(*target),
        static_cast<double>(min), static_cast<double>(max)});
}

void FlagParser::addDouble(std::string name, double* target, std::string help, double min, double max)
{
    VERIFY(target && find(name) == nullptr, "flag target missing or flag defined twice");
    flags_.push_back({std::move(name), Kind::Double, target, std::move(help), formatDouble(*target), min, max});
}

void FlagParser::addSwitch(std::string name, bool* target, std::string help)
{
    VERIFY(target && find(name) == nullptr, "flag target missing or flag defined twice");
    flags_.push_back({std::move(name), Kind::Switch, target, std::move(help), *target ? "on" : "off"});
}

// Null means no such flag: the add methods need that to accept a name, and parse reports it as an
// unknown flag. The result points into flags_, so use it before adding another flag.
const FlagParser::Flag* FlagParser::find(const std::string& name) const
{
    for (const Flag& flag : flags_)
        if (flag.name == name)
            return &flag;
    return nullptr;
}

// Returns an empty string on success, otherwise the message for the user. A number is written to
// its target only after every check has passed, so a refused value leaves the target as it was.
std::string FlagParser::assign(const Flag& flag, const std::string& value) const
{
    switch (flag.kind) {
        case Kind::String:
            *static_cast<std::string*>(flag.target) = value;
            return {};
        case Kind::Int: {
            // Parsed wider than int so that 3000000000 is read whole and then refused by the range
            // check; a number too big even for long long sets ec.
            long long parsed = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), parsed);
            // from_chars stops at the first character it can't use, so end must reach the end of
            // value: "80x" stops after 80 and is refused.
            if (ec != std::errc{} || end != value.data() + value.size() || value.empty() || parsed < flag.min ||
                parsed > flag.max)
                return "--" + flag.name + ": expected an integer in " + formatDouble(flag.min) + ".." +
                    formatDouble(flag.max) + ", got \"" + value + "\"";
            *static_cast<int*>(flag.target) = static_cast<int>(parsed);
            return {};
        }
        case Kind::Double: {
            double parsed = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), parsed);
            // from_chars also reads "inf" and "nan". NaN would pass both range comparisons, as
            // each is false for it, so isfinite has to refuse it.
            if (ec != std::errc{} || end != value.data() + value.size() || value.empty() || !std::isfinite(parsed) ||
                parsed < flag.min || parsed > flag.max)
                return "--" + flag.name + ": expected a number in " + formatDouble(flag.min) + ".." +
                    formatDouble(flag.max) + ", got \"" + value + "\"";
            *static_cast<double*>(flag.target) = parsed;
            return {};
        }
        case Kind::Switch:
            *static_cast<bool*>(flag.target) = true;
            return {};
    }
    return "--" + flag.name + ": unsupported flag kind";
}

// Works from left to right and writes targets as it goes: when a flag is given twice the last
// value wins, and flags before a faulty one have already been set when the error returns.
// Likewise, --help counts only if no earlier argument failed.
FlagParseResult FlagParser::parse(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h")
            return {FlagOutcome::ShowHelp, {}};
        if (arg.rfind("--", 0) != 0)
            return {FlagOutcome::Error, "unexpected argument \"" + arg + "\" (see --help)"};

        std::string name = arg.substr(2);
        std::string value;
        bool inlineValue = false;
        // Splits at the first "=", so --db=a=b gives the name db and the value a=b. The value is
        // copied out before resize cuts it off.
        if (auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
            inlineValue = true;
        }
        const Flag* flag = find(name);
        if (!flag)
            return {FlagOutcome::Error, "unknown flag --" + name + " (see --help)"};
        if (flag->kind == Kind::Switch) {
            if (inlineValue)
                return {FlagOutcome::Error, "--" + name + " takes no value"};
        } else if (!inlineValue) {
            if (i + 1 >= argc)
                return {FlagOutcome::Error, "--" + name + " needs a value"};
            // Takes the next argument whatever it looks like, so "--port -5" reaches the range
            // check as -5. Advancing i keeps the loop from reading the value as a flag.
            value = argv[++i];
        }
        if (std::string error = assign(*flag, value); !error.empty())
            return {FlagOutcome::Error, error};
    }
    return {FlagOutcome::Run, {}};
}

std::string FlagParser::helpText() const
{
    std::ostringstream out;
    out << "Usage: " << program_ << " [flags]\n"
        << summary_ << "\n\nFlags:\n";
    for (const Flag& flag : flags_) {
        std::string left = "  --" + flag.name;
        if (flag.kind != Kind::Switch)
            left += " VALUE";
        out << left;
        // Help starts at column 26: "  --port VALUE" has 14 characters and gets 12 spaces. The
        // size is compared first because 26 - left.size() is unsigned and would wrap to a huge
        // count for longer names, which get one space instead.
        out << std::string(left.size() < 26 ? 26 - left.size() : 1, ' ') << flag.help;
        if (flag.kind != Kind::Switch && !flag.defaultText.empty())
            out << " (default " << flag.defaultText << ")";
        out << '\n';
    }
    // parse handles --help itself and it is not in flags_, so its line is written and aligned by
    // hand.
    out << "  --help                  show this text\n";
    return out.str();
}

}  // namespace tessarion::servers
