# Options of the browser build (emcmake; deps/wasm-page configures it): C++ exceptions, which the layout
# loader and the component calls catch, in every object the game is made of; and what the game uses of
# C++20 that the C++ library of Debian's emscripten (libc++ 13) lacks yet (cmake/web-compat).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fexceptions>)
add_link_options(-fexceptions)
# The routines' symmetric transfer (an await_suspend that answers the next coroutine) is a tail call.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
include_directories(BEFORE ${CMAKE_SOURCE_DIR}/cmake/web-compat)
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_SOURCE_DIR}/cmake/web-compat/compat.h>"
  $<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
