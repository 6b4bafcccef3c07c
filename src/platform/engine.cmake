# Engine sources (frame loop, elements, components, routines, input, screens, drawing).
list(APPEND PLATFORM_ENGINE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/Version.cpp)
