# The `docs` target: the HTML API reference of the public headers and the
# guide (docs/*.md, snippets from examples/guide), written to
# <build>/docs/html/index.html. A Doxygen warning (an undocumented public
# declaration among them) fails it. Doxygen is looked for again when the
# target runs, so that installing it after configuring is enough.
find_program(VEK_DOXYGEN NAMES doxygen)
set(VEK_DOCS_DIR ${PROJECT_BINARY_DIR}/docs)
set(VEK_DOCS_GENERATED_HEADERS)
foreach(library VEKSystem:platform/system VEKMatFramework:platform/matframework
                VEKMatInterfaces:VEKMatInterfaces)
  string(REPLACE ":" ";" library "${library}")
  list(GET library 0 name)
  list(GET library 1 dir)
  string(APPEND VEK_DOCS_GENERATED_HEADERS
         " \"${PROJECT_BINARY_DIR}/${dir}/include/${name}/${name}Version.h\"")
endforeach()
configure_file(docs/Doxyfile.in ${VEK_DOCS_DIR}/Doxyfile @ONLY)
add_custom_target(docs
  COMMAND ${CMAKE_COMMAND} "-DVEK_DOXYGEN=${VEK_DOXYGEN}" -DVEK_DOXYFILE=${VEK_DOCS_DIR}/Doxyfile
          -DVEK_WARNING_LOG=${VEK_DOCS_DIR}/doxygen-warnings.log
          -P ${PROJECT_SOURCE_DIR}/docs/CheckDoxygenLog.cmake
  COMMENT "API reference: ${VEK_DOCS_DIR}/html/index.html"
  VERBATIM)
