// VEKMatEnvVariableMgr used from several threads at once. Each thread sets and
// erases names of its own and reads everyone's, so the final state of every
// name is known while registrations and erasures race on the shared lists.
// Every value carries the name it was stored for: lists out of step would hand
// one name another's value.
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <VEKMatInterfaces/VEKMatEnvVariableMgr.h>

#include "support/VEKMatEnvVariableMgrTestNames.h"

namespace {

using Mgr = VEKMatEnvVariableMgr;

constexpr int kThreads = 8;
constexpr int kNamesPerThread = 4;
constexpr int kRounds = 300;

std::string NameOf(int iThread, int iSlot) {
  return "VEK_TEST_MT_" + std::to_string(iThread) + "_" + std::to_string(iSlot);
}

// Half of the names are set in the environment, half are not.
std::string EnvValueOf(int iThread, int iSlot) {
  return iSlot % 2 == 0 ? NameOf(iThread, iSlot) + "=env" : std::string();
}

std::string SessionValueOf(int iThread, int iSlot, int iRound) {
  return NameOf(iThread, iSlot) + "=" + std::to_string(iRound);
}

// Whether iValue can be the value of that name: its environment value or one
// that its owner stored.
bool BelongsTo(const std::string& iValue, int iThread, int iSlot) {
  const std::string prefix = NameOf(iThread, iSlot) + "=";
  return iValue == EnvValueOf(iThread, iSlot) || iValue.compare(0, prefix.size(), prefix) == 0;
}

// Registered names that occur more than once.
std::vector<std::string> Duplicates(const VEKListValVEKUnicodeString& iList) {
  std::set<std::string> seen;
  std::vector<std::string> duplicates;
  for (int i = 1; i <= iList.Size(); ++i)
    if (!seen.insert(iList[i].Text()).second) duplicates.push_back(iList[i].Text());
  return duplicates;
}

class Worker {
 public:
  explicit Worker(int iThread) : _thread(iThread), _expected(kNamesPerThread) {
    for (int slot = 0; slot < kNamesPerThread; ++slot) _expected[slot] = EnvValueOf(_thread, slot);
  }

  void Run() {
    for (int round = 0; round < kRounds; ++round) {
      for (int slot = 0; slot < kNamesPerThread; ++slot) Step(round, slot);
      if (_thread == 0 && round % 50 == 0) Mgr::Initialize();
    }
  }

  // What Get of each own name must give once every thread has finished.
  const std::vector<std::string>& Expected() const { return _expected; }
  const std::vector<std::string>& Errors() const { return _errors; }

 private:
  void Step(int iRound, int iSlot) {
    const std::string name = NameOf(_thread, iSlot);
    switch ((iRound + iSlot) % 4) {
      case 0: {
        const std::string value = SessionValueOf(_thread, iSlot, iRound);
        Check(Mgr::Set(name.c_str(), value.c_str()) == S_OK, "Set failed for " + name);
        _expected[iSlot] = value;
        break;
      }
      case 1:
        Check(Mgr::Set(name.c_str(), VEKMatEnvEraseVariable) == S_OK, "erase failed for " + name);
        _expected[iSlot] = EnvValueOf(_thread, iSlot);
        break;
      case 2: {
        const int other = (_thread + 1 + iRound) % kThreads;
        const std::string value = Mgr::Get(NameOf(other, iSlot).c_str()).Text();
        Check(BelongsTo(value, other, iSlot),
              NameOf(other, iSlot) + " gave a foreign value '" + value + "'");
        break;
      }
      default: {
        const std::vector<std::string> duplicates = Duplicates(Mgr::GetListOfEnvVar());
        Check(duplicates.empty(), "listed twice: " + (duplicates.empty() ? "" : duplicates[0]));
        break;
      }
    }
    // Only this thread writes its names: it must read back what it left.
    const std::string value = Mgr::Get(name.c_str()).Text();
    Check(value == _expected[iSlot],
          name + " gave '" + value + "', not '" + _expected[iSlot] + "'");
    Check(Mgr::IsDefined(name.c_str()) == !_expected[iSlot].empty(), "IsDefined wrong for " + name);
  }

  void Check(bool iHolds, const std::string& iMessage) {
    if (!iHolds && _errors.size() < 5) _errors.push_back(iMessage);
  }

  int _thread;
  std::vector<std::string> _expected;
  std::vector<std::string> _errors;
};

}  // namespace

TEST(VEKMatEnvVariableMgrThreadTest, ListsStayAlignedUnderConcurrentGetSetAndErase) {
  // The environment is set before the threads start and not touched after.
  for (int thread = 0; thread < kThreads; ++thread) {
    for (int slot = 0; slot < kNamesPerThread; ++slot) {
      const std::string name = NameOf(thread, slot);
      const std::string env = EnvValueOf(thread, slot);
      if (env.empty()) {
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), env.c_str(), 1);
      }
    }
  }

  std::vector<Worker> workers;
  for (int thread = 0; thread < kThreads; ++thread) workers.emplace_back(thread);
  std::vector<std::thread> threads;
  for (Worker& worker : workers) threads.emplace_back(&Worker::Run, &worker);
  for (std::thread& thread : threads) thread.join();

  for (int thread = 0; thread < kThreads; ++thread) {
    SCOPED_TRACE("thread " + std::to_string(thread));
    for (const std::string& error : workers[thread].Errors()) ADD_FAILURE() << error;
    for (int slot = 0; slot < kNamesPerThread; ++slot) {
      EXPECT_EQ(Mgr::Get(NameOf(thread, slot).c_str()).Text(), workers[thread].Expected()[slot])
          << NameOf(thread, slot);
    }
  }
  // Every name is registered now, each exactly once.
  const VEKListValVEKUnicodeString list = Mgr::GetListOfEnvVar();
  EXPECT_TRUE(Duplicates(list).empty());
  EXPECT_EQ(list.Size(), kThreads * kNamesPerThread + vek_env_test::kKnownVariableCount);
}
