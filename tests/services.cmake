# Suites of the material service facades. The two held managers and the
# start-up switch are fixed per process, so their suites are programs of
# their own.
target_sources(vek_test_support PRIVATE support/VEKMatServiceFakes.cpp)

vek_add_test(VEKMaterialToolsTest
  SOURCES VEKMaterialToolsTest.cpp
  LIBS VEKMatIntfServices)
vek_add_test(VEKMaterialHeldManagerTest
  SOURCES VEKMaterialHeldManagerTest.cpp
  LIBS VEKMatIntfServices)
vek_add_test(VEKMaterialHeldManagerThreadTest
  SOURCES VEKMaterialHeldManagerThreadTest.cpp
  LIBS VEKMatIntfServices)

# The core-vector type with the start-up switch off and on at load.
function(vek_add_core_vector_switch_test state set modification)
  set(name VEKMaterialCoreVectorSwitch${state}Test)
  vek_add_test(${name}
    SOURCES VEKMaterialCoreVectorSwitchTest.cpp
    LIBS VEKMatIntfServices
    ENVIRONMENT_MODIFICATION "MAT_CREATE_CORE_VECTOR=${modification}")
  target_compile_definitions(${name} PRIVATE VEK_SWITCH_SET=${set})
endfunction()
vek_add_core_vector_switch_test(Unset 0 "unset:")
vek_add_core_vector_switch_test(Set 1 "set:1")
