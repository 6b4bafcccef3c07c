# Engine tests: one executable, logic and offscreen drawing.
tessarion_add_gtest(NAME platform_engine_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AlphaRunsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DrawTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ElementTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LayoutTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PointerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResourcesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RoutineTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SmoothResizeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextTest.cpp
  LIBS tessarion_test_support
  LABELS platform engine)
