// Internal: the process-wide answers of the typing services and their call
// counts. Answers stack per function (VEKRegistrationStack); an answer holds
// its type handle and its check, with whatever they hold, until it is
// cleared. Built on first use and freed as the test kit's library leaves,
// once empty (VEKLibraryTable).
//
// Threading: every function may be called from several threads at once; a
// check runs outside the table's lock.
#ifndef VEKMATFRAMEWORK_SRC_VEKTYPINGANSWERS_H
#define VEKMATFRAMEWORK_SRC_VEKTYPINGANSWERS_H

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

#include <VEKMatFramework/VEKILqeObject.h>
#include <VEKMatFramework/VEKMatFrameworkTestKit.h>

#include <VEKSystem/internal/VEKLibraryTable.h>
#include <VEKSystem/internal/VEKRegistrationStack.h>

class VEKTypingAnswers {
 public:
  using Token = std::uint64_t;
  using Function = VEKMatFrameworkTestKit::TypingFunction;

  static VEKTypingAnswers& Get();
  // Frees the instance as the library leaves, once it is empty (see
  // VEKLibraryTable); called by the test kit's teardown.
  static void Leave() noexcept;
  bool Empty() const { return _answers.Empty(); }

  // Token 0, and nothing installed, for a value outside the enumeration.
  Token Set(Function iFunction, VEKMatFrameworkTestKit::TypingAnswer iAnswer);
  void Clear(Token iToken);
  std::size_t CallCount(Function iFunction) const;
  void ResetCallCounts();

  // One call of a type getter: counted, then answered; the handle is set only
  // when the answer in force carries a type.
  HRESULT AnswerTypeGetter(Function iFunction, VEKIType_var& oType);
  // One call of a check: counted, then answered.
  HRESULT AnswerCheck(Function iFunction, const VEKILqeObject_var& iObject);

 private:
  friend class VEKLibraryTable<VEKTypingAnswers>;  // builds and frees the instance
  VEKTypingAnswers() = default;
  static bool IsValid(Function iFunction);
  std::optional<VEKMatFrameworkTestKit::TypingAnswer> CountAndFind(Function iFunction);

  VEKRegistrationStack<int, VEKMatFrameworkTestKit::TypingAnswer> _answers;
  std::array<std::atomic<std::size_t>, VEKMatFrameworkTestKit::kTypingFunctionCount> _calls{};
};

#endif  // VEKMATFRAMEWORK_SRC_VEKTYPINGANSWERS_H
