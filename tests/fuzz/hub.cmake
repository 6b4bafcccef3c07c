# Fuzz targets of the hub: the server's frame parser and routing, and the client's receive cutter.
tessarion_add_fuzzer(hub_frame_fuzzer
  ${CMAKE_SOURCE_DIR}/tests/servers/hub/FrameParserFuzzer.cpp
  ${CMAKE_SOURCE_DIR}/servers/hub/FrameParser.cpp)
# The WebSocket framing of the hub's --ws-port connections.
tessarion_add_fuzzer(hub_websocket_fuzzer
  ${CMAKE_SOURCE_DIR}/tests/servers/hub/WebSocketFramesFuzzer.cpp
  ${CMAKE_SOURCE_DIR}/servers/hub/WebSocketFrames.cpp)
tessarion_add_fuzzer(hub_receive_fuzzer
  ${CMAKE_SOURCE_DIR}/tests/hub/RezacOkviraFuzzer.cpp
  ${CMAKE_SOURCE_DIR}/src/hub/RezacOkvira.cpp
  ${CMAKE_SOURCE_DIR}/src/hub/HubPoruke.cpp
  ${CMAKE_SOURCE_DIR}/src/hub/HubPoruke_mec.cpp)
# The routing with tickets: subscriptions, presence addressing, rooms and pairing.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HUB_FUZZ_SODIUM REQUIRED IMPORTED_TARGET libsodium)
tessarion_add_fuzzer(hub_routing_fuzzer
  ${CMAKE_SOURCE_DIR}/tests/servers/hub/HubRoutingFuzzer.cpp
  ${CMAKE_SOURCE_DIR}/servers/hub/Hub.cpp
  ${CMAKE_SOURCE_DIR}/servers/hub/HubAnswers.cpp
  ${CMAKE_SOURCE_DIR}/servers/hub/Matchmaker.cpp
  ${CMAKE_SOURCE_DIR}/servers/hub/Presence.cpp
  ${CMAKE_SOURCE_DIR}/servers/hub/RoomHistory.cpp
  ${CMAKE_SOURCE_DIR}/servers/hub/RoomName.cpp
  ${CMAKE_SOURCE_DIR}/servers/common/Digest.cpp
  ${CMAKE_SOURCE_DIR}/servers/common/Tickets.cpp
  ${CMAKE_SOURCE_DIR}/src/hub/HubPoruke.cpp)
target_include_directories(hub_routing_fuzzer PRIVATE ${CMAKE_SOURCE_DIR}/servers/hub)
target_link_libraries(hub_routing_fuzzer PRIVATE tessarion_base PkgConfig::HUB_FUZZ_SODIUM)
# The typed readers of the match payloads.
tessarion_add_fuzzer(hub_payload_fuzzer
  ${CMAKE_SOURCE_DIR}/tests/hub/HubPorukeFuzzer.cpp
  ${CMAKE_SOURCE_DIR}/src/hub/HubPoruke.cpp
  ${CMAKE_SOURCE_DIR}/src/hub/HubPoruke_mec.cpp)
