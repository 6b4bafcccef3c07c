#pragma once
// libcurl, loaded on a thread of its own while the game starts instead of with the program: its libraries
// (HTTP/2, IDN, Kerberos, LDAP, SSH, GnuTLS and theirs, some twenty) took 3 ms of every start before the
// first frame, and its set-up 1 ms more. Platform-internal: only the HTTP clients call it.

#include <curl/curl.h>

#include <future>

namespace platform {

// The libcurl functions the clients call, as curl_<name> is called in the library. The fields drop the
// prefix: curl.h makes some of these names macros.
#define TESSARION_CURL_FUNCTIONS(F) \
    F(global_init)                  \
    F(easy_init)                    \
    F(easy_cleanup)                 \
    F(easy_setopt)                  \
    F(easy_getinfo)                 \
    F(easy_header)                  \
    F(easy_perform)                 \
    F(easy_strerror)                \
    F(multi_init)                   \
    F(multi_cleanup)                \
    F(multi_add_handle)             \
    F(multi_remove_handle)          \
    F(multi_perform)                \
    F(multi_poll)                   \
    F(multi_info_read)              \
    F(multi_strerror)

struct Curl {
#define TESSARION_CURL_FIELD(name) decltype(&::curl_##name) name = nullptr;
    TESSARION_CURL_FUNCTIONS(TESSARION_CURL_FIELD)
#undef TESSARION_CURL_FIELD

    // Starts loading the library (and its process-wide set-up) on a thread of its own; call it first thing
    // and keep what it gives until the program ends: dropping it waits for the loading, which must not be
    // under way while the program exits (OpenSSL's exit handler would pull its locks from under it).
    [[nodiscard]] static std::future<void> loadAhead();
    // The loaded library, waiting for the loading when it is under way and loading it here when nobody
    // started it. A library or function that is missing stops the program with its name.
    static const Curl& get();
};

}  // namespace platform
