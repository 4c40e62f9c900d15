# Suites of the environment settings: the variable manager, the start-up
# switch, the update tag and `vekmat env`. The manager's state lasts for the
# process, so suites that need a fresh process are programs of their own.
vek_add_test(VEKMatEnvVariableMgrTest
  SOURCES library/VEKMatEnvVariableMgrTest.cpp
  LIBS VEKMatIntfServices)
vek_add_test(VEKMatEnvVariableMgrInitializeTest
  SOURCES library/VEKMatEnvVariableMgrInitializeTest.cpp
  LIBS VEKMatIntfServices)
vek_add_test(VEKMatEnvVariableMgrThreadTest
  SOURCES library/VEKMatEnvVariableMgrThreadTest.cpp
  LIBS VEKMatIntfServices)
vek_add_test(VEKMatUpdateTagTest
  SOURCES library/VEKMatUpdateTagTest.cpp
  LIBS VEKMatIntfServices)

# The switch is read once at load: one program per state of the variable.
# CASE is the index of the state in the test's table.
function(vek_add_env_switch_test state case modification)
  set(name VEKMatEnvVariableMgrSwitch${state}Test)
  vek_add_test(${name}
    SOURCES library/VEKMatEnvVariableMgrSwitchTest.cpp
    LIBS VEKMatIntfServices
    ENVIRONMENT_MODIFICATION "MAT_CREATE_CORE_VECTOR=${modification}")
  target_compile_definitions(${name} PRIVATE VEK_SWITCH_CASE=${case})
endfunction()
vek_add_env_switch_test(Unset 0 "unset:")
vek_add_env_switch_test(One 1 "set:1")
vek_add_env_switch_test(Zero 2 "set:0")
vek_add_env_switch_test(Empty 3 "set:")

vek_add_inspector_test(VEKMatEnvVariableMgrInspectorTest
  SOURCES inspector/VEKMatEnvVariableMgrInspectorTest.cpp)
if(TARGET VEKMatEnvVariableMgrInspectorTest)
  # The shared names header declares its helper with the manager's header;
  # the test itself runs the tool and links no part of the library.
  target_include_directories(VEKMatEnvVariableMgrInspectorTest PRIVATE
    $<TARGET_PROPERTY:VEKMatIntfServices,INTERFACE_INCLUDE_DIRECTORIES>)
endif()

# Replaces the global allocator, so it stands alone.
vek_add_test(VEKMatEnvVariableMgrOutOfMemoryTest
  SOURCES library/VEKMatEnvVariableMgrOutOfMemoryTest.cpp
  LIBS VEKMatIntfServices)
