# Engine tests: one executable, logic and offscreen drawing.
tessarion_add_gtest(NAME platform_engine_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/RoutineTest.cpp
  LIBS tessarion_test_support
  LABELS platform engine)
