# The page of the browser build (included by src/app/CMakeLists.txt): index.html over web/shell.html,
# the program (index.js, index.wasm) and the assets as one preloaded data file (index.data), all in
# <build>/page, the folder a web server serves.
set(_tessarion_shell ${CMAKE_SOURCE_DIR}/web/shell.html)
set_target_properties(tessarion PROPERTIES OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page
  LINK_DEPENDS ${_tessarion_shell})
target_link_options(tessarion PRIVATE
  --shell-file ${_tessarion_shell}
  # The assets at /assets, where the game looks for them beside its working folder; the licences' notes
  # are for readers of the source only.
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--exclude-file *.md"
  -sENVIRONMENT=web
  # Debian's emscripten calls its HTML minifier with a malformed command line; the page is small anyway.
  -sMINIFY_HTML=0
  # SDL's audio calls these from its JavaScript (emscripten's own SDL port asks for them the same way); a
  # file, since their names begin with a dollar sign.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web-library-functions.json
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB)
# A change of an asset packs the data file anew.
file(GLOB_RECURSE _tessarion_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET tessarion APPEND PROPERTY LINK_DEPENDS ${_tessarion_assets})

# The browser tests' hooks (tests/web/README.md): the page's URL parameters as flags, and
# window.tessarionTest over the exported probe.
set(_tessarion_page_tests ${CMAKE_SOURCE_DIR}/tests/web/page)
target_sources(tessarion PRIVATE ${CMAKE_SOURCE_DIR}/src/app/PageProbeWeb.cpp)
target_link_options(tessarion PRIVATE "SHELL:--pre-js ${_tessarion_page_tests}/page-flags.js"
  "SHELL:--post-js ${_tessarion_page_tests}/page-probe.js" -sEXPORTED_RUNTIME_METHODS=ccall)
set_property(TARGET tessarion APPEND PROPERTY LINK_DEPENDS ${_tessarion_page_tests}/page-flags.js
  ${_tessarion_page_tests}/page-probe.js)
