#pragma once
// DM: the data layer's facade. Initialize creates one provider of each kind
// and the load/save queue over them, kept for the process:
//
//   DM::Files()      FileProvider             files in the persistent-data folder
//   DM::Resources()  ResourcesProvider        assets built into the app, by name
//   DM::Server()     ServerProvider           HTTP GET, the level-host list
//   DM::Streaming()  StreamingAssetsProvider  files shipped as streaming assets
//   DM::OrderTask()  OrderTask                the prioritised load/save queue
//
// Each is empty before Initialize; the setters replace one (tests). Requests
// through the queue are built with DM::OrderTask()->GetOrderTaskBuilder<T>(...)
// (data/order/OrderTaskBuilder.h, included below). Initialize also routes the
// passphrase-AES format errors to the crash reports. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/order/OrderTask.h"
#include "data/provider/FileProvider.h"
#include "data/provider/ResourcesProvider.h"
#include "data/provider/ServerProvider.h"
#include "data/provider/StreamingAssetsProvider.h"
#include "engine/routine/Routine.h"

namespace lm {

class DM {
public:
    using EndCallback = std::function<void(bool)>;

    // Creates the providers and the queue; a second call changes nothing.
    static void Initialize();

    static const std::shared_ptr<FileProvider>& Files();
    static const std::shared_ptr<ResourcesProvider>& Resources();
    static const std::shared_ptr<ServerProvider>& Server();
    static const std::shared_ptr<StreamingAssetsProvider>& Streaming();
    static const std::shared_ptr<lm::OrderTask>& OrderTask();
    static void SetFiles(std::shared_ptr<FileProvider> files);
    static void SetResources(std::shared_ptr<ResourcesProvider> resources);
    static void SetServer(std::shared_ptr<ServerProvider> server);
    static void SetStreaming(std::shared_ptr<StreamingAssetsProvider> streaming);
    static void SetOrderTask(std::shared_ptr<lm::OrderTask> orderTask);

    // The persistent-data folder, read anew on every call.
    static std::string PersistentPath();

    // Creates each folder with its missing parents unless it exists, each
    // folder it makes readable by the user only; a folder that cannot be
    // made raises std::filesystem::filesystem_error, and the folders after it
    // are not made.
    static void InitFolder(const std::vector<std::string>& folders);

    // Copies a streaming asset into a file, as a routine on the shared host.
    // An existing non-empty file without replace: endCallback(false) at once.
    // Otherwise the asset is read first; when it has at least one byte,
    // onLoaded(bytes), then the bytes are saved with the temp-file save,
    // which replaces the file only once they are all written, and
    // endCallback(saved) runs from the main-thread queue. When it cannot be
    // read: onLoaded(none), endCallback(false), and the file is untouched.
    static void CopyFileFromStreaming(const std::string& from, const std::string& to, bool replace,
                                      EndCallback endCallback, std::function<void(std::optional<Bytes>)> onLoaded);

    // As above, for a JSON asset parsed into a T and saved as a binary record.
    // Text that does not parse counts as a failed read (onLoaded(T{}),
    // endCallback(false), nothing written).
    template <typename T>
    static void CopyJsonFromStreamingToBinary(const std::string& from, const std::string& to, bool replace,
                                              EndCallback endCallback, std::function<void(T)> onLoaded) {
        StartCopy(from, to, replace, std::move(endCallback),
                  [to, onLoaded = std::move(onLoaded)](std::optional<Bytes> raw, EndCallback saved) {
                      std::optional<T> value;
                      try {
                          if (raw) value = engine::JsonParseAs<T>(DecodeText(std::move(*raw)));
                      } catch (...) {
                          value.reset();
                      }
                      if (!value) {
                          detail::InvokeCallback("DM", onLoaded, T{});
                          return false;
                      }
                      detail::InvokeCallback("DM", onLoaded, *value);
                      Files()->SaveBinaryAsync<T>(to, *value, std::move(saved));
                      return true;
                  });
    }

private:
    // Handles what was read (none: the read failed): false for a failed
    // copy, true once a save that reports through `saved` has started.
    using CopyStep = std::function<bool(std::optional<Bytes> raw, EndCallback saved)>;
    static void StartCopy(const std::string& from, const std::string& to, bool replace, EndCallback endCallback,
                          CopyStep step);
    static engine::Routine CopyRoutine(std::string from, std::string to, bool replace, EndCallback endCallback,
                                       CopyStep step);
    static std::string DecodeText(Bytes raw);
};

}  // namespace lm

#include "data/order/OrderTaskBuilder.h"
