# The platform library of the browser build (included by src/platform/services.cmake once both source lists
# are filled): the libraries built by deps/wasm-build, and the browser forms of the services in place of
# the native files they replace.
#
# src/platform/web/sources.cmake makes that swap in PLATFORM_ENGINE_SOURCES and PLATFORM_SERVICES_SOURCES
# itself and names the link options its files need in PLATFORM_WEB_LINK_OPTIONS (src/platform/CMakeLists.txt
# links them).
find_package(OpenSSL REQUIRED COMPONENTS Crypto)  # libcrypto only: hashes, HMAC, AES-GCM, random bytes
find_package(nlohmann_json REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
# The libraries are static there, and so are their targets' names: the native names point at them.
foreach(_tessarion_sdl SDL2_ttf SDL2_image SDL2_mixer)
  if(NOT TARGET ${_tessarion_sdl}::${_tessarion_sdl})
    set_target_properties(${_tessarion_sdl}::${_tessarion_sdl}-static PROPERTIES IMPORTED_GLOBAL TRUE)
    add_library(${_tessarion_sdl}::${_tessarion_sdl} ALIAS ${_tessarion_sdl}::${_tessarion_sdl}-static)
  endif()
endforeach()

include(${CMAKE_SOURCE_DIR}/src/platform/web/sources.cmake)
list(APPEND PLATFORM_SERVICES_LIBS OpenSSL::Crypto nlohmann_json::nlohmann_json SDL2::SDL2 SDL2_mixer::SDL2_mixer)
