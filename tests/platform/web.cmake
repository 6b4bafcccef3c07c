# The browser forms of the platform services, built with emscripten and run in headless Chromium against
# loopback servers (tests/platform/web/run_browser_services_check.py): data folder across a reload, HTTP,
# the hub transport over a WebSocket.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME platform_web_services_check
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/web/run_browser_services_check.py
    ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/web-services-check)
set_tests_properties(platform_web_services_check PROPERTIES LABELS "platform;web" TIMEOUT 300 RESOURCE_LOCK browser)

# The same services in the game's own page (TESSARION_WEB_PAGE_DIR, tests/web/CMakeLists.txt), driven
# through the browser tests' helpers (tests/web/lib): the canvas at the pixel ratio, the second finger, the
# back button and Escape, the hidden tab. Declared here too: this folder is configured before tests/web.
set(TESSARION_WEB_PAGE_DIR ${CMAKE_SOURCE_DIR}/build/web/page CACHE PATH
  "the browser build's page folder, as deps/wasm-page prints it (./test passes it)")
find_program(TESSARION_NODE node REQUIRED)
add_test(NAME platform_web_page_services
  COMMAND ${TESSARION_NODE} --test ${CMAKE_CURRENT_LIST_DIR}/web/page-services.test.mjs)
set_tests_properties(platform_web_page_services PROPERTIES
  ENVIRONMENT "TESSARION_ASSETS=${CMAKE_SOURCE_DIR}/assets;TESSARION_BIN=${CMAKE_BINARY_DIR}/bin;TESSARION_WEB_PAGE=${TESSARION_WEB_PAGE_DIR}"
  FIXTURES_REQUIRED web_npm TIMEOUT 240 LABELS "platform;web;integration" RESOURCE_LOCK browser)
