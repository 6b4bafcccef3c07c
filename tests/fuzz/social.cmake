# Fuzz target of the social panels: the friends-list body and the players-online list read into rows.
tessarion_add_fuzzer(friends_list_fuzzer
  ${CMAKE_SOURCE_DIR}/tests/social/PrijateljiFuzzer.cpp
  ${CMAKE_SOURCE_DIR}/src/social/Prijatelji.cpp)
