// libcurl's functions looked up in the library loaded at run time.
#include "platform/Curl.h"

#include <dlfcn.h>

#include <future>
#include <mutex>
#include <string>

#include "base/Verify.h"

namespace platform {
namespace {

std::once_flag loading;
Curl loaded;

void load()
{
    // Kept loaded for the life of the process, like a library linked to it.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    VERIFY(library != nullptr, (std::string("libcurl: ") + dlerror()).c_str());
#define TESSARION_CURL_LOOKUP(name)                                                          \
    loaded.name = reinterpret_cast<decltype(&::curl_##name)>(dlsym(library, "curl_" #name)); \
    VERIFY(loaded.name != nullptr, "libcurl has no curl_" #name);
    TESSARION_CURL_FUNCTIONS(TESSARION_CURL_LOOKUP)
#undef TESSARION_CURL_LOOKUP
    const CURLcode started = loaded.global_init(CURL_GLOBAL_DEFAULT);
    VERIFY(started == CURLE_OK, "libcurl failed to initialise");
}

}  // namespace

std::future<void> Curl::loadAhead()
{
    return std::async(std::launch::async, [] { std::call_once(loading, load); });
}

const Curl& Curl::get()
{
    std::call_once(loading, load);
    return loaded;
}

}  // namespace platform
