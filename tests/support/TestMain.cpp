// Test entry: every test process gets its own temporary data folder, an
// in-memory preference store and hand-driven time.
#include <gtest/gtest.h>

#include "support/TestEnv.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new lmtest::ProcessEnvironment());
    return RUN_ALL_TESTS();
}
