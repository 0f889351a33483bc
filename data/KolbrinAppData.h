#pragma once
// The base of the game's persisted settings: fetches the game's paths asset,
// computes the saves folder from it and creates that folder.

#include <concepts>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "data/DM.h"
#include "data/IScriptablePaths.h"

namespace lm {

template <typename T>
requires std::derived_from<T, IScriptablePaths>
class KolbrinAppData {
public:
    virtual ~KolbrinAppData() = default;

    // The folder under which the game keeps its files; empty until Initialize.
    std::string SavesPath;

    // The paths asset; none when the app has none (a misconfiguration).
    virtual std::optional<T> GetScriptablePaths() = 0;

    // SavesPath := <persistent-data folder>/<MainFolder>/<SavesSubfolder>,
    // created when missing. Raises std::runtime_error without a paths asset.
    virtual void Initialize() {
        _filePaths = GetScriptablePaths();
        if (!_filePaths) throw std::runtime_error("[KolbrinAppData] Initialize: no paths asset");
        SavesPath =
            (std::filesystem::path(DM::PersistentPath()) / _filePaths->MainFolder() / _filePaths->SavesSubfolder())
                .string();
        DM::InitFolder({SavesPath});
    }

protected:
    std::optional<T> _filePaths;
};

}  // namespace lm
