// The message of a failed binding.
#include "platform/LayoutBinder.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/Engine.h"

namespace platform {

// The mangled name from typeid is passed through the C++ ABI's demangler; if that fails, the
// mangled name itself is returned.
std::string LayoutBinder::typeName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle allocates with malloc, so the deleter must be std::free.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

Element& LayoutBinder::screenRoot() const { return root_.engine().root(); }

std::string LayoutBinder::message() const
{
    std::string m = where_ + ": ";
    for (size_t i = 0; i < missing_.size(); ++i) m += (i ? ", " : "") + missing_[i];
    return m;
}

}  // namespace platform
