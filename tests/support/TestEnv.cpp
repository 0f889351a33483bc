#include "support/TestEnv.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/io/AppFolders.h"
#include "engine/prefs/PlayerPrefs.h"

namespace lmtest {
namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "lmtest-XXXXXX").string();
    char* made = mkdtemp(tmpl.data());
    _path = made ? std::string(made) : std::string();
}
TempDir::~TempDir() {
    std::error_code ec;
    if (!_path.empty()) fs::remove_all(_path, ec);
}

namespace {
TempDir* g_data = nullptr;
}

void ProcessEnvironment::SetUp() {
    // SDL's dummy drivers, also when CTest's environment list does not reach the process.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    g_data = new TempDir();
    engine::AppFolders::Configure(g_data->Path() + "/data", SourceDir() + "/assets");
    engine::PlayerPrefs::UseInMemory();
    engine::Time::SetDriven(true);
}

void ProcessEnvironment::TearDown() {
    engine::App::Shutdown();
    delete g_data;
    g_data = nullptr;
}

const std::string& ProcessEnvironment::DataDir() { return engine::AppFolders::PersistentDataPath(); }

void RunFrames(int count, float dt) {
    for (int i = 0; i < count; ++i) engine::App::RunFrame(dt);
}

std::string SourceDir() { return LM_SOURCE_DIR; }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

}  // namespace lmtest
