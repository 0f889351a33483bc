/*
 * Serves text, bytes, JSON and decoded binary objects from the streaming-assets folder. A load
 * checks its path on the calling thread, reads the file on a worker, and posts the content to the
 * main thread, where it is turned into the caller's form. Binary loads make a second trip to a
 * worker for decoding and a second post back. A refused path takes the same route as an unreadable
 * file, so the caller sees one kind of failure. The existence check looks at the shipped-files
 * list and not at the disk.
 */
#include "data/provider/StreamingAssetsProvider.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/provider/TextEncoding.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/io/AppFolders.h"
#include "engine/task/WorkerPool.h"

namespace lm {
namespace fs = std::filesystem;

namespace {
constexpr std::string_view kWho = "StreamingAssetsProvider";

// Compares whole path components, not characters: with root /a/data, /a/data/x is inside but
// /a/data2/x is not, though the text begins the same. Both paths must already be canonical, since
// a ".." would be compared as a plain name. The root itself counts as inside.
bool Inside(const fs::path& p, const fs::path& root) {
    auto r = root.begin(), q = p.begin();
    for (; r != root.end(); ++r, ++q)
        if (q == p.end() || *q != *r) return false;
    return true;
}

// The file's path when it lies inside the streaming-assets folder; nullopt
// (logged) otherwise.
std::optional<fs::path> Confine(const std::string& path) {
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(engine::AppFolders::StreamingAssetsPath(), ec);
    // An empty path would resolve to the root folder, and a NUL would end the name early once it
    // reaches the system's file calls.
    if (ec || path.empty() || path.find('\0') != std::string::npos) {
        engine::Log::Error("[StreamingAssetsProvider] refused path '{}'", path);
        return std::nullopt;
    }
    fs::path p(path);
    // A relative path is taken from the root, not from the process's working folder; an absolute
    // one goes on to the check as it is.
    if (p.is_relative()) p = root / p;
    // Resolves ".." and symbolic links before the test, so a link that leads out of the folder is
    // refused too. The weak form accepts a file that does not exist; ReadWhole then reports it
    // missing.
    const fs::path resolved = fs::weakly_canonical(p, ec);
    if (ec || !Inside(resolved, root)) {
        engine::Log::Error("[StreamingAssetsProvider] refused path outside the streaming assets '{}'", path);
        return std::nullopt;
    }
    return resolved;
}

// The whole file; nullopt when it is missing, unreadable or empty.
std::optional<std::string> ReadWhole(const fs::path& p) {
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return std::nullopt;
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    std::string out = ss.str();
    if (out.empty()) return std::nullopt;
    return out;
}

// Reads the file on a worker; deliver gets the raw content on the main thread.
void ReadAsync(const std::string& path, std::function<void(std::optional<std::string>)> deliver) {
    // A refused path still goes through the worker and the queue as nullopt, so the callback does
    // not run inside the caller's own call.
    auto file = Confine(path);
    engine::WorkerPool::Enqueue([file = std::move(file), deliver = std::move(deliver)]() mutable {
        std::optional<std::string> raw = file ? ReadWhole(*file) : std::nullopt;
        engine::MainThreadQueue::Post([deliver = std::move(deliver), raw = std::move(raw)]() mutable {
            detail::InvokeCallback(kWho, deliver, std::move(raw));
        });
    });
}
}  // namespace

StreamingAssetsProvider::StreamingAssetsProvider(std::shared_ptr<FileProvider> fileProvider,
                                                 std::shared_ptr<ServerProvider> serverProvider)
    : _fileProvider(std::move(fileProvider)),
      _serverProvider(std::move(serverProvider)),
      _streamingConfig(StreamingConfig::Load()) {}

void StreamingAssetsProvider::LoadStringAsync(const std::string& path, OnStringLoaded onLoaded) {
    if (!onLoaded) return;
    ReadAsync(path, [onLoaded = std::move(onLoaded)](std::optional<std::string> raw) {
        // Failure and a file that holds just a byte-order mark both give the empty text, so the
        // callback cannot tell them apart.
        onLoaded(raw ? detail::DecodeFileText(std::move(*raw)) : std::string());
    });
}

void StreamingAssetsProvider::LoadBytesAsync(const std::string& path, OnBytesLoaded onLoaded) {
    if (!onLoaded) return;
    ReadAsync(path, [onLoaded = std::move(onLoaded)](std::optional<std::string> raw) {
        if (raw)
            onLoaded(detail::ToBytes(*raw));
        else
            onLoaded(std::nullopt);
    });
}

void StreamingAssetsProvider::LoadJsonTextAsync(const std::string& path, OnStringLoaded onText) {
    LoadStringAsync(path, std::move(onText));
}

void StreamingAssetsProvider::LoadBinaryErased(const std::string& path, BinaryDecoder decode, BinaryDelivery deliver) {
    if (!deliver) return;
    // No bytes: the default at once; else deserialised on a worker.
    ReadAsync(path, [decode = std::move(decode), deliver = std::move(deliver)](std::optional<std::string> raw) mutable {
        if (!raw) {
            deliver(nullptr);
            return;
        }
        // This runs on the main thread, so decoding goes back to a worker to keep a large file
        // from stalling a frame.
        engine::WorkerPool::Enqueue(
            [decode = std::move(decode), deliver = std::move(deliver), raw = std::move(*raw)]() mutable {
                std::shared_ptr<void> value;
                try {
                    value = decode(raw);
                } catch (...) {
                    // A decoder that throws gives the same null value as a missing file.
                    value = nullptr;
                }
                // Drops this decoder and its captures on the worker, before the result is posted.
                decode = nullptr;
                engine::MainThreadQueue::Post([deliver = std::move(deliver), value = std::move(value)]() mutable {
                    detail::InvokeCallback(kWho, deliver, std::move(value));
                });
            });
    });
}

bool StreamingAssetsProvider::IsFileExist(std::string_view filePath, bool isFullPath) const {
    return _streamingConfig && _streamingConfig->IsFileExits(filePath, isFullPath);
}

}  // namespace lm
