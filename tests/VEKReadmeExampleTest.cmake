# Fails unless README.md shows examples/guide/readme.cpp (built and run as
# the test VEKGuide.readme) as its C++ example, word for word, and tells to
# configure the dev preset before it builds the docs target. Run with cmake
# -P -DVEK_SOURCE_DIR=<source tree>.
cmake_minimum_required(VERSION 3.25)
file(READ "${VEK_SOURCE_DIR}/README.md" readme)
file(READ "${VEK_SOURCE_DIR}/examples/guide/readme.cpp" example)
string(FIND "${readme}" "```cpp\n${example}```" at)
if(at EQUAL -1)
  message(FATAL_ERROR "README.md does not show examples/guide/readme.cpp as a ```cpp block")
endif()
string(FIND "${readme}" "cmake --preset dev && cmake --build --preset dev --target docs" docs)
if(docs EQUAL -1)
  message(FATAL_ERROR "README.md does not configure the dev preset before building the docs")
endif()
