// The knowledge dictionary behind VEKLqePLMNavPublicServices and the knowledge
// types of VEKMatFrameworkTestKit.
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <VEKMatFramework/VEKLqePLMNavPublicServices.h>
#include <VEKMatFramework/VEKMatFrameworkRegistration.h>
#include <VEKMatFramework/VEKMatFrameworkTestKit.h>
#include <VEKSystem/VEKSystemTestKit.h>

#include "support/VEKMatFrameworkFakes.h"

namespace {

namespace kit = VEKMatFrameworkTestKit;
namespace reg = VEKMatFrameworkRegistration;

HRESULT Retrieve(const char* iName, VEKIType_var& oType) {
  return VEKLqePLMNavPublicServices::RetrieveKnowledgeType(VEKString(iName), oType);
}

TEST(VEKKnowledgeDictionaryTest, KnownNameGivesItsTypeUnknownNameLeavesTheHandle) {
  VEKIType_var known = VEKMakeKnowledgeType("MatFwkKnown");
  VEKIType_var previous = VEKMakeKnowledgeType("MatFwkPrevious");
  reg::ScopedKnowledgeType registration("MatFwkKnown", known.Get());
  const std::size_t requestsBefore = kit::KnowledgeTypeRequestCount();

  VEKIType_var found;
  EXPECT_EQ(Retrieve("MatFwkKnown", found), S_OK);
  EXPECT_TRUE(found == known.Get());

  const char* const unknownNames[] = {"MatFwkUnknown", "matfwkknown", "MatFwk", "MatFwkKnown ", ""};
  for (const char* name : unknownNames) {
    SCOPED_TRACE(std::string("name '") + name + "'");
    VEKIType_var held = previous;
    EXPECT_EQ(Retrieve(name, held), E_FAIL);
    EXPECT_TRUE(held == previous.Get());
    VEKIType_var empty;
    EXPECT_EQ(Retrieve(name, empty), E_FAIL);
    EXPECT_TRUE(empty == nullptr);
  }
  EXPECT_EQ(kit::KnowledgeTypeRequestCount() - requestsBefore, 1 + 2 * std::size(unknownNames));
}

// Three registrations under one name, removed in every kind of order: after
// each removal the newest remaining one is in force, and a neighbouring name
// is never disturbed.
TEST(VEKKnowledgeDictionaryTest, StackedRegistrationsLeaveTheNewestRemainingInForce) {
  struct Case {
    const char* name;
    int removalOrder[3];
  };
  const Case cases[] = {
      {"newest first", {2, 1, 0}},           {"oldest first", {0, 1, 2}},
      {"middle, oldest, newest", {1, 0, 2}}, {"middle, newest, oldest", {1, 2, 0}},
      {"newest, oldest, middle", {2, 0, 1}},
  };
  VEKIType_var types[3] = {VEKMakeKnowledgeType("First"), VEKMakeKnowledgeType("Second"),
                           VEKMakeKnowledgeType("Third")};
  VEKIType_var neighbour = VEKMakeKnowledgeType("Neighbour");
  reg::ScopedKnowledgeType neighbourRegistration("MatFwkNeighbour", neighbour.Get());

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reg::Token tokens[3];
    for (int i = 0; i < 3; ++i)
      tokens[i] = reg::RegisterKnowledgeType("MatFwkStacked", types[i].Get());
    bool present[3] = {true, true, true};
    for (int step = 0; step < 3; ++step) {
      const int removed = c.removalOrder[step];
      reg::UnregisterKnowledgeType(tokens[removed]);
      present[removed] = false;
      int newest = -1;
      for (int i = 0; i < 3; ++i)
        if (present[i]) newest = i;
      VEKIType_var found;
      if (newest < 0) {
        EXPECT_EQ(Retrieve("MatFwkStacked", found), E_FAIL) << "after step " << step;
      } else {
        EXPECT_EQ(Retrieve("MatFwkStacked", found), S_OK) << "after step " << step;
        EXPECT_TRUE(found == types[newest].Get()) << "after step " << step;
      }
      VEKIType_var other;
      EXPECT_EQ(Retrieve("MatFwkNeighbour", other), S_OK);
      EXPECT_TRUE(other == neighbour.Get());
    }
    // Removing again, or removing token 0, must not take anything else out.
    reg::UnregisterKnowledgeType(tokens[0]);
    reg::UnregisterKnowledgeType(0);
    VEKIType_var other;
    EXPECT_EQ(Retrieve("MatFwkNeighbour", other), S_OK);
  }
}

