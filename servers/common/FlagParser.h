// Command-line flags for the servers: "--name value" or "--name=value", typed targets, generated --help text.
#pragma once

#include <string>
#include <vector>

namespace tessarion::servers {

// What the program should do after parsing.
enum class FlagOutcome {
    Run,       // every flag was valid; the targets hold the values
    ShowHelp,  // --help was given; print helpText() and exit 0
    Error,     // a flag was unknown, missing its value or out of range; print error and exit 2
};

struct FlagParseResult {
    FlagOutcome outcome = FlagOutcome::Run;
    std::string error;  // set when outcome is Error, e.g. "--port: expected an integer in 1..65535"
};

// Collects flag definitions bound to caller-owned variables. The value a variable holds when its flag is
// added is the default shown in the help text. Targets must outlive parse().
class FlagParser {
public:
    FlagParser(std::string program, std::string summary);

    void addString(std::string name, std::string* target, std::string help);
    // Integers must lie in [min, max].
    void addInt(std::string name, int* target, std::string help, int min, int max);
    // Decimal numbers (e.g. seconds) must lie in [min, max].
    void addDouble(std::string name, double* target, std::string help, double min, double max);
    // A flag without a value: present means true.
    void addSwitch(std::string name, bool* target, std::string help);

    // Parses argv[1..argc). Targets of flags given before an error may already be set.
    FlagParseResult parse(int argc, const char* const* argv);

    // Usage line, summary and one line per flag with its default.
    std::string helpText() const;

private:
    enum class Kind { String,
        Int,
        Double,
        Switch };
    struct Flag {
        std::string name;
        Kind kind = Kind::String;
        void* target = nullptr;
        std::string help;
        std::string defaultText;
        double min = 0;
        double max = 0;
    };

    const Flag* find(const std::string& name) const;
    std::string assign(const Flag& flag, const std::string& value) const;  // empty on success, else the error

    std::string program_;
    std::string summary_;
    std::vector<Flag> flags_;
};

}  // namespace tessarion::servers
