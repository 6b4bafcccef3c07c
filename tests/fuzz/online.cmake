# Fuzz target of the online match: the match message handler on a running "MP_Classic" screen, the engine
# stepped headless. The game's libraries are built plainly; the match screen's own sources carry the
# fuzzer's instrumentation.
foreach(dir src/platform src/localization src/core src/sound src/hub src/webapi src/single tests/support)
  tessarion_add_dir(${dir})
endforeach()
file(GLOB online_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/online/*.cpp)
tessarion_add_fuzzer(match_message_fuzzer ${CMAKE_SOURCE_DIR}/tests/online/MecPorukeFuzzer.cpp ${online_sources})
target_include_directories(match_message_fuzzer PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(match_message_fuzzer PRIVATE tessarion_single tessarion_test_support)
target_compile_definitions(match_message_fuzzer PRIVATE TESSARION_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
