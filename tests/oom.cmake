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
