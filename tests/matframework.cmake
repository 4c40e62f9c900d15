# Suites of this area are listed here.
target_sources(vek_test_support PRIVATE support/VEKMatFrameworkFakes.cpp)
target_link_libraries(vek_test_support PUBLIC VEKMatFramework VEKMatFrameworkTestKit)

vek_add_test(VEKMatFrameworkTest
  SOURCES matframework/VEKMatFrameworkKnowledgeTest.cpp
          matframework/VEKMatFrameworkTypingTest.cpp
          matframework/VEKMatFrameworkInterfacesTest.cpp
  LIBS VEKMatFramework)
