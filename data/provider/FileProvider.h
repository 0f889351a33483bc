#pragma once
// Files in the persistent-data folder: text, raw bytes, JSON text of a value
// and binary records, with synchronous forms for text and bytes and an
// asynchronous form of everything (callbacks on the main thread, exactly once;
// file work on the provider's worker thread).
//
// The temp-file protocol:
//   text   "<path>.tmp" is written and flushed, the same text goes to
//          "<path>.swap", which is renamed over the file; ".tmp" stays beside it.
//   bytes  "<path>.tmp" is written, flushed and renamed over the file.
//   binary "<path>.swap" is written, flushed and renamed over the file.
// Every replacement is a rename, so a save stopped at any point leaves either
// the old file or the new one, never a damaged one. Loads of text and bytes
// fall back to "<path>.tmp" when the file cannot be read.
//
// Paths that resolve (symbolic links included) outside the persistent-data
// folder are refused with a log line and the failure result. Relative paths
// count from that folder. No operation creates folders.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/provider/ILoadBinarySerializeProvider.h"
#include "data/provider/ILoadBytesSerializeProvider.h"
#include "data/provider/ILoadJsonSerializeProvider.h"
#include "data/provider/ILoadStringSerializeProvider.h"
#include "data/provider/ISaveBinarySerializeProvider.h"
#include "data/provider/ISaveBytesSerializeProvider.h"
#include "data/provider/ISaveJsonSerializeProvider.h"
#include "data/provider/ISaveStringSerializeProvider.h"

namespace lm {

class FileProvider : public ILoadBytesSerializeProvider,
                     public ILoadStringSerializeProvider,
                     public ILoadBinarySerializeProvider,
                     public ILoadJsonSerializeProvider,
                     public ISaveBytesSerializeProvider,
                     public ISaveStringSerializeProvider,
                     public ISaveBinarySerializeProvider,
                     public ISaveJsonSerializeProvider {
public:
    static constexpr const char* kTempSuffix = ".tmp";
    static constexpr const char* kSwapSuffix = ".swap";
    static std::string TempPath(const std::string& path) { return path + kTempSuffix; }

    // The file's text (even empty); the ".tmp" twin's when the file cannot be
    // read; none when neither can.
    std::optional<std::string> LoadString(const std::string& path);
    std::optional<Bytes> LoadBytes(const std::string& path);
    // True when saved. A failure at any step is false (with a log line) and
    // leaves the file as it was.
    bool SaveString(const std::string& path, std::string_view subject);
    // False for zero bytes, without touching the disk.
    bool SaveBytes(const std::string& path, const Bytes& bytes);
    // A regular file is at the path (a folder does not count).
    bool Exist(const std::string& path);
    // Deletes the file (a missing one is no error), and its ".tmp" twin when asked.
    void Remove(const std::string& path, bool removeTemp);
    // Deletes every file directly inside the folder; subfolders stay.
    void ClearFolder(const std::string& path);

    // The text; when it is none or empty and a ".tmp" twin exists, the twin's.
    void LoadStringAsync(const std::string& path, OnStringLoaded onLoaded) override;
    // The bytes (zero bytes included); the twin's only when the file cannot be read.
    void LoadBytesAsync(const std::string& path, OnBytesLoaded onLoaded) override;
    void SaveStringAsync(const std::string& path, std::string subject, OnSaved onSaved) override;
    // Zero bytes report false during the call.
    void SaveBytesAsync(const std::string& path, Bytes bytes, OnSaved onSaved) override;

    // Tests: stops a save after one of its steps, as a killed process would
    // (nothing is cleaned up); the hook answers true to stop there.
    enum class SaveStep { TempWritten, SwapWritten };
    static void SetInterruptHookForTests(std::function<bool(SaveStep)> hook);

protected:
    void LoadJsonTextAsync(const std::string& path, OnStringLoaded onText) override;
    void SaveJsonTextAsync(const std::string& path, std::optional<std::string> text, OnSaved onSaved) override;
    void LoadBinaryErased(const std::string& path, BinaryDecoder decode, BinaryDelivery deliver) override;
    void SaveBinaryErased(const std::string& path, BinaryEncoder encode, OnSaved onSaved) override;
};

}  // namespace lm
