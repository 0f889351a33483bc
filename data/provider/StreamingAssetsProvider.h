#pragma once
// Files shipped in the streaming assets (the install's assets/StreamingAssets/).
// On the desktop they are plain files, read on a worker thread, with the
// server provider's failure values: a missing, unreadable or empty file
// gives the empty text, no bytes, or T's default. A path is the file's full
// path (the streaming-assets folder joined with the relative path) or a path
// relative to that folder; one that resolves outside it is refused with a
// log line. Results arrive on the main thread, never during the call.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/provider/ILoadBinarySerializeProvider.h"
#include "data/provider/ILoadBytesSerializeProvider.h"
#include "data/provider/ILoadJsonSerializeProvider.h"
#include "data/provider/ILoadStringSerializeProvider.h"
#include "data/provider/StreamingConfig.h"

namespace lm {

class FileProvider;
class ServerProvider;

class StreamingAssetsProvider : public ILoadStringSerializeProvider,
                                public ILoadBytesSerializeProvider,
                                public ILoadBinarySerializeProvider,
                                public ILoadJsonSerializeProvider {
public:
    // Loads the "StreamingConfig" asset (none when the app has none).
    StreamingAssetsProvider(std::shared_ptr<FileProvider> fileProvider, std::shared_ptr<ServerProvider> serverProvider);

    // The file's text, or the empty text.
    void LoadStringAsync(const std::string& path, OnStringLoaded onLoaded) override;
    // The file's bytes, or none.
    void LoadBytesAsync(const std::string& path, OnBytesLoaded onLoaded) override;

    // Whether the shipped-files list holds the file (StreamingConfig::IsFileExits).
    bool IsFileExist(std::string_view filePath, bool isFullPath) const;

    const std::optional<StreamingConfig>& Config() const { return _streamingConfig; }

protected:
    void LoadJsonTextAsync(const std::string& path, OnStringLoaded onText) override;
    void LoadBinaryErased(const std::string& path, BinaryDecoder decode, BinaryDelivery deliver) override;

private:
    std::shared_ptr<FileProvider> _fileProvider;
    std::shared_ptr<ServerProvider> _serverProvider;
    std::optional<StreamingConfig> _streamingConfig;
};

}  // namespace lm
