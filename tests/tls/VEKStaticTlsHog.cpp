// A module with 16 bytes of initial-exec thread-local storage: each copy of
// it that the loader opens takes that much of the static TLS reserve.
__attribute__((tls_model("initial-exec"))) thread_local char tVEKStaticTlsHog[16];

extern "C" __attribute__((visibility("default"))) char* VEKStaticTlsHog() {
  return tVEKStaticTlsHog;
}
