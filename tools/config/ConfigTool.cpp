// tessarion-config: encrypts values of the build configuration and rewrites its file.
//
//   tessarion-config [--key-file FILE] encrypt VALUE
//   tessarion-config [--key-file FILE] set CONFIG NAME VALUE        (an encrypted value)
//   tessarion-config [--key-file FILE] set-plain CONFIG NAME VALUE  (a plain setting)
//   tessarion-config [--key-file FILE] check CONFIG
//
// Without --key-file the build's key is used (the CMake setting TESSARION_CONFIG_KEY_FILE).
// check decrypts every value and reports only whether it worked, never the value itself.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/BuildConfiguration.h"
#include "platform/ValueEncryptor.h"
#include "base/ParseNumber.h"

namespace {

using platform::BuildConfiguration;
using platform::ValueEncryptor;

// Runs one command on the build configuration and turns its outcome into an exit code: 0 for
// success, 1 for a failure and 2 for a wrong command line. main settles the key first, takes that
// option off the arguments and then picks the command by its name and exact number of arguments.
// The two forms of set share one function that loads, changes and saves the file, while check only
// reads it.
int usage()
{
    std::fputs(
        "usage: tessarion-config [--key-file FILE] encrypt VALUE\n"
        "       tessarion-config [--key-file FILE] set CONFIG NAME VALUE\n"
        "       tessarion-config [--key-file FILE] set-plain CONFIG NAME VALUE\n"
        "       tessarion-config [--key-file FILE] check CONFIG\n",
        stderr);
    return 2;
}

// Returns the exit code so that a caller can report and leave in one statement.
int fail(const std::string& message)
{
    std::fprintf(stderr, "tessarion-config: %s\n", message.c_str());
    return 1;
}

bool isInteger(std::string_view text) { return base::parseNumber<int>(text).has_value(); }

// The configuration in `file`, or an empty one when the file does not exist yet.
base::Result<BuildConfiguration> openForEdit(const std::string& file)
{
    if (!platform::AtomicFile::read(file)) return BuildConfiguration{};
    // Names::Partial lets a file be filled one value at a time; check loads without it.
    return BuildConfiguration::load(file, BuildConfiguration::Names::Partial);
}

enum class Kind { Encrypted,
    Plain };

// The name and value are checked before the file is opened, so a refused call leaves it untouched.
int set(const ValueEncryptor& encryptor, const std::string& file, const std::string& name, const std::string& value,
    Kind kind)
{
    const bool encrypted = kind == Kind::Encrypted;
    if (encrypted && !BuildConfiguration::isEncryptedName(name)) return fail("unknown encrypted name \"" + name + "\"");
    if (!encrypted && !BuildConfiguration::isPlainName(name)) return fail("unknown plain name \"" + name + "\"");
    // Encryption would take any text, so "12a" for a number would otherwise come to light only
    // when the value is decrypted.
    if (encrypted && !BuildConfiguration::holdsText(name) && !isInteger(value)) {
        return fail("\"" + name + "\" holds an integer, not \"" + value + "\"");
    }
    base::Result<BuildConfiguration> configuration = openForEdit(file);
    if (!configuration) return fail(configuration.error());
    if (encrypted) {
        configuration->setEncrypted(name, encryptor.EncryptString(value));
    } else {
        configuration->setPlain(name, value);
    }
    const base::Status saved = configuration->save(file);
    return saved ? 0 : fail(saved.error());
}

int check(const ValueEncryptor& encryptor, const std::string& file)
{
    const base::Result<BuildConfiguration> configuration = BuildConfiguration::load(file);
    if (!configuration) return fail(configuration.error());
    int bad = 0;
    // Goes by the list of known names and carries on after a bad value, so one run reports them
    // all.
    for (const char* name : platform::config::kEncryptedNames) {
        const std::string& text = configuration->encrypted(name);
        // A number has to decrypt and also read as an integer; a text only has to decrypt.
        const bool ok = BuildConfiguration::holdsText(name) ? encryptor.tryDecryptString(text).has_value()
                                                            : encryptor.tryDecryptInt(text).has_value();
        std::printf("%-24s %s\n", name, ok ? "ok" : "DOES NOT DECRYPT");
        bad += ok ? 0 : 1;
    }
    return bad == 0 ? 0 : fail(std::to_string(bad) + " value(s) do not decrypt with this key");
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::optional<ValueEncryptor> custom;
    // The option counts only in first place, before the command.
    if (args.size() >= 2 && args[0] == "--key-file") {
        const std::optional<std::string> text = platform::AtomicFile::read(args[1]);
        if (!text) return fail("cannot read key file " + args[1]);
        const std::optional<ValueEncryptor::Key> key = ValueEncryptor::keyFromHex(*text);
        // 64 hexadecimal digits make a key of 32 bytes.
        if (!key) return fail(args[1] + " does not hold 64 hexadecimal digits");
        custom.emplace(*key);
        // Moves the command to index 0, so the tests below need not know about the option:
        // "--key-file K check C" becomes "check C", two arguments.
        args.erase(args.begin(), args.begin() + 2);
    }
    // custom is declared outside the if because this reference may point into it until main ends.
    const ValueEncryptor& encryptor = custom ? *custom : ValueEncryptor::build();
    if (args.size() == 2 && args[0] == "encrypt") {
        std::printf("%s\n", encryptor.EncryptString(args[1]).c_str());
        return 0;
    }
    if (args.size() == 4 && args[0] == "set") return set(encryptor, args[1], args[2], args[3], Kind::Encrypted);
    if (args.size() == 4 && args[0] == "set-plain") return set(encryptor, args[1], args[2], args[3], Kind::Plain);
    if (args.size() == 2 && args[0] == "check") return check(encryptor, args[1]);
    // Also reached by a known command with the wrong number of arguments.
    return usage();
}
