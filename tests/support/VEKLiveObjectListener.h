// A test-event listener that fails every test that ends with a different
// number of live base objects, or of live subscriptions, than it started
// with: leaks and double releases both show.
#ifndef TESTS_SUPPORT_VEKLIVEOBJECTLISTENER_H
#define TESTS_SUPPORT_VEKLIVEOBJECTLISTENER_H

#include <cstddef>

#include <gtest/gtest.h>

class VEKLiveObjectListener : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo& iTest) override;
  void OnTestEnd(const testing::TestInfo& iTest) override;

 private:
  std::size_t _atStart = 0;
  std::size_t _subscriptionsAtStart = 0;
};

#endif  // TESTS_SUPPORT_VEKLIVEOBJECTLISTENER_H
