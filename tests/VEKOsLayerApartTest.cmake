# Fails when a source of the libraries or of the inspector calls the dynamic
# loader, the process-wide barrier, the address wait, the thread-exit or
# fork hooks, or reads the executable's path, the environment array or a
# file's times directly, or includes a Linux-only header outside a
# `#if defined(__linux__)` block: all of that belongs to the OS layer's port
# (platform/system/src/os/<port>/, behind VEKSystem/internal/VEKOs.h), so
# that a port to another system adds a folder and changes no other source.
# Comments are not read. Run with cmake -P and:
#   VEK_SOURCE_DIR  the top of the source tree
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/VEKCodeLines.cmake)

if(NOT DEFINED VEK_SOURCE_DIR)
  message(FATAL_ERROR "VEK_SOURCE_DIR is not set")
endif()

set(scanned platform/system/src platform/system/internal platform/system/include
            platform/system/testkit platform/matframework VEKMatInterfaces tools/vekmat)
# A call is the name followed by an opening parenthesis; a name is not
# preceded or followed by another identifier character.
set(calls dlopen dlclose dlsym dlerror dladdr dladdr1 dlinfo dl_iterate_phdr pthread_atfork
          pthread_key_create pthread_key_delete pthread_setspecific syscall)
# (The loader's records and ELF types need <link.h> or <elf.h>.)
set(names environ st_mtim st_ctim)
set(headers dlfcn.h link.h elf.h "linux/[^>]*" sys/syscall.h sys/prctl.h)

set(found "")
foreach(dir IN LISTS scanned)
  file(GLOB_RECURSE sources "${VEK_SOURCE_DIR}/${dir}/*.cpp" "${VEK_SOURCE_DIR}/${dir}/*.h")
  foreach(source IN LISTS sources)
    if(source MATCHES "/platform/system/src/os/")
      continue()
    endif()
    file(STRINGS "${source}" lines)
    file(RELATIVE_PATH shown "${VEK_SOURCE_DIR}" "${source}")
    set(number 0)
    set(depth 0)         # of the preprocessor's conditionals
    set(linux_depth -1)  # the depth of the innermost `#if defined(__linux__)`, or -1
    set(in_comment FALSE)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      vek_code_of_line(line in_comment)
      if(line MATCHES "^[ \t]*#[ \t]*if")
        math(EXPR depth "${depth} + 1")
        if(line MATCHES "^[ \t]*#[ \t]*if[ \t]+defined[ \t]*\\(?[ \t]*__linux__")
          set(linux_depth ${depth})
        endif()
        continue()
      endif()
      if(line MATCHES "^[ \t]*#[ \t]*(else|elif)" AND depth EQUAL linux_depth)
        set(linux_depth -1)
        continue()
      endif()
      if(line MATCHES "^[ \t]*#[ \t]*endif")
        if(depth EQUAL linux_depth)
          set(linux_depth -1)
        endif()
        math(EXPR depth "${depth} - 1")
        continue()
      endif()
      if(NOT linux_depth EQUAL -1)
        continue()
      endif()
      foreach(header IN LISTS headers)
        if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<${header}>")
          string(APPEND found "  ${shown}:${number}: includes a Linux-only header: ${line}\n")
        endif()
      endforeach()
      if(line MATCHES "\"/proc/self/")
        string(APPEND found "  ${shown}:${number}: reads /proc/self\n")
      endif()
      # Texts in quotes name nothing.
      string(REGEX REPLACE "\"([^\"\\\\]|\\\\.)*\"" "\"\"" code " ${line} ")
      foreach(call IN LISTS calls)
        if(code MATCHES "[^A-Za-z0-9_]${call}[ \t]*\\(")
          string(APPEND found "  ${shown}:${number}: calls ${call}\n")
        endif()
      endforeach()
      foreach(name IN LISTS names)
        if(code MATCHES "[^A-Za-z0-9_]${name}[^A-Za-z0-9_]")
          string(APPEND found "  ${shown}:${number}: uses ${name}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(found)
  message(FATAL_ERROR "system calls outside the OS layer (platform/system/src/os/<port>/; "
                      "VEKSystem/internal/VEKOs.h):\n${found}")
endif()
message(STATUS "every system call of the libraries and the inspector goes through the OS layer")
