# Fuzz targets of the platform services: the preferences file parser.
tessarion_add_fuzzer(preferences_fuzzer
  ${CMAKE_SOURCE_DIR}/tests/platform/PreferencesFuzzer.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/Preferences.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/AtomicFile.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/StorageSync.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/DataFolder.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/DataFolderStandard.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/Log.cpp)
