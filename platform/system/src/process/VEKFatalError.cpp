#include <VEKSystem/VEKFatalError.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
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
  // The report is composed in a fixed buffer: the process may be out of
  // memory, and the handler must see the details whoever installed it.
  char report[2048];
  std::size_t used = 0;
  const auto append = [&](const char* iPart) {
    if (used + 1 >= sizeof report) return;
    const int written = std::snprintf(report + used, sizeof report - used, "%s", iPart);
    if (written > 0) used = std::min(sizeof report - 1, used + static_cast<std::size_t>(written));
  };
  append(iAssertion != nullptr ? iAssertion : "");
  const char* separator = " (";
  for (const char* detail : {iText1, iText2, iText3}) {
    if (detail == nullptr) continue;
    append(separator);
    append(detail);
    separator = " ";
  }
  if (separator[0] == ' ' && separator[1] == '\0') append(")");
  gHandler.load()(report, iFile, iLine);
  // A handler that returns cannot make the broken invariant hold again.
  std::abort();
}

VEKFatalErrorHandler VEKSetFatalErrorHandler(VEKFatalErrorHandler iHandler) {
  return gHandler.exchange(iHandler != nullptr ? iHandler : &DefaultHandler);
}
