// Test entry: every test process gets its own temporary data folder, an
// in-memory preference store and hand-driven time.
#include <gtest/gtest.h>

#include "support/TestEnv.h"

// Sanitizer settings are compiled into every test program, so they hold
// however the test is started (ctest, by hand, under a debugger). Stack use
// after return is checked too: a routine's frame outlives the function that
// started it and must not keep pointers to that function's locals.
extern "C" {
const char* __asan_default_options() {
    return "detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1";
}
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
const char* __tsan_default_options() { return "halt_on_error=1:second_deadlock_stack=1"; }
// Third-party leaks only, each with its reason.
const char* __lsan_default_suppressions() {
    return
        // fontconfig keeps its configuration cache for the life of the process.
        "leak:libfontconfig.so\n"
        // SDL's dummy drivers keep small one-off allocations until SDL_Quit.
        "leak:libSDL2-2.0.so\n"
        // SDL's X11 driver opens a D-Bus connection libdbus keeps for the process.
        "leak:libdbus-1.so\n";
}
}

// cpp-httplib (the tests' loopback server) is Debian's uninstrumented shared
// library; its worker threads share regex state through code ThreadSanitizer
// cannot see, so their memcpy/memcmp calls look unordered.
extern "C" const char* __tsan_default_suppressions() { return "race:libcpp-httplib.so\n"; }

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new lmtest::ProcessEnvironment());
    return RUN_ALL_TESTS();
}
