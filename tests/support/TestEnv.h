#pragma once
// Shared test helpers.

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

namespace lmtest {

// A fresh temporary folder removed when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return _path; }
    std::string operator/(const std::string& rel) const { return _path + "/" + rel; }

private:
    std::string _path;
};

// Per process: a private data folder, the source tree's assets, an in-memory
// preference store, driven time, and a clean engine at the end.
class ProcessEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
    static const std::string& DataDir();
};

// Runs frames of the engine's loop with a fixed frame time.
void RunFrames(int count, float dt = 1.0f / 60.0f);

std::string SourceDir();
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
// The colour of a pixel of a PNG file: r, g, b; -1s when it cannot be read.
std::array<int, 3> PngPixel(const std::string& path, int x, int y);
// A PNG file as an ARGB8888 surface the caller frees; nullptr when it cannot be read.
SDL_Surface* LoadPngArgb(const std::string& path);

}  // namespace lmtest
