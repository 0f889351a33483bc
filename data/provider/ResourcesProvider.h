#pragma once
// Assets built into the app, by resource name (a folder-like name without
// extension, under the install's assets/Resources/).
//
//   text assets     "<name>.json", "<name>.txt" or "<name>.bytes", the first
//                   that exists; text is read as UTF-8 (a byte-order mark
//                   selects the encoding), bytes as they are
//   engine objects  JSON configuration assets ("<name>.json" with the
//                   configuration overrides merged) converted to a T
//
// The asynchronous loads read on a worker thread and report on the main
// thread, never during the call; a missing asset reports none (T's default
// for JSON and binary loads). Nothing is raised to the caller.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/provider/ILoadBinarySerializeProvider.h"
#include "data/provider/ILoadBytesSerializeProvider.h"
#include "data/provider/ILoadJsonSerializeProvider.h"
#include "data/provider/ILoadStringSerializeProvider.h"
#include "engine/io/Resources.h"
#include "engine/json/Json.h"

namespace lm {

class ResourcesProvider : public ILoadStringSerializeProvider,
                          public ILoadBytesSerializeProvider,
                          public ILoadBinarySerializeProvider,
                          public ILoadJsonSerializeProvider {
public:
    static constexpr std::array<const char*, 3> kTextExtensions = {".json", ".txt", ".bytes"};

    void LoadStringAsync(const std::string& path, OnStringLoaded onLoaded) override;
    void LoadBytesAsync(const std::string& path, OnBytesLoaded onLoaded) override;

    // Synchronous forms: the text or bytes of the text asset, or none.
    std::optional<std::string> LoadString(const std::string& path);
    std::optional<Bytes> LoadBytes(const std::string& path);

    // The configuration asset of that name as a T, or none.
    template <typename T>
    std::optional<T> LoadEngineObject(const std::string& path) {
        if (!engine::Resources::Exists(path)) return std::nullopt;
        auto j = engine::Resources::LoadJson(path);
        if (!j) return std::nullopt;
        return engine::JsonTo<T>(*j);
    }
    // Every configuration asset directly in the folder that converts to a T,
    // in name order; empty when there is none.
    template <typename T>
    std::vector<T> LoadEngineObjects(const std::string& path) {
        std::vector<T> out;
        for (const auto& name : AssetNames(path))
            if (auto value = LoadEngineObject<T>(name)) out.push_back(std::move(*value));
        return out;
    }
    // The asset as a T on the main thread, or none.
    template <typename T>
    void LoadEngineObjectAsync(const std::string& path, std::function<void(std::optional<T>)> onLoaded) {
        LoadJsonAssetAsync(path, [onLoaded = std::move(onLoaded)](std::optional<engine::Json> j) {
            if (!onLoaded) return;
            onLoaded(j ? engine::JsonTo<T>(*j) : std::nullopt);
        });
    }

    // The names ("<folder>/<stem>") of the JSON assets directly in the folder, sorted.
    static std::vector<std::string> AssetNames(const std::string& folder);

protected:
    void LoadJsonTextAsync(const std::string& path, OnStringLoaded onText) override;
    void LoadBinaryErased(const std::string& path, BinaryDecoder decode, BinaryDelivery deliver) override;

private:
    void LoadJsonAssetAsync(const std::string& path, std::function<void(std::optional<engine::Json>)> onLoaded);
};

}  // namespace lm
