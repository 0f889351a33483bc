// The build number of the running program: the build's project version,
// compiled in, read once and kept.

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include "engine/core/Object.h"
#include "engine/native/DeviceInfo.h"
#include "engine/native/fake/FakeDeviceInfo.h"
#include "services/DevVersion.h"
#include "support/TestEnv.h"

namespace {

// major*10000 + minor*100 + patch of the project() line of the build file.
std::string ProjectBuildNumber() {
    const std::string cmake = lmtest::ReadFile(lmtest::SourceDir() + "/CMakeLists.txt");
    std::smatch m;
    if (!std::regex_search(cmake, m, std::regex(R"(project\(\w+ VERSION (\d+)\.(\d+)\.(\d+))"))) return "no version";
    return std::to_string(std::stoi(m[1]) * 10000 + std::stoi(m[2]) * 100 + std::stoi(m[3]));
}

TEST(DevVersion, ReportsTheProjectVersionAsItsBuildNumberAndKeepsIt) {
    auto* version = engine::Object::Create("DevVersion")->AddComponent<lm::DevVersion>();
    const std::string expected = ProjectBuildNumber();
    ASSERT_NE(expected, "no version");
    EXPECT_EQ(version->Version(), expected);

    auto fake = std::make_shared<engine::native::FakeDeviceInfo>();
    fake->buildNumber = 4321;
    engine::native::SetDeviceInfo(fake);
    EXPECT_EQ(version->Version(), expected) << "read once";
    auto* another = engine::Object::Create("DevVersion")->AddComponent<lm::DevVersion>();
    EXPECT_EQ(another->Version(), "4321");
}

}  // namespace
