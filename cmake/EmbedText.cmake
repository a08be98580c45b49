# Writes a C++ source holding a text file's bytes, so the game carries a
# copy of a data file compiled in (the catalogue it falls back to when the
# one in assets/ is damaged). Run as a script:
#   cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DSYMBOL=<name> -DHEADER=<include> -P EmbedText.cmake
# The source defines `const char SYMBOL[]` (NUL-terminated) and
# `const std::size_t SYMBOL_size` (without the NUL) in namespace moto.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
file(WRITE ${OUTPUT}.new
  "// Generated from ${INPUT} by cmake/EmbedText.cmake; do not edit.\n"
  "#include \"${HEADER}\"\n\n"
  "namespace moto {\n\n"
  "extern const char ${SYMBOL}[] = {\n    ${bytes}'\\0'};\n"
  "extern const std::size_t ${SYMBOL}_size = ${size};\n\n"
  "}  // namespace moto\n")
# Only a changed text touches the output, so an unchanged asset rebuilds nothing.
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
