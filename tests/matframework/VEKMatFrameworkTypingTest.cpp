// The typing services (VEKIMatTypingServices): answers installed through
// VEKMatFrameworkTestKit, their defaults, stacking and call counts.
#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include <VEKMatFramework/VEKIMatTypingServices.h>
#include <VEKMatFramework/VEKMatFrameworkRegistration.h>
#include <VEKMatFramework/VEKMatFrameworkTestKit.h>
#include <VEKSystem/VEKSystemTestKit.h>

#include "support/VEKMatFrameworkFakes.h"

namespace {

namespace kit = VEKMatFrameworkTestKit;
namespace reg = VEKMatFrameworkRegistration;
namespace typing = VEKIMatTypingServices;
using kit::TypingFunction;

struct TypingRow {
  TypingFunction function;
  const char* name;
  HRESULT (*getter)(VEKIType_var&);            // null for a check
  HRESULT (*check)(const VEKILqeObject_var&);  // null for a type getter
};

#define VEK_GETTER_ROW(Name) \
  { TypingFunction::Name, #Name, &typing::Name, nullptr }
#define VEK_CHECK_ROW(Name) \
  { TypingFunction::Name, #Name, nullptr, &typing::Name }

const TypingRow kRows[] = {
    VEK_GETTER_ROW(GetDomainCompositesType),
    VEK_GETTER_ROW(GetDomainDraftingType),
    VEK_GETTER_ROW(GetDomainLinearElasticType),
    VEK_GETTER_ROW(GetDomainRenderingType),
    VEK_GETTER_ROW(GetDomainSimulationType),
    VEK_GETTER_ROW(GetMatRefCoreType),
    VEK_GETTER_ROW(GetMatRefCoveringType),
    VEK_GETTER_ROW(GetMatVectorCorePortType),
    VEK_GETTER_ROW(GetMatVectorCoreType),
    VEK_GETTER_ROW(GetMatVectorCoveringPortType),
    VEK_GETTER_ROW(GetMatVectorCoveringType),
    VEK_CHECK_ROW(CheckIsMatGeneric),
    VEK_CHECK_ROW(CheckIsMatVector),
    VEK_CHECK_ROW(CheckIsDecalRef),
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == kit::kTypingFunctionCount,
              "one row per typing function");

#undef VEK_GETTER_ROW
#undef VEK_CHECK_ROW

HRESULT Call(const TypingRow& iRow, VEKIType_var& ioType, const VEKILqeObject_var& iObject) {
  return iRow.getter != nullptr ? iRow.getter(ioType) : iRow.check(iObject);
}

class VEKMatTypingServicesTest : public testing::Test {
 protected:
  void SetUp() override { kit::ResetTypingCallCounts(); }

  void ExpectEveryCount(std::size_t iExpected, const TypingRow* iExcept = nullptr,
                        std::size_t iExceptExpected = 0) {
    for (const TypingRow& row : kRows)
      EXPECT_EQ(kit::TypingCallCount(row.function), &row == iExcept ? iExceptExpected : iExpected)
          << row.name;
  }

  VEKIType_var _previous = VEKMakeKnowledgeType("Previous");
  VEKIType_var _answered = VEKMakeKnowledgeType("Answered");
  VEKILqeObject_var _object = VEKMakeFakeLqeObject();
};

TEST_F(VEKMatTypingServicesTest, WithoutAnswersGettersFailAndChecksSayNo) {
  for (const TypingRow& row : kRows) {
    SCOPED_TRACE(row.name);
    VEKIType_var type = _previous;
    EXPECT_EQ(Call(row, type, _object), row.getter != nullptr ? E_NOTIMPL : S_FALSE);
    EXPECT_TRUE(type == _previous.Get());
  }
  ExpectEveryCount(1);
}

// An answer installed for one function changes that function only, and each
// call is counted for the function called, not for another one.
TEST_F(VEKMatTypingServicesTest, AnAnswerReachesOnlyItsOwnFunction) {
  for (const TypingRow& answered : kRows) {
    SCOPED_TRACE(answered.name);
    kit::ResetTypingCallCounts();
    kit::TypingAnswer answer;
    answer.result = S_OK;
    answer.type = _answered;
    kit::ScopedTypingAnswer installed(answered.function, answer);
    for (const TypingRow& row : kRows) {
      SCOPED_TRACE(std::string("calling ") + row.name);
      VEKIType_var type = _previous;
      const HRESULT result = Call(row, type, _object);
      if (&row == &answered) {
        EXPECT_EQ(result, S_OK);
        if (row.getter != nullptr) {
          EXPECT_TRUE(type == _answered.Get());
        }
        Call(row, type, _object);
      } else {
        EXPECT_EQ(result, row.getter != nullptr ? E_NOTIMPL : S_FALSE);
        EXPECT_TRUE(type == _previous.Get());
      }
    }
    ExpectEveryCount(1, &answered, 2);
  }
}

TEST_F(VEKMatTypingServicesTest, GetterGivesTheResultAndFillsTheHandleOnlyWithAType) {
  struct Case {
    const char* name;
    HRESULT result;
    bool withType;
  };
  const Case cases[] = {
      {"success with a type", S_OK, true},
      {"success without a type", S_OK, false},
      {"failure without a type", E_FAIL, false},
      {"failure with a type", E_UNEXPECTED, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::TypingAnswer answer;
    answer.result = c.result;
    if (c.withType) answer.type = _answered;
    kit::ScopedTypingAnswer installed(TypingFunction::GetMatVectorCoreType, answer);
    VEKIType_var type = _previous;
    EXPECT_EQ(typing::GetMatVectorCoreType(type), c.result);
    EXPECT_TRUE(type == (c.withType ? _answered.Get() : _previous.Get()));
  }
}

TEST_F(VEKMatTypingServicesTest, CheckCallbackDecidesPerObject) {
  VEKILqeObject_var other = VEKMakeFakeLqeObject();
  VEKILqeObject* const expected = _object.Get();
  kit::TypingAnswer answer;
  answer.result = E_FAIL;  // the callback takes precedence
  answer.check = [expected](const VEKILqeObject* iObject) {
    return iObject == expected ? S_OK : S_FALSE;
  };
  kit::ScopedTypingAnswer installed(TypingFunction::CheckIsMatVector, answer);

  EXPECT_EQ(typing::CheckIsMatVector(_object), S_OK);
  EXPECT_EQ(typing::CheckIsMatVector(other), S_FALSE);
  EXPECT_EQ(typing::CheckIsMatVector(VEKILqeObject_var()), S_FALSE);
  EXPECT_EQ(typing::CheckIsDecalRef(_object), S_FALSE);
  EXPECT_EQ(kit::TypingCallCount(TypingFunction::CheckIsMatVector), 3u);
}

// Answers for one function stack like every registration of the test kits,
// and an answer keeps what it holds (type, captured objects) until cleared.
TEST_F(VEKMatTypingServicesTest, AnswersStackAndHoldTheirReferencesUntilCleared) {
  const std::size_t typesBefore = VEKSystemTestKit::LiveObjectCount("VEKKnowledgeType");
  const std::size_t objectsBefore = VEKSystemTestKit::LiveObjectCount("VEKILqeObject");
  reg::Token older = 0;
  reg::Token newer = 0;
  {
    kit::TypingAnswer olderAnswer;
    olderAnswer.result = S_OK;
    olderAnswer.type = VEKMakeKnowledgeType("Older");
    older = kit::SetTypingAnswer(TypingFunction::GetMatRefCoreType, olderAnswer);

    VEKILqeObject_var captured = VEKMakeFakeLqeObject();
    kit::TypingAnswer newerAnswer;
    newerAnswer.result = S_FALSE;
    newerAnswer.type = VEKMakeKnowledgeType("Newer");
    newerAnswer.check = [captured](const VEKILqeObject*) { return captured ? S_OK : E_FAIL; };
    newer = kit::SetTypingAnswer(TypingFunction::GetMatRefCoreType, newerAnswer);
  }
  EXPECT_EQ(VEKSystemTestKit::LiveObjectCount("VEKKnowledgeType"), typesBefore + 2);
  EXPECT_EQ(VEKSystemTestKit::LiveObjectCount("VEKILqeObject"), objectsBefore + 1);

  auto answeredName = [](HRESULT iExpected) {
    VEKIType_var type;
    EXPECT_EQ(typing::GetMatRefCoreType(type), iExpected);
    return type ? type->GetName() : VEKUnicodeString("none");
  };
  EXPECT_EQ(answeredName(S_FALSE), VEKUnicodeString("Newer"));

  kit::ClearTypingAnswer(older);
  EXPECT_EQ(answeredName(S_FALSE), VEKUnicodeString("Newer"));
  EXPECT_EQ(VEKSystemTestKit::LiveObjectCount("VEKKnowledgeType"), typesBefore + 1);

  kit::ClearTypingAnswer(older);  // already removed: ignored
  EXPECT_EQ(answeredName(S_FALSE), VEKUnicodeString("Newer"));

  kit::ClearTypingAnswer(newer);
  EXPECT_EQ(answeredName(E_NOTIMPL), VEKUnicodeString("none"));
  EXPECT_EQ(VEKSystemTestKit::LiveObjectCount("VEKKnowledgeType"), typesBefore);
  EXPECT_EQ(VEKSystemTestKit::LiveObjectCount("VEKILqeObject"), objectsBefore);
}

}  // namespace
