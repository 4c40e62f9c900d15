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
