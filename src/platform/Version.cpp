// The engine's version text, shown by --help.
namespace platform {
const char* engineVersion() { return "0.1"; }
}  // namespace platform
