# The out-of-memory table: every allocating operation of the library with
# each of its allocations failing in turn. The program replaces the global
# allocator, so it stands alone; operations built once a process run each
# attempt in a child process.
if(TARGET VEKSampleDomain)
  vek_add_test(VEKOutOfMemoryTest
    SOURCES oom/VEKOutOfMemoryTest.cpp oom/VEKOutOfMemoryHarness.cpp
    LIBS VEKMatIntfServices ${CMAKE_DL_LIBS})
  target_compile_definitions(VEKOutOfMemoryTest PRIVATE
    "VEK_SAMPLE_PLUGIN_PATH=\"$<TARGET_FILE:VEKSampleDomain>\"")
  add_dependencies(VEKOutOfMemoryTest VEKSampleDomain)
endif()

# The platform's answers when making an object runs out of memory.
vek_add_test(VEKSystemOutOfMemoryTest
  SOURCES oom/VEKSystemOutOfMemoryTest.cpp
  LIBS VEKSystem)

# Plugins loaded, unloaded and first used while memory runs out: one that
# registers as it loads and a bare build of it that registers nothing.
add_library(VEKOomPlugin MODULE oom/VEKOomPlugin.cpp)
add_library(VEKOomBarePlugin MODULE oom/VEKOomPlugin.cpp)
target_compile_definitions(VEKOomBarePlugin PRIVATE VEK_OOM_PLUGIN_BARE)
foreach(plugin VEKOomPlugin VEKOomBarePlugin)
  target_link_libraries(${plugin} PRIVATE VEKSystem vek_compile_options)
endforeach()
vek_add_test(VEKPluginOutOfMemoryTest
  SOURCES oom/VEKPluginOutOfMemoryTest.cpp oom/VEKOutOfMemoryHarness.cpp
  LIBS VEKSystem ${CMAKE_DL_LIBS})
target_compile_definitions(VEKPluginOutOfMemoryTest PRIVATE
  "VEK_OOM_PLUGIN_PATH=\"$<TARGET_FILE:VEKOomPlugin>\""
  "VEK_OOM_BARE_PLUGIN_PATH=\"$<TARGET_FILE:VEKOomBarePlugin>\"")
add_dependencies(VEKPluginOutOfMemoryTest VEKOomPlugin VEKOomBarePlugin)
