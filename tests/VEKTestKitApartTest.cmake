# Fails when a library exports a symbol that no installed header declares
# (an instance of a standard template, a helper of a source, a way into the
# test hooks), when a library of the runtime exports a symbol of the test
# kit, or when the test kit's libraries lack theirs: the test kit lives in
# libraries of its own, which production code never links. Run with cmake -P
# and:
#   VEK_NM                 nm
#   VEK_RUNTIME_LIBRARIES  the runtime libraries (list)
#   VEK_TESTKIT_LIBRARIES  the test kit libraries (list)
#   VEK_HEADER_DIRS        the directories of the installed headers (list)
#   VEK_HOOK_SLOTS         the slots through which the platform reaches the
#                          test kit's hooks: exported by the test kit, by no
#                          runtime library, and declared in no installed header
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/VEKCodeLines.cmake)

foreach(required VEK_NM VEK_RUNTIME_LIBRARIES VEK_TESTKIT_LIBRARIES VEK_HEADER_DIRS
                 VEK_HOOK_SLOTS)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "${required} is not set")
  endif()
endforeach()

# Every identifier in the code of the installed headers (comments left out),
# read header by header.
set(header_dirs ${VEK_HEADER_DIRS})
list(REMOVE_DUPLICATES header_dirs)
foreach(dir IN LISTS header_dirs)
  file(GLOB_RECURSE headers "${dir}/*.h")
  foreach(header IN LISTS headers)
    file(STRINGS "${header}" lines)
    set(in_comment FALSE)
    foreach(line IN LISTS lines)
      vek_code_of_line(line in_comment)
      string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" names "${line}")
      foreach(name IN LISTS names)
        set(declared_${name} TRUE)
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(NOT declared_VEKBaseUnknown OR declared_VEKThreadStripe)
  message(FATAL_ERROR "the installed headers were not found in ${VEK_HEADER_DIRS}")
endif()

# The name at namespace scope that a symbol belongs to: the class of a member,
# vtable or type information, the function or the variable itself. Empty for
# a name this cannot read (a standard template instance: _ZSt, _ZNSt, ...),
# which no header declares either.
function(vek_declared_name variable symbol)
  set(name "")
  if(symbol MATCHES "^_Z")
    string(REGEX REPLACE "^_Z(T[VIST]|GV|Th[n0-9]+_|Tv[n0-9]+_n?[0-9]+_)?" "" rest "${symbol}")
    string(REGEX REPLACE "^N[rVK]*" "" rest "${rest}")
    if(rest MATCHES "^([1-9][0-9]*)(.*)$")
      set(length ${CMAKE_MATCH_1})
      set(tail "${CMAKE_MATCH_2}")
      string(SUBSTRING "${tail}" 0 ${length} name)
    endif()
  else()
    string(REGEX REPLACE "@.*$" "" name "${symbol}")
  endif()
  set(${variable} "${name}" PARENT_SCOPE)
endfunction()

set(undeclared)
foreach(library IN LISTS VEK_RUNTIME_LIBRARIES VEK_TESTKIT_LIBRARIES)
  execute_process(COMMAND "${VEK_NM}" -D --defined-only --format=posix "${library}"
                  OUTPUT_VARIABLE listing RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR listing STREQUAL "")
    message(FATAL_ERROR "cannot read the symbols of ${library}")
  endif()
  string(REGEX MATCHALL "(^|\n)[^ \n]+" symbols "${listing}")
  list(TRANSFORM symbols STRIP)
  set(runtime FALSE)
  if(library IN_LIST VEK_RUNTIME_LIBRARIES)
    set(runtime TRUE)
  endif()
  set(kit_symbols)
  set(slots)
  foreach(symbol IN LISTS symbols)
    vek_declared_name(name "${symbol}")
    if(name MATCHES "TestKit$" OR symbol MATCHES "TestKit[0-9]")
      list(APPEND kit_symbols "${symbol}")
    endif()
    if(name IN_LIST VEK_HOOK_SLOTS)
      list(APPEND slots "${name}")
      if(runtime)
        list(APPEND undeclared "${library}: ${symbol} (a test hook slot)")
      endif()
      continue()
    endif()
    if(name STREQUAL "" OR NOT declared_${name})
      execute_process(COMMAND c++filt "${symbol}" OUTPUT_VARIABLE readable
                      OUTPUT_STRIP_TRAILING_WHITESPACE)
      list(APPEND undeclared "${library}: ${readable}")
    endif()
  endforeach()
  if(runtime AND kit_symbols)
    list(JOIN kit_symbols "\n  " kit_symbols)
    message(FATAL_ERROR "${library} exports test kit symbols:\n  ${kit_symbols}")
  endif()
  if(NOT runtime AND (NOT kit_symbols OR NOT slots))
    message(FATAL_ERROR "${library} exports no test kit symbol or no hook slot")
  endif()
endforeach()
if(undeclared)
  list(LENGTH undeclared count)
  list(JOIN undeclared "\n  " undeclared)
  message(FATAL_ERROR "${count} exported symbols that no installed header declares:\n  ${undeclared}")
endif()
