#pragma once
// The program's data folder after a first run, for the benchmarks that start
// the game: made once per process by a headless run of the built program that
// skips the tutorial (remote tutor_on 0) and is outside the consent region,
// up to the main menu's play button. Every measured start begins from a
// fresh copy of it.
//
//   std::string error;
//   const bench::WarmDataFolder* warm = bench::WarmDataFolder::Get(error);
//   std::string data = warm->FreshCopy();
//   int code = warm->RunToMenu(data);

#include <string>

namespace bench {

class WarmDataFolder {
public:
    static constexpr const char* kPlayButton = "//MainMenuWindow/TabBar/Pages/Home/Play";
    // Frames the boot may take to the menu (it takes well under 100: a
    // headless frame waits for the file jobs in flight).
    static constexpr int kMenuFrames = 600;

    // Made at the first call; nullptr, with the reason in error, when the first run failed.
    static const WarmDataFolder* Get(std::string& error);
    ~WarmDataFolder();
    WarmDataFolder(const WarmDataFolder&) = delete;
    WarmDataFolder& operator=(const WarmDataFolder&) = delete;

    // The built program.
    static std::string Program();
    // The --config file of every run: outside the consent region, no tutorial.
    const std::string& ConfigFile() const { return _config; }
    // The assets folder next to the program.
    static std::string AssetsDir();

    // A fresh copy of the warm data folder (the last copy is removed); its path.
    std::string FreshCopy() const;
    // Runs the program headless on that data folder until the play button is
    // clickable, then quits: its exit code (-1 when it could not run or
    // ended by a signal). What it wrote to stderr is in LastErrors().
    int RunToMenu(const std::string& dataDir) const;
    std::string LastErrors() const;

private:
    WarmDataFolder() = default;

    std::string _root;
    std::string _config;
    std::string _script;
    std::string _warm;
};

}  // namespace bench
