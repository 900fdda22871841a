# The parts of the terminal layer that make no system call: the key decoder
# and keyboard watcher, the transcript writer and the glyph encodings.
add_library(dipcalc_terminal STATIC
  ${DIPCALC_SOURCE_ROOT}/terminal/keys/byte_keyboard.cpp
  ${DIPCALC_SOURCE_ROOT}/terminal/keys/control_sequence.cpp
  ${DIPCALC_SOURCE_ROOT}/terminal/keys/decoded_input.cpp
  ${DIPCALC_SOURCE_ROOT}/terminal/keys/key_decoder.cpp
  ${DIPCALC_SOURCE_ROOT}/terminal/keys/key_sequences.cpp
  ${DIPCALC_SOURCE_ROOT}/terminal/keys/keyboard_input.cpp
  ${DIPCALC_SOURCE_ROOT}/terminal/keys/keyboard_watcher.cpp
  ${DIPCALC_SOURCE_ROOT}/terminal/keys/kitty_keys.cpp
  ${DIPCALC_SOURCE_ROOT}/terminal/keys/redirected_lines.cpp
  ${DIPCALC_SOURCE_ROOT}/terminal/keys/utf8_input.cpp
  ${DIPCALC_SOURCE_ROOT}/terminal/output/glyph_encoding.cpp
  ${DIPCALC_SOURCE_ROOT}/terminal/output/transcript_writer.cpp
)
dipcalc_target(dipcalc_terminal)
target_link_libraries(dipcalc_terminal PUBLIC dipcalc_console)
