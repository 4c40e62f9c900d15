# Suites of the applied-material notifications, the default extension
# adaptors and the material bag NLS info. What is filled on first use or at
# load is tested in programs of its own, where nothing asked before.
vek_add_test(VEKAppliedMatNotifTest
  SOURCES VEKAppliedMatNotifTest.cpp
  LIBS VEKMatIntfServices)

# One program per first-use case: 0 a subclass asked first, 1 eight threads
# asking at once.
foreach(case 0 1)
  set(name VEKAppliedMatNotifFirstUse${case}Test)
  vek_add_test(${name}
    SOURCES VEKAppliedMatNotifFirstUseTest.cpp
    LIBS VEKMatIntfServices)
  target_compile_definitions(${name} PRIVATE VEK_FIRST_USE_CASE=${case})
endforeach()

vek_add_test(VEKExtensionAdaptorsTest
  SOURCES VEKExtensionAdaptorsTest.cpp
  LIBS VEKMatIntfServices)
