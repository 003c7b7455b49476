# Writes a C++ source that holds one file's bytes, so the program carries the file instead of reading it
# from a fixed path at run time. Run at build time by kd_embed_file() in CMakeLists.txt:
#   cmake -DINPUT=<file> -DOUTPUT=<source> -DHEADER=<header declaring SYMBOL> -DSYMBOL=<name> -P EmbedFile.cmake
# HEADER declares `extern const std::span<const unsigned char> SYMBOL;` in namespace kd.

foreach(var INPUT OUTPUT HEADER SYMBOL)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "EmbedFile.cmake needs -D${var}=...")
  endif()
endforeach()

file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# 24 bytes a line, so an editor can still open the source.
string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)

file(WRITE "${OUTPUT}"
  "// Generated at build time from ${name} by cmake/EmbedFile.cmake; edits are lost on the next build.\n"
  "#include \"${HEADER}\"\n\n"
  "namespace kd {\n\n"
  "namespace {\n"
  "const unsigned char kBytes[] = {\n${bytes}\n};\n"
  "} // namespace\n\n"
  "const std::span<const unsigned char> ${SYMBOL}{kBytes};\n\n"
  "} // namespace kd\n")
