# Fuzz targets of the hub: the server's frame parser and the client's receive cutter.
tessarion_add_fuzzer(hub_frame_fuzzer
  ${CMAKE_SOURCE_DIR}/tests/servers/hub/FrameParserFuzzer.cpp
  ${CMAKE_SOURCE_DIR}/servers/hub/FrameParser.cpp)
tessarion_add_fuzzer(hub_receive_fuzzer
  ${CMAKE_SOURCE_DIR}/tests/hub/RezacOkviraFuzzer.cpp
  ${CMAKE_SOURCE_DIR}/src/hub/RezacOkvira.cpp
  ${CMAKE_SOURCE_DIR}/src/hub/HubPoruke.cpp)
