# The browser build's platform services: the web forms, the native files they replace, and the link options
# they need. The web configuration includes this after engine.cmake and services.cmake (which fill
# PLATFORM_ENGINE_SOURCES and PLATFORM_SERVICES_SOURCES) and links the platform with
# PLATFORM_WEB_LINK_OPTIONS. Game code is the same in both builds; only these files differ.

set(_web ${CMAKE_CURRENT_LIST_DIR})
cmake_path(GET _web PARENT_PATH _native)

# Native file -> web form. HTTP on the browser's fetch instead of curl (no library to load ahead); the hub
# over a WebSocket instead of a socket; the data folder in the browser's database; links in a new tab;
# sharing through the browser's share sheet or clipboard; SDL_mixer linked in instead of loaded; the page
# around the canvas (size, pixel ratio, visibility, back button, sound on the first tap).
set(PLATFORM_WEB_REPLACEMENTS
  HttpClient.cpp         web/HttpClient.cpp
  TcpClient.cpp          web/TcpClient.cpp
  StorageSync.cpp        web/StorageSync.cpp
  DataFolderStandard.cpp web/DataFolderStandard.cpp
  SystemBrowser.cpp      web/SystemBrowser.cpp
  SystemShare.cpp        web/SystemShare.cpp
  Mixer.cpp              web/Mixer.cpp
  WindowHost.cpp         web/WindowHost.cpp
)
# Native files with no web form: curl and the blocking GET (only tests and benchmarks use it).
set(PLATFORM_WEB_DROPPED Curl.cpp CurlRequest.cpp BlockingHttpClient.cpp)

set(PLATFORM_WEB_SOURCES)
set(_pairs ${PLATFORM_WEB_REPLACEMENTS})
while(_pairs)
  list(POP_FRONT _pairs _from _to)
  list(REMOVE_ITEM PLATFORM_SERVICES_SOURCES ${_native}/${_from})
  list(REMOVE_ITEM PLATFORM_ENGINE_SOURCES ${_native}/${_from})
  list(APPEND PLATFORM_WEB_SOURCES ${_native}/${_to})
endwhile()
foreach(_file IN LISTS PLATFORM_WEB_DROPPED)
  list(REMOVE_ITEM PLATFORM_SERVICES_SOURCES ${_native}/${_file})
endforeach()
list(APPEND PLATFORM_SERVICES_SOURCES ${PLATFORM_WEB_SOURCES})

# emscripten's fetch, its WebSocket calls and IDBFS are libraries of their own; the data folder is
# mounted and loaded before main (DataFolder.pre.js).
set(PLATFORM_WEB_LINK_OPTIONS
  -sFETCH=1
  -lwebsocket.js
  -lidbfs.js
  "SHELL:--pre-js ${_web}/DataFolder.pre.js"
)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_web}/DataFolder.pre.js)
unset(_pairs)
unset(_from)
unset(_to)
unset(_web)
unset(_native)
