# The platform library of the browser build (included by src/platform/services.cmake): the libraries
# built by deps/wasm-build, and the browser forms of the services in place of the native files they
# replace.
#
# src/platform/web/sources.cmake, where it exists, names both:
#   TESSARION_WEB_SOURCES   the browser forms (full paths), added to the library
#   TESSARION_WEB_REPLACES  the native files (names in src/platform) that the browser build leaves out
# Without it, the build leaves out the files that have no browser form (curl, raw TCP, child processes);
# web/README.md lists what the page then lacks.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)  # libcrypto only: hashes, HMAC, AES-GCM, random bytes
find_package(nlohmann_json REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)

set(TESSARION_WEB_SOURCES)
set(TESSARION_WEB_REPLACES)
set(_tessarion_web_list ${CMAKE_SOURCE_DIR}/src/platform/web/sources.cmake)
if(EXISTS ${_tessarion_web_list})
  include(${_tessarion_web_list})
else()
  set(TESSARION_WEB_REPLACES BlockingHttpClient.cpp ChildProcess.cpp Curl.cpp CurlRequest.cpp HttpClient.cpp TcpClient.cpp)
endif()
foreach(_tessarion_replaced IN LISTS TESSARION_WEB_REPLACES)
  list(REMOVE_ITEM PLATFORM_ENGINE_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/${_tessarion_replaced})
  list(REMOVE_ITEM PLATFORM_SERVICES_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/${_tessarion_replaced})
endforeach()
list(APPEND PLATFORM_SERVICES_SOURCES ${TESSARION_WEB_SOURCES})
list(APPEND PLATFORM_SERVICES_LIBS OpenSSL::Crypto nlohmann_json::nlohmann_json SDL2::SDL2 SDL2_mixer::SDL2_mixer)
