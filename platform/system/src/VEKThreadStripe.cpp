#include <VEKSystem/VEKThreadStripe.h>

namespace {
std::atomic<std::size_t> gNextStripe{0};
constexpr std::size_t kNoStripe = ~std::size_t{0};
// Initial-exec: read at a fixed offset from the thread pointer instead of
// through the loader on every call; one word of the static TLS reserve,
// which the loader keeps for libraries opened later.
__attribute__((tls_model("initial-exec"))) thread_local std::size_t tStripe = kNoStripe;
}  // namespace

std::size_t VEKThreadStripe() noexcept {
  std::size_t stripe = tStripe;
  if (stripe == kNoStripe) {
    stripe = gNextStripe.fetch_add(1, std::memory_order_relaxed) % kVEKStripes;
    tStripe = stripe;
  }
  return stripe;
}
