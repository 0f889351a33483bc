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
    // Creates a folder with its missing parents, each one it makes readable by
    // the user only; folders that exist keep their permissions. Throws
    // std::filesystem::filesystem_error when one cannot be made.
    static void CreatePrivateDirectories(const std::string& path);
    // The same without throwing: false, with a log line, when the folder
    // does not exist afterwards.
    static bool MakePrivateDir(const std::string& path);
};

}  // namespace engine
