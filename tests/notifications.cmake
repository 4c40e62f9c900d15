# Suites of the applied-material notifications, the default extension
# adaptors and the material bag NLS info. What is filled on first use or at
# load is tested in programs of its own, where nothing asked before.
vek_add_test(VEKAppliedMatNotifTest
  SOURCES library/VEKAppliedMatNotifTest.cpp
  LIBS VEKMatIntfServices)

# One program per first-use case: 0 a subclass asked first, 1 eight threads
# asking at once.
foreach(case 0 1)
  set(name VEKAppliedMatNotifFirstUse${case}Test)
  vek_add_test(${name}
    SOURCES library/VEKAppliedMatNotifFirstUseTest.cpp
    LIBS VEKMatIntfServices)
  target_compile_definitions(${name} PRIVATE VEK_FIRST_USE_CASE=${case})
endforeach()

vek_add_test(VEKExtensionAdaptorsTest
  SOURCES library/VEKExtensionAdaptorsTest.cpp
  LIBS VEKMatIntfServices)

vek_add_test(VEKMatBagNLSInfoTest
  SOURCES library/VEKMatBagNLSInfoTest.cpp
  LIBS VEKMatIntfServices)

# Loads the library itself in each case, so that every case starts from a
# freshly loaded library; it links the platform only.
vek_add_test(VEKMatBagNLSInfoUnloadTest
  SOURCES library/VEKMatBagNLSInfoUnloadTest.cpp
  LIBS VEKMatFramework VEKSystem ${CMAKE_DL_LIBS})
target_include_directories(VEKMatBagNLSInfoUnloadTest PRIVATE
  $<TARGET_PROPERTY:VEKMatIntfServices,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(VEKMatBagNLSInfoUnloadTest PRIVATE
  "VEK_MATINTFSERVICES_PATH=\"$<TARGET_FILE:VEKMatIntfServices>\"")
add_dependencies(VEKMatBagNLSInfoUnloadTest VEKMatIntfServices)

# A late GetInfo, from an exit handler of a host that links none of the
# stack, so that the platform arrives with the library and leaves before the
# handler runs.
add_executable(VEKLateGetInfoHost unload/VEKLateGetInfoHost.cpp)
target_link_libraries(VEKLateGetInfoHost PRIVATE vek_compile_options ${CMAKE_DL_LIBS})
# UBSan's checks of an object's dynamic type (and clang's of a call's
# function type) need the type information of the platform's classes, which
# a host that links none of the stack lacks; the host's own calls go through
# the real types, and the libraries it opens keep the checks.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_compile_options(VEKLateGetInfoHost PRIVATE -fno-sanitize=function,vptr)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(VEKLateGetInfoHost PRIVATE -fno-sanitize=vptr)
endif()
foreach(vek_stack_library VEKMatIntfServices VEKMatFramework VEKSystem)
  target_include_directories(VEKLateGetInfoHost PRIVATE
    $<TARGET_PROPERTY:${vek_stack_library},INTERFACE_INCLUDE_DIRECTORIES>)
endforeach()
target_compile_definitions(VEKLateGetInfoHost PRIVATE
  "VEK_MATINTFSERVICES_PATH=\"$<TARGET_FILE:VEKMatIntfServices>\"")
add_dependencies(VEKLateGetInfoHost VEKMatIntfServices)
add_test(NAME VEKLateGetInfoTest.FirstAskedAtExit COMMAND VEKLateGetInfoHost)
add_test(NAME VEKLateGetInfoTest.AskedBeforeExit COMMAND VEKLateGetInfoHost asked)

# `vekmat classes`: what the library declares to the platform.
vek_add_inspector_test(VEKMatClassesCommandTest SOURCES inspector/VEKMatClassesCommandTest.cpp)

# The platform's notification mechanism, sending the library's notifications.
vek_add_test(VEKNotificationDispatchTest
  SOURCES library/VEKNotificationDispatchTest.cpp
  LIBS VEKMatIntfServices)
