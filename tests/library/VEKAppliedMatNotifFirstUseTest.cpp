// The notification meta-classes are filled on first use. Each case needs a
// process where no meta-class of the notifications was asked for yet, so
// the program is built once per case (VEK_FIRST_USE_CASE) and each case
// first checks that nothing asked before.
#include <array>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <VEKMatInterfaces/VEKAppMatAddNotif.h>
#include <VEKMatInterfaces/VEKAppMatChangeNotif.h>
#include <VEKMatInterfaces/VEKAppMatRemoveNotif.h>
#include <VEKMatInterfaces/VEKAppliedMatNotif.h>

#ifndef VEK_FIRST_USE_CASE
#error "VEK_FIRST_USE_CASE must choose the case"
#endif

namespace {

const char* const kNames[] = {"VEKAppliedMatNotif", "VEKAppMatAddNotif", "VEKAppMatChangeNotif",
                              "VEKAppMatRemoveNotif"};
[[maybe_unused]] VEKMetaClass* (*const kMetaObjects[])() = {
    &VEKAppliedMatNotif::MetaObject, &VEKAppMatAddNotif::MetaObject,
    &VEKAppMatChangeNotif::MetaObject, &VEKAppMatRemoveNotif::MetaObject};

void ExpectNothingAskedYet() {
  for (const char* name : kNames) EXPECT_EQ(VEKFindMetaObject(name), nullptr) << name;
}

// Holds every thread until all have arrived, so that their first calls meet.
class Barrier {
 public:
  explicit Barrier(int iCount) : _waiting(iCount) {}
  void ArriveAndWait() {
    std::unique_lock<std::mutex> lock(_mutex);
    if (--_waiting == 0) {
      _released.notify_all();
      return;
    }
    _released.wait(lock, [this] { return _waiting == 0; });
  }

 private:
  std::mutex _mutex;
  std::condition_variable _released;
  int _waiting;
};

#if VEK_FIRST_USE_CASE == 0
TEST(VEKAppliedMatNotifFirstUse, SubclassAskedFirstFillsTheBase) {
  ASSERT_NO_FATAL_FAILURE(ExpectNothingAskedYet());
  VEKMetaClass* const change = VEKAppMatChangeNotif::MetaObject();
  ASSERT_NE(change, nullptr);
  VEKMetaClass* const base = VEKFindMetaObject("VEKAppliedMatNotif");
  ASSERT_NE(base, nullptr) << "the base's meta-class was retrieved on the way";
  EXPECT_EQ(change->BaseMetaClass(), base);
  EXPECT_EQ(VEKAppliedMatNotif::MetaObject(), base);
  EXPECT_EQ(VEKFindMetaObject("VEKAppMatAddNotif"), nullptr) << "a sibling is not asked for";
  // Later calls give the same meta-classes.
  EXPECT_EQ(VEKAppMatChangeNotif::MetaObject(), change);
  EXPECT_EQ(VEKAppMatAddNotif::MetaObject()->BaseMetaClass(), base);
}
#elif VEK_FIRST_USE_CASE == 1
TEST(VEKAppliedMatNotifFirstUse, EightThreadsAskingAtOnceGetTheSameAnswers) {
  ASSERT_NO_FATAL_FAILURE(ExpectNothingAskedYet());
  constexpr int kThreads = 8;
  Barrier barrier(kThreads);
  std::vector<std::array<VEKMetaClass*, 4> > seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      barrier.ArriveAndWait();
      // Each thread starts with another class, so that subclasses and the
      // base are filled at the same moment.
      for (int k = 0; k < 4; ++k) {
        const int i = (t + k) % 4;
        seen[t][i] = kMetaObjects[i]();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(kNames[i]);
    VEKMetaClass* const expected = VEKFindMetaObject(kNames[i]);
    ASSERT_NE(expected, nullptr);
    EXPECT_STREQ(expected->ClassName(), kNames[i]);
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(seen[t][i], expected) << "thread " << t;
    EXPECT_EQ(kMetaObjects[i](), expected);
    if (i > 0) {
      EXPECT_EQ(expected->BaseMetaClass(), VEKFindMetaObject(kNames[0]));
    }
  }
}
#endif

}  // namespace
