#include "VEKTypingAnswers.h"

#include <VEKSystem/internal/VEKLibraryTable.h>

#include <utility>

using VEKMatFrameworkTestKit::kTypingFunctionCount;
using VEKMatFrameworkTestKit::TypingAnswer;

namespace {
VEKLibraryTable<VEKTypingAnswers> gInstance;
}  // namespace

VEKTypingAnswers& VEKTypingAnswers::Get() { return gInstance.Get(); }

void VEKTypingAnswers::Leave() noexcept { gInstance.Leave(); }

// An enum class can hold any int by cast: 0 to 13 pass, while -1 and 14 are refused before they
// can index _calls.
bool VEKTypingAnswers::IsValid(Function iFunction) {
  const int index = static_cast<int>(iFunction);
  return index >= 0 && index < kTypingFunctionCount;
}

VEKTypingAnswers::Token VEKTypingAnswers::Set(Function iFunction, TypingAnswer iAnswer) {
  if (!IsValid(iFunction)) return 0;
  return _answers.Add(static_cast<int>(iFunction), std::move(iAnswer));
}

void VEKTypingAnswers::Clear(Token iToken) {
  // The removed answer dies here, outside the table's lock.
  _answers.Remove(iToken);
  gInstance.Released();  // may free this instance: nothing follows
}

std::size_t VEKTypingAnswers::CallCount(Function iFunction) const {
  if (!IsValid(iFunction)) return 0;
  return _calls[static_cast<std::size_t>(iFunction)].load(std::memory_order_relaxed);
}

// Counters are zeroed one by one, so a concurrent call may land before or after its own reset.
void VEKTypingAnswers::ResetCallCounts() {
  for (auto& count : _calls) count.store(0, std::memory_order_relaxed);
}

// iFunction must be in range, as it indexes _calls directly. Counting comes first, so calls
// without an answer count too.
std::optional<TypingAnswer> VEKTypingAnswers::CountAndFind(Function iFunction) {
  _calls[static_cast<std::size_t>(iFunction)].fetch_add(1, std::memory_order_relaxed);
  return _answers.Find(static_cast<int>(iFunction));
}

HRESULT VEKTypingAnswers::AnswerTypeGetter(Function iFunction, VEKIType_var& oType) {
  const std::optional<TypingAnswer> answer = CountAndFind(iFunction);
  if (!answer) return E_NOTIMPL;
  // An answer of S_OK with a null type returns S_OK and leaves oType alone.
  if (answer->type) oType = answer->type;
  return answer->result;
}

HRESULT VEKTypingAnswers::AnswerCheck(Function iFunction, const VEKILqeObject_var& iObject) {
  const std::optional<TypingAnswer> answer = CountAndFind(iFunction);
  if (!answer) return S_FALSE;
  // The check takes precedence over result and works on this local answer, outside the table's
  // lock.
  if (answer->check) return answer->check(iObject.Get());
  return answer->result;
}
