// The guide examples' one helper: a claim the page makes about the code it
// shows, checked when the example runs, so that a page cannot drift from
// what the library does.
#ifndef EXAMPLES_GUIDE_VEKGUIDECHECK_H
#define EXAMPLES_GUIDE_VEKGUIDECHECK_H

#include <cstdio>
#include <cstdlib>

// Stops the example with exit status 1 when iHolds is false.
inline void VEKGuideCheck(bool iHolds, const char* iClaim) {
  if (iHolds) return;
  std::fprintf(stderr, "guide example: not so: %s\n", iClaim);
  std::exit(EXIT_FAILURE);
}

#endif  // EXAMPLES_GUIDE_VEKGUIDECHECK_H
