# Fuzz target of the web backend: the query-string parser with the value checks.
tessarion_add_fuzzer(backend_query_fuzzer
  ${CMAKE_SOURCE_DIR}/tests/servers/backend/QueryStringFuzzer.cpp
  ${CMAKE_SOURCE_DIR}/servers/backend/QueryString.cpp
  ${CMAKE_SOURCE_DIR}/servers/backend/Text.cpp)