TEST(VEKKnowledgeTypeTest, MatchesItselfAndItsAncestorsOnly) {
  VEKIType_var root = VEKMakeKnowledgeType("Root");
  VEKIType_var middle = VEKMakeKnowledgeType("Middle", root.Get());
  VEKIType_var leaf = VEKMakeKnowledgeType("Leaf", middle.Get());
  VEKIType_var unrelated = VEKMakeKnowledgeType("Root");  // same name, other type

  struct Case {
    const char* name;
    const VEKIType_var& subject;
    const VEKIType_var& candidate;
    bool matches;
  };
  const VEKIType_var none;
  const Case cases[] = {
      {"leaf is leaf", leaf, leaf, true},
      {"leaf is middle", leaf, middle, true},
      {"leaf is root", leaf, root, true},
      {"middle is root", middle, root, true},
      {"middle is not leaf", middle, leaf, false},
      {"root is not middle", root, middle, false},
      {"root is root", root, root, true},
      {"same name is not the same type", leaf, unrelated, false},
      {"nothing matches a null type", leaf, none, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.subject->MatchesType(c.candidate) != 0, c.matches);
  }

  EXPECT_EQ(leaf->GetName(), VEKUnicodeString("Leaf"));
  EXPECT_TRUE(leaf->GetSupertype() == middle.Get());
  EXPECT_TRUE(middle->GetSupertype() == root.Get());
  EXPECT_TRUE(root->GetSupertype() == nullptr);
}

// The dictionary holds its own reference until the registration goes, and a
// type holds its supertype for its whole life.
TEST(VEKKnowledgeDictionaryTest, ReferencesAreHeldUntilRegistrationsAreRemoved) {
  const std::size_t liveBefore = VEKSystemTestKit::LiveObjectCount("VEKKnowledgeType");
  VEKIType* root = reg::CreateKnowledgeType("HeldRoot");
  ASSERT_NE(root, nullptr);
  VEKIType* leaf = reg::CreateKnowledgeType("HeldLeaf", root);
  ASSERT_NE(leaf, nullptr);
  root->Release();
  const reg::Token token = reg::RegisterKnowledgeType("MatFwkHeld", leaf);
  leaf->Release();
  EXPECT_EQ(VEKSystemTestKit::LiveObjectCount("VEKKnowledgeType"), liveBefore + 2);

  {
    VEKIType_var found;
    ASSERT_EQ(Retrieve("MatFwkHeld", found), S_OK);
    EXPECT_EQ(found->GetName(), VEKUnicodeString("HeldLeaf"));
    EXPECT_EQ(found->GetSupertype()->GetName(), VEKUnicodeString("HeldRoot"));
  }
  reg::UnregisterKnowledgeType(token);
  EXPECT_EQ(VEKSystemTestKit::LiveObjectCount("VEKKnowledgeType"), liveBefore);

  EXPECT_EQ(reg::RegisterKnowledgeType("MatFwkHeld", nullptr), reg::Token{0});
  VEKIType_var found;
  EXPECT_EQ(Retrieve("MatFwkHeld", found), E_FAIL);
}

TEST(VEKKnowledgeDictionaryTest, RegistersAndRetrievesFromSeveralThreads) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 200;
  VEKIType_var shared = VEKMakeKnowledgeType("Shared");
  const std::size_t requestsBefore = kit::KnowledgeTypeRequestCount();
  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &shared, &failures] {
      const std::string own = "MatFwkThread" + std::to_string(t);
      for (int round = 0; round < kRounds; ++round) {
        VEKIType_var type = VEKMakeKnowledgeType(own.c_str());
        const reg::Token ownToken = reg::RegisterKnowledgeType(own.c_str(), type.Get());
        const reg::Token sharedToken = reg::RegisterKnowledgeType("MatFwkShared", shared.Get());
        VEKIType_var found;
        if (Retrieve(own.c_str(), found) != S_OK || !(found == type.Get())) ++failures[t];
        if (Retrieve("MatFwkShared", found) != S_OK || !(found == shared.Get())) ++failures[t];
        reg::UnregisterKnowledgeType(sharedToken);
        reg::UnregisterKnowledgeType(ownToken);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
  EXPECT_EQ(kit::KnowledgeTypeRequestCount() - requestsBefore,
            static_cast<std::size_t>(2 * kThreads * kRounds));
  VEKIType_var found;
  EXPECT_EQ(Retrieve("MatFwkShared", found), E_FAIL);
}

}  // namespace
