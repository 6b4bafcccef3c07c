# Fuzz targets of the social panels and the backend client: the friends-list body and the players-online
# list read into rows, and the outbox's file.
tessarion_add_fuzzer(friends_list_fuzzer
  ${CMAKE_SOURCE_DIR}/tests/backend/PrijateljiFuzzer.cpp
  ${CMAKE_SOURCE_DIR}/src/backend/Prijatelji.cpp)
# The outbox's file of backend writes, read back at start-up.
tessarion_add_fuzzer(outbox_file_fuzzer
  ${CMAKE_SOURCE_DIR}/tests/backend/OutboxFajlFuzzer.cpp
  ${CMAKE_SOURCE_DIR}/src/backend/OutboxFajl.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/AtomicFile.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/Log.cpp)
