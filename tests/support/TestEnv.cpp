/*
 * Isolates a test process from the user's files and from real time, and offers small file and
 * image helpers. SetUp creates the data folder and configures the engine before the tests run;
 * TearDown shuts the engine down and only then deletes the folder, which the engine may use until
 * its end.
 */
#include "support/TestEnv.h"

#include <SDL_image.h>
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
    // mkdtemp replaces the X characters in place, so it needs a writable string. On failure the
    // path stays empty and the destructor removes nothing.
    std::string tmpl = (fs::temp_directory_path() / "lmtest-XXXXXX").string();
    char* made = mkdtemp(tmpl.data());
    _path = made ? std::string(made) : std::string();
}
TempDir::~TempDir() {
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ec;
    if (!_path.empty()) fs::remove_all(_path, ec);
}

namespace {
TempDir* g_data = nullptr;
}

void ProcessEnvironment::SetUp() {
    // SDL's dummy drivers, also when CTest's environment list does not reach the process.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The final 0 keeps a value that is already set, so a run can choose another driver.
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
    // A file that cannot be opened gives an empty string, the same as an empty file.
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

SDL_Surface* LoadPngArgb(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return argb;
}

std::array<int, 3> PngPixel(const std::string& path, int x, int y) {
    SDL_Surface* argb = LoadPngArgb(path);
    if (!argb) return {-1, -1, -1};
    std::array<int, 3> rgb{-1, -1, -1};
    if (x >= 0 && y >= 0 && x < argb->w && y < argb->h) {
        // The pitch is in bytes and may include padding, hence the division by 4 bytes per pixel.
        // With a pitch of 16, pixel (2, 1) is at index 1 * 4 + 2 = 6; the value 0xFF102030 gives
        // 16, 32, 48.
        const Uint32 v = static_cast<const Uint32*>(argb->pixels)[y * (argb->pitch / 4) + x];
        rgb = {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
    }
    SDL_FreeSurface(argb);
    return rgb;
}

}  // namespace lmtest
