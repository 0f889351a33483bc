#pragma once
// Where the program keeps its data and finds its shipped content.
//   persistent data: $XDG_DATA_HOME/lettermaze (default ~/.local/share/lettermaze),
//                    or the --data-dir option; created with user-only permissions
//   assets:          the install's assets/ folder next to the program, or --assets

#include <string>

namespace engine {

class AppFolders {
public:
    // Sets both folders; empty strings mean the defaults. Creates the data folder.
    // Returns false (with a log line) when the data folder cannot be made.
    static bool Configure(const std::string& dataDir, const std::string& assetsDir);

    static std::string DefaultDataDir();
    // The folder that holds the running program.
    static std::string ProgramDir();

    static const std::string& PersistentDataPath();
    static const std::string& AssetsPath();
    static std::string ResourcesPath();         // <assets>/Resources
    static std::string StreamingAssetsPath();   // <assets>/StreamingAssets
    // Creates a folder (with parents) readable by the user only; true when it exists afterwards.
    static bool MakePrivateDir(const std::string& path);
};

}  // namespace engine
