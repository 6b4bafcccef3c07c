# Options of the browser build (emcmake; web/build configures it): C++ exceptions, which the layout loader
# and the component calls catch, in every object the game is made of.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fexceptions>)
add_link_options(-fexceptions)
