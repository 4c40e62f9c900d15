# Suites of the material domain registry: the type names, VEKMDI and the
# domain-info adapter. The registry is built once per process, so each
# configuration of domain managers, catalogs and knowledge types is a program
# of its own.
target_sources(vek_test_support PRIVATE support/VEKRegistryFakes.cpp)
target_link_libraries(vek_test_support PUBLIC VEKMatFramework VEKMatFrameworkTestKit)

vek_add_test(VEKMatTypeNamesTest
  SOURCES library/VEKMatTypeNamesTest.cpp library/VEKMatTypeNamesOtherSource.cpp
  LIBS VEKMatIntfServices)
vek_add_test(VEKMDIBuiltinTest
  SOURCES library/VEKMDIBuiltinTest.cpp library/VEKMDIElemCompareTest.cpp
  LIBS VEKMatIntfServices)
vek_add_test(VEKMDITypeLookupTest
  SOURCES library/VEKMDITypeLookupTest.cpp
  LIBS VEKMatIntfServices)
vek_add_test(VEKMDIZelvoTest
  SOURCES library/VEKMDIZelvoTest.cpp
  LIBS VEKMatIntfServices)
vek_add_test(VEKMDISampleZelvoTest
  SOURCES library/VEKMDISampleZelvoTest.cpp
  LIBS VEKMatIntfServices)
vek_add_test(VEKMDISilentManagerTest
  SOURCES library/VEKMDISilentManagerTest.cpp
  LIBS VEKMatIntfServices)
vek_add_test(VEKMDIOutOfMemoryTest
  SOURCES library/VEKMDIOutOfMemoryTest.cpp
  LIBS VEKMatIntfServices)
vek_add_test(VEKMDIExitTest
  SOURCES library/VEKMDIExitTest.cpp
  LIBS VEKMatIntfServices)
vek_add_test(VEKMatDomainInfoAdapterTest
  SOURCES library/VEKMatDomainInfoAdapterTest.cpp
  LIBS VEKMatIntfServices)

# Loads the library itself: it links the platform only and takes VEKMDI.h
# for the declarations of the two operations it looks up.
vek_add_test(VEKMDIUnloadTest
  SOURCES library/VEKMDIUnloadTest.cpp
  LIBS VEKMatFramework VEKSystem ${CMAKE_DL_LIBS})
target_include_directories(VEKMDIUnloadTest PRIVATE
  $<TARGET_PROPERTY:VEKMatIntfServices,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(VEKMDIUnloadTest PRIVATE
  "VEK_MATINTFSERVICES_PATH=\"$<TARGET_FILE:VEKMatIntfServices>\"")
add_dependencies(VEKMDIUnloadTest VEKMatIntfServices)

vek_add_test(VEKMatIntfServicesSymbolsTest
  SOURCES library/VEKMatIntfServicesSymbolsTest.cpp)
target_compile_definitions(VEKMatIntfServicesSymbolsTest PRIVATE
  "VEK_MATINTFSERVICES_PATH=\"$<TARGET_FILE:VEKMatIntfServices>\"")
add_dependencies(VEKMatIntfServicesSymbolsTest VEKMatIntfServices)

# `vekmat domains` with and without the example extension plugin.
if(TARGET VEKSampleDomain)
  vek_add_inspector_test(VEKMatDomainsCommandTest SOURCES inspector/VEKMatDomainsCommandTest.cpp
    DEFINITIONS "VEK_SAMPLE_PLUGIN_PATH=\"$<TARGET_FILE:VEKSampleDomain>\""
    DEPENDS VEKSampleDomain)
endif()

# Every public constant and enumerator value, which the ABI check cannot see.
vek_add_test(VEKPublicConstantsTest SOURCES library/VEKPublicConstantsTest.cpp
  LIBS VEKMatIntfServices VEKMatFramework)
