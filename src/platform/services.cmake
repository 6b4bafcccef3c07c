# Platform services: preferences, value encryptor, build configuration, MD5, TCP, HTTP, audio, clocks,
# random numbers, device identifier, links and sharing, advertising layer.

# The value encryptor's key: a file of 64 hexadecimal digits, compiled in through a generated header.
# The default is the development key; release builds point this at their own key file and re-encrypt
# assets/config/build.json with tessarion-config.
set(TESSARION_CONFIG_KEY_FILE "${CMAKE_SOURCE_DIR}/tools/config/dev-config.key" CACHE FILEPATH
    "Key file (64 hex digits) of the value encryptor and the build configuration")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${TESSARION_CONFIG_KEY_FILE}")
file(READ "${TESSARION_CONFIG_KEY_FILE}" _tessarion_key)
string(STRIP "${_tessarion_key}" _tessarion_key)
if(NOT _tessarion_key MATCHES "^[0-9a-fA-F]+$")
  message(FATAL_ERROR "${TESSARION_CONFIG_KEY_FILE}: the key must be 64 hexadecimal digits")
endif()
string(LENGTH "${_tessarion_key}" _tessarion_key_length)
if(NOT _tessarion_key_length EQUAL 64)
  message(FATAL_ERROR "${TESSARION_CONFIG_KEY_FILE}: the key must be 64 hexadecimal digits, not ${_tessarion_key_length}")
endif()
string(REGEX REPLACE "([0-9a-fA-F][0-9a-fA-F])" "0x\\1," TESSARION_CONFIG_KEY_BYTES "${_tessarion_key}")
set(_tessarion_generated "${CMAKE_BINARY_DIR}/generated")
configure_file(${CMAKE_CURRENT_LIST_DIR}/ConfigKey.h.in ${_tessarion_generated}/platform_generated/ConfigKey.h @ONLY)
unset(_tessarion_key)
# Only the encryptor sees the key.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/ValueEncryptor.cpp PROPERTIES
  INCLUDE_DIRECTORIES ${_tessarion_generated})

list(APPEND PLATFORM_SERVICES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AtomicFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BannerAd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Audio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BlockingHttpClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BuildConfiguration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChildProcess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Curl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurlRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataFolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataFolderStandard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeviceId.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Hashcash.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HmacSha256.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpClientCommon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpCompletions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HouseAds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InterstitialAd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LinkOpener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Md5.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Mixer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Preferences.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuitSignal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Random.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RewardedVideo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SecureRandom.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Log.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShareSheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StorageSync.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemBrowser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemShare.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TcpClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TcpClientLifetime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ValueEncryptor.cpp
)
# The browser build leaves out what has no browser form there and links its own libraries.
if(EMSCRIPTEN)
  include(${CMAKE_SOURCE_DIR}/cmake/web-platform.cmake)
  return()
endif()

find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(Threads REQUIRED)

# SDL_mixer's header only: the library is loaded when a sound device opens (Mixer.h says why).
get_target_property(_tessarion_mixer_includes SDL2_mixer::SDL2_mixer INTERFACE_INCLUDE_DIRECTORIES)
add_library(tessarion_mixer_header INTERFACE)
target_include_directories(tessarion_mixer_header INTERFACE ${_tessarion_mixer_includes})
# libcurl's header only as well: the library is loaded while the game starts (Curl.h says why).
get_target_property(_tessarion_curl_includes CURL::libcurl INTERFACE_INCLUDE_DIRECTORIES)
add_library(tessarion_curl_header INTERFACE)
target_include_directories(tessarion_curl_header INTERFACE ${_tessarion_curl_includes})
list(APPEND PLATFORM_SERVICES_LIBS OpenSSL::SSL OpenSSL::Crypto tessarion_curl_header nlohmann_json::nlohmann_json SDL2::SDL2 tessarion_mixer_header ${CMAKE_DL_LIBS} Threads::Threads)

# The configuration encryptor (tools/config/); it shares the encryptor and the file format with the game.
add_executable(tessarion-config ${CMAKE_SOURCE_DIR}/tools/config/ConfigTool.cpp)
target_link_libraries(tessarion-config PRIVATE tessarion_platform)
