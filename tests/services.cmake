# Suites of the material service facades. The two held managers and the
# start-up switch are fixed per process, so their suites are programs of
# their own.
target_sources(vek_test_support PRIVATE support/VEKMatServiceFakes.cpp)

vek_add_test(VEKMaterialToolsTest
  SOURCES library/VEKMaterialToolsTest.cpp
  LIBS VEKMatIntfServices)
vek_add_test(VEKMaterialHeldManagerTest
  SOURCES library/VEKMaterialHeldManagerTest.cpp
  LIBS VEKMatIntfServices)
vek_add_test(VEKMaterialHeldManagerThreadTest
  SOURCES library/VEKMaterialHeldManagerThreadTest.cpp
  LIBS VEKMatIntfServices)

# The core-vector type with the start-up switch off and on at load.
function(vek_add_core_vector_switch_test state set modification)
  set(name VEKMaterialCoreVectorSwitch${state}Test)
  vek_add_test(${name}
    SOURCES library/VEKMaterialCoreVectorSwitchTest.cpp
    LIBS VEKMatIntfServices
    ENVIRONMENT_MODIFICATION "MAT_CREATE_CORE_VECTOR=${modification}")
  target_compile_definitions(${name} PRIVATE VEK_SWITCH_SET=${set})
endfunction()
vek_add_core_vector_switch_test(Unset 0 "unset:")
vek_add_core_vector_switch_test(Set 1 "set:1")

# The example service provider, loaded and unloaded by the test itself.
if(TARGET VEKSampleServices)
  vek_add_test(VEKSampleServicesPluginTest
    SOURCES library/VEKSampleServicesPluginTest.cpp
    LIBS VEKMatIntfServices ${CMAKE_DL_LIBS})
  target_compile_definitions(VEKSampleServicesPluginTest PRIVATE
    "VEK_SAMPLE_SERVICES_PATH=\"$<TARGET_FILE:VEKSampleServices>\"")
  add_dependencies(VEKSampleServicesPluginTest VEKSampleServices)
endif()

# `vekmat services` with and without the example service provider.
if(TARGET VEKSampleServices)
  vek_add_inspector_test(VEKMatServicesCommandTest SOURCES inspector/VEKMatServicesCommandTest.cpp
    DEFINITIONS "VEK_SAMPLE_SERVICES_PATH=\"$<TARGET_FILE:VEKSampleServices>\""
    DEPENDS VEKSampleServices)
endif()

# Loads the library itself, to see the held managers released at unload: it
# links the platform only and takes the header for the getters' types.
vek_add_test(VEKMaterialToolsUnloadTest
  SOURCES library/VEKMaterialToolsUnloadTest.cpp
  LIBS VEKMatFramework VEKSystem ${CMAKE_DL_LIBS})
target_include_directories(VEKMaterialToolsUnloadTest PRIVATE
  $<TARGET_PROPERTY:VEKMatIntfServices,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(VEKMaterialToolsUnloadTest PRIVATE
  "VEK_MATINTFSERVICES_PATH=\"$<TARGET_FILE:VEKMatIntfServices>\"")
add_dependencies(VEKMaterialToolsUnloadTest VEKMatIntfServices)
