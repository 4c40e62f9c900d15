/*
 * Looks up an environment variable, answering null for a null name.
 */
#include <VEKSystem/VEKGetEnv.h>

#include <cstdlib>

// The text belongs to the environment: never free it; later changes may invalidate it.
const char* VEKGetEnv(const char* iName) {
  if (iName == nullptr) return nullptr;
  return std::getenv(iName);
}
