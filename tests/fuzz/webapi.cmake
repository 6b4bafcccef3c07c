# Fuzz target of the web backend's client: the outbox's file of backend writes, read back at start-up.
tessarion_add_fuzzer(outbox_file_fuzzer
  ${CMAKE_SOURCE_DIR}/tests/webapi/OutboxFajlFuzzer.cpp
  ${CMAKE_SOURCE_DIR}/src/webapi/OutboxFajl.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/AtomicFile.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/StorageSync.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/Log.cpp)
