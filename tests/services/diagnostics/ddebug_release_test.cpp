// This program is built as a release build is: without RT_DEV. The logging
// calls then vanish, and their arguments are never evaluated.
#undef RT_DEV

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "services/diagnostics/DDebug.h"
#include "support/LogCapture.h"

namespace {

int g_evaluated = 0;
std::string Counted() {
    ++g_evaluated;
    return "side effect";
}

TEST(DDebugWithoutDev, CallsVanishWithTheirArguments) {
    lmtest::LogCapture log;
    lm::DDebug::LogLevelType = lm::DDebug::LogLevel::Debug;
    DDEBUG_LOG(Counted());
    DDEBUG_LOG_FORMAT("{0}", Counted());
    DDEBUG_LOG_WARNING(Counted());
    DDEBUG_LOG_ERROR(Counted());
    DDEBUG_LOG_EXCEPTION(std::runtime_error(Counted()));
    DDEBUG_LOG_ERROR_FORMAT("{0}", Counted());
    EXPECT_EQ(g_evaluated, 0);
    EXPECT_TRUE(log.Lines(engine::LogLevel::Debug).empty());
    EXPECT_TRUE(log.Lines(engine::LogLevel::Warning).empty());
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
