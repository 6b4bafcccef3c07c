# Small helpers shared by every folder's CMakeLists.txt.

# Adds a folder to the build through its CMakeLists.txt; a folder without one is left out.
function(tessarion_add_dir dir)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${CMAKE_SOURCE_DIR}/${dir} ${CMAKE_BINARY_DIR}/${dir})
  endif()
endfunction()

# tessarion_add_gtest(NAME name SOURCES ... LIBS ... [LABELS ...])
# Builds one GoogleTest executable and registers it with CTest as one test.
function(tessarion_add_gtest)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "TESSARION_ASSETS=${CMAKE_SOURCE_DIR}/assets;TESSARION_BIN=${CMAKE_BINARY_DIR}/bin"
    LABELS "${T_LABELS}")
endfunction()
