# The platform library of the browser build (included by src/platform/services.cmake once both source lists
# are filled): the libraries built by deps/wasm-build, and the browser forms of the services in place of
# the native files they replace.
#
# src/platform/web/sources.cmake, where it exists, makes that swap in PLATFORM_ENGINE_SOURCES and
# PLATFORM_SERVICES_SOURCES itself and names the link options its files need in PLATFORM_WEB_LINK_OPTIONS
# (src/platform/CMakeLists.txt links them). Without it the build only leaves out the files that have no
# browser form (curl, raw TCP, child processes); web/README.md says what the page then lacks.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)  # libcrypto only: hashes, HMAC, AES-GCM, random bytes
find_package(nlohmann_json REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)

set(PLATFORM_WEB_LINK_OPTIONS)
set(_tessarion_web_list ${CMAKE_SOURCE_DIR}/src/platform/web/sources.cmake)
if(EXISTS ${_tessarion_web_list})
  include(${_tessarion_web_list})
else()
  foreach(_tessarion_native BlockingHttpClient.cpp ChildProcess.cpp Curl.cpp CurlRequest.cpp HttpClient.cpp TcpClient.cpp)
    list(REMOVE_ITEM PLATFORM_SERVICES_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/${_tessarion_native})
  endforeach()
  # What is left out then fails when called, not when linked (web/README.md lists it).
  list(APPEND PLATFORM_WEB_LINK_OPTIONS -sERROR_ON_UNDEFINED_SYMBOLS=0)
endif()
list(APPEND PLATFORM_SERVICES_LIBS OpenSSL::Crypto nlohmann_json::nlohmann_json SDL2::SDL2 SDL2_mixer::SDL2_mixer)
