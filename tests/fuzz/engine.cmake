# The engine's parser of outside text: label markup (translations, player names).
tessarion_add_fuzzer(richtext_fuzzer
  ${CMAKE_SOURCE_DIR}/tests/platform/fuzz/RichTextFuzzer.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/RichText.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/Color.cpp)
