# Platform service tests: one executable, loopback only.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(TESSARION_TEST_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)  # the loopback test server
tessarion_add_gtest(NAME platform_services_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AudioTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BuildConfigurationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ClockTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConfigToolTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DataFolderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeviceIdTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HmacSha256Test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HouseAdsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HttpClientTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LinkOpenerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LogTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Md5Test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PreferencesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RandomTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShareSheetTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TcpClientTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ValueEncryptorTest.cpp
  LIBS tessarion_test_support tessarion_platform PkgConfig::TESSARION_TEST_HTTPLIB Threads::Threads
  LABELS platform services)
# The tool tests run the built tessarion-config from TESSARION_BIN.
add_dependencies(platform_services_tests tessarion-config)
