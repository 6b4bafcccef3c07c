// Name keys and invisible code points, on utf8proc's Unicode tables.
#include "NameKey.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>

namespace tessarion::backend {

namespace {

bool isHidden(utf8proc_int32_t cp)
{
    switch (utf8proc_category(cp)) {
        case UTF8PROC_CATEGORY_CF:
        case UTF8PROC_CATEGORY_CN:
        case UTF8PROC_CATEGORY_CO:
        case UTF8PROC_CATEGORY_CS:
            return true;
        default:
            break;
    }
    // Default ignorable code points outside Cf (U+034F, U+115F, U+3164, variation selectors, ...)
    // render as nothing too. U+180E is Cf in current Unicode and ignorable in older tables alike.
    return utf8proc_get_property(cp)->ignorable;
}

}  // namespace

bool isVisibleName(std::string_view name)
{
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(name.data());
    auto left = static_cast<utf8proc_ssize_t>(name.size());
    while (left > 0) {
        utf8proc_int32_t cp = 0;
        const utf8proc_ssize_t used = utf8proc_iterate(bytes, left, &cp);
        if (used <= 0 || isHidden(cp)) return false;
        bytes += used;
        left -= used;
    }
    return true;
}

std::optional<std::string> nameKey(std::string_view name)
{
    utf8proc_uint8_t* folded = nullptr;
    // Decomposes, folds case, drops default-ignorable code points (so an older name holding a
    // zero-width space shares the key of the name without it), then composes again: NFC.
    const utf8proc_ssize_t length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(name.data()),
        static_cast<utf8proc_ssize_t>(name.size()), &folded,
        static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD | UTF8PROC_IGNORE));
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(folded, &std::free);
    if (length < 0) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(folded), static_cast<std::size_t>(length));
}

}  // namespace tessarion::backend
