/*
 * Reads assets by name through engine::Resources and turns them into text, bytes, JSON or decoded
 * records. The asynchronous loads go through ReadAsync, which reads on a pool worker and posts the
 * result to the main-thread queue, where the callback runs. JSON text takes the string route, and
 * binary records take the bytes route with a decode step added. No state is kept between calls.
 */
#include "data/provider/ResourcesProvider.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "data/provider/TextEncoding.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/io/AppFolders.h"
#include "engine/task/WorkerPool.h"

namespace lm {
namespace fs = std::filesystem;

namespace {
constexpr std::string_view kWho = "ResourcesProvider";

// The raw content of the text asset, trying each extension in turn.
std::optional<std::string> ReadTextAsset(const std::string& name) {
    if (!engine::Resources::IsValidName(name)) {
        engine::Log::Error("[ResourcesProvider] refused resource name '{}'", name);
        return std::nullopt;
    }
    // The order of the list decides: when both "a.json" and "a.txt" exist, the name "a" gives the
    // JSON file.
    for (const char* ext : ResourcesProvider::kTextExtensions)
        if (auto raw = engine::Resources::LoadText(name, ext)) return raw;
    return std::nullopt;
}

// Reads on a worker, then hands the result to deliver on the main thread.
template <typename R>
void ReadAsync(std::function<R()> read, std::function<void(R)> deliver) {
    engine::WorkerPool::Enqueue([read = std::move(read), deliver = std::move(deliver)]() mutable {
        R result = read();
        // Drops the reader and its captures on the worker, before the result is posted.
        read = nullptr;
        engine::MainThreadQueue::Post([deliver = std::move(deliver), result = std::move(result)]() mutable {
            detail::InvokeCallback(kWho, deliver, std::move(result));
        });
    });
}
}  // namespace

std::optional<std::string> ResourcesProvider::LoadString(const std::string& path) {
    auto raw = ReadTextAsset(path);
    if (!raw) return std::nullopt;
    return detail::DecodeFileText(std::move(*raw));
}

std::optional<Bytes> ResourcesProvider::LoadBytes(const std::string& path) {
    auto raw = ReadTextAsset(path);
    if (!raw) return std::nullopt;
    return detail::ToBytes(*raw);
}

void ResourcesProvider::LoadStringAsync(const std::string& path, OnStringLoaded onLoaded) {
    if (!onLoaded) return;
    // The path is copied and a fresh provider is made on the worker, so the load does not need
    // this object or the caller's string to live on.
    ReadAsync<std::optional<std::string>>([path] { return ResourcesProvider().LoadString(path); }, std::move(onLoaded));
}

void ResourcesProvider::LoadBytesAsync(const std::string& path, OnBytesLoaded onLoaded) {
    if (!onLoaded) return;
    ReadAsync<std::optional<Bytes>>([path] { return ResourcesProvider().LoadBytes(path); }, std::move(onLoaded));
}

void ResourcesProvider::LoadJsonTextAsync(const std::string& path, OnStringLoaded onText) {
    LoadStringAsync(path, std::move(onText));
}

void ResourcesProvider::LoadBinaryErased(const std::string& path, BinaryDecoder decode, BinaryDelivery deliver) {
    // Deserialised on the main thread when the bytes have arrived.
    LoadBytesAsync(path, [decode = std::move(decode), deliver = std::move(deliver)](std::optional<Bytes> bytes) {
        // Stays null when there are no bytes or decode throws; deliver is called either way.
        std::shared_ptr<void> value;
        if (bytes) {
            try {
                // The view points into bytes, which lives only as long as this callback, so a
                // decoded value must not keep it.
                value = decode(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
            } catch (...) {
                value = nullptr;
            }
        }
        detail::InvokeCallback(kWho, deliver, std::move(value));
    });
}

void ResourcesProvider::LoadJsonAssetAsync(const std::string& path,
                                           std::function<void(std::optional<engine::Json>)> onLoaded) {
    if (!onLoaded) return;
    ReadAsync<std::optional<engine::Json>>(
        [path]() -> std::optional<engine::Json> {
            if (!engine::Resources::Exists(path)) return std::nullopt;
            return engine::Resources::LoadJson(path);
        },
        std::move(onLoaded));
}

std::vector<std::string> ResourcesProvider::AssetNames(const std::string& folder) {
    std::vector<std::string> names;
    // An empty folder means the resource root and skips the name check.
    if (!folder.empty() && !engine::Resources::IsValidName(folder)) return names;
    std::error_code ec;
    const fs::path dir = fs::path(engine::AppFolders::ResourcesPath()) / folder;
    // With the error_code form, a folder that cannot be opened gives an empty range instead of a
    // throw.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::error_code e2;
        if (!entry.is_regular_file(e2) || entry.path().extension() != ".json") continue;
        const std::string stem = entry.path().stem().string();
        // The file "a.json" in folder "levels" gives "levels/a", a name LoadEngineObject takes as
        // it is; in the root it gives "a".
        names.push_back(folder.empty() ? stem : (fs::path(folder) / stem).string());
    }
    // Directory iteration has no defined order, so LoadEngineObjects relies on this sort for its
    // name order.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace lm
