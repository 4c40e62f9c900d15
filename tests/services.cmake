# Suites of the material service facades. The two held managers and the
# start-up switch are fixed per process, so their suites are programs of
# their own.
target_sources(vek_test_support PRIVATE support/VEKMatServiceFakes.cpp)

vek_add_test(VEKMaterialToolsTest
  SOURCES VEKMaterialToolsTest.cpp
  LIBS VEKMatIntfServices)
