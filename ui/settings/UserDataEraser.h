#pragma once
// Empties the game's data folder: every file and folder in it goes, except
// the files named to keep (the open preference store's own). A symbolic link
// goes as a link; what it points to stays. The folder is resolved first and
// refused (a log line, nothing deleted) when it is empty, "/" or the home
// folder.

#include <string>
#include <vector>

namespace lm {

class UserDataEraser {
public:
    UserDataEraser() = delete;

    // False when the folder was refused or an entry could not be removed
    // (the others are still removed); a folder that does not exist is true.
    static bool EraseContents(const std::string& folder, const std::vector<std::string>& keep);
    // The folder's resolved form is one that must never be emptied.
    static bool IsRefused(const std::string& folder);
    // The preference store's file and its journal files.
    static std::vector<std::string> PrefsStoreFiles();
};

}  // namespace lm
