# The browser forms of the platform services, built with emscripten and run in headless Chromium against
# loopback servers (tests/platform/web/run_browser_services_check.py): data folder across a reload, HTTP,
# the hub transport over a WebSocket.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME platform_web_services_check
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/web/run_browser_services_check.py
    ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/web-services-check)
set_tests_properties(platform_web_services_check PROPERTIES LABELS "platform;web" TIMEOUT 300)
