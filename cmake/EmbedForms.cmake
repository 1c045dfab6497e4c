# Writes OUT, a C++ source holding the bytes of every form drawing DIR/*.svg, so that the
# program needs nothing of the source tree at run time. Run with cmake -P.
file(GLOB drawings "${DIR}/*.svg")
list(SORT drawings)
set(arrays "")
set(lookups "")
set(n 0)
foreach(drawing ${drawings})
  get_filename_component(name ${drawing} NAME)
  file(READ ${drawing} hex HEX)
  # Sixteen bytes to a line.
  string(REGEX REPLACE "([0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f])" "\\1\n    " hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "// ${name}\nconst unsigned char drawing${n}[] = {\n    ${bytes}};\n\n")
  string(APPEND lookups "    if (name == \"${name}\")\n        return {reinterpret_cast<const char *>(drawing${n}), sizeof drawing${n}};\n")
  math(EXPR n "${n} + 1")
endforeach()
set(source "// Made by cmake/EmbedForms.cmake from resources/*.svg; not to be edited.
#include <string_view>

namespace printing {

namespace {

${arrays}} // namespace

// The form drawing of that file name in resources/; empty when there is none.
std::string_view builtInFormDrawing(std::string_view name) {
${lookups}    return {};
}

} // namespace printing
")
file(WRITE ${OUT} "${source}")
