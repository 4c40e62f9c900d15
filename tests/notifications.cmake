# Suites of the applied-material notifications, the default extension
# adaptors and the material bag NLS info. What is filled on first use or at
# load is tested in programs of its own, where nothing asked before.
vek_add_test(VEKAppliedMatNotifTest
  SOURCES VEKAppliedMatNotifTest.cpp
  LIBS VEKMatIntfServices)
