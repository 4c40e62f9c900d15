// The main of every test program: GoogleTest and GoogleMock with the
// live-object listener installed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/VEKLiveObjectListener.h"

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new VEKLiveObjectListener);
  return RUN_ALL_TESTS();
}
