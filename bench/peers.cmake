# The object model beside its peers, GLib's GObject and the standard
# library's shared and weak pointers; built only where GObject is found.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(VEK_GOBJECT QUIET IMPORTED_TARGET gobject-2.0)
endif()
if(VEK_GOBJECT_FOUND)
  vek_add_benchmark(VEKPeersBench VEKPeersBench.cpp support/VEKPeerBaselines.cpp)
  target_link_libraries(VEKPeersBench PRIVATE VEKSystem PkgConfig::VEK_GOBJECT)
else()
  message(STATUS "VEKPeersBench skipped: GLib's gobject-2.0 not found (libglib2.0-dev)")
endif()

# The object core's rows, interleaved, with instruction counts beside time;
# the GObject row is left out where GObject is not found.
vek_add_benchmark(VEKCoreRowsBench VEKCoreRowsBench.cpp support/VEKPeerBaselines.cpp
                  support/VEKInterleavedRows.cpp)
target_link_libraries(VEKCoreRowsBench PRIVATE VEKSystem VEKMatIntfServices vek_bench_code_main)
target_compile_definitions(VEKCoreRowsBench PRIVATE
  VEK_BENCH_LOADED_PLUGIN_PATH="$<TARGET_FILE:VEKBenchLoadedPlugin>")
add_dependencies(VEKCoreRowsBench VEKBenchLoadedPlugin)
if(VEK_GOBJECT_FOUND)
  target_link_libraries(VEKCoreRowsBench PRIVATE PkgConfig::VEK_GOBJECT)
  target_compile_definitions(VEKCoreRowsBench PRIVATE VEK_CORE_ROWS_GOBJECT=1)
endif()
