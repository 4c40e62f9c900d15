/*
 * Reports a broken invariant through one replaceable, process-wide handler and then aborts, so
 * code after a call to it is not reached even when the handler returns.
 */
#include <VEKSystem/VEKFatalError.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

void DefaultHandler(const char* iAssertion, const char* iFile, int iLine) {
  std::fprintf(stderr, "VEK fatal error: %s (%s:%d)\n", iAssertion != nullptr ? iAssertion : "",
               iFile != nullptr ? iFile : "?", iLine);
  std::fflush(stderr);
  std::abort();
}

std::atomic<VEKFatalErrorHandler> gHandler{&DefaultHandler};

}  // namespace

void VEKFatalError(const char* iAssertion, const char* iText1, const char* iText2,
                   const char* iText3, const char* iFile, int iLine) {
  const VEKFatalErrorHandler handler = gHandler.load();
  // A handler's signature has no room for the three texts, so they are printed here, for the
  // default handler only.
  if (handler == &DefaultHandler) {
    const char* details[] = {iText1, iText2, iText3};
    for (const char* detail : details)
      if (detail != nullptr) std::fprintf(stderr, "VEK fatal error detail: %s\n", detail);
  }
  handler(iAssertion, iFile, iLine);
  // A handler that returns cannot make the broken invariant hold again.
  std::abort();
}

VEKFatalErrorHandler VEKSetFatalErrorHandler(VEKFatalErrorHandler iHandler) {
  // Null restores the default, so VEKFatalError can call what it loads unchecked.
  return gHandler.exchange(iHandler != nullptr ? iHandler : &DefaultHandler);
}
