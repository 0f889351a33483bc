/*
 * Keeps the data providers and the load queue in one static state, filled by Initialize and
 * reached through the accessors, and copies streaming assets into files. A copy goes from
 * StartCopy to CopyRoutine, which waits for the read and then hands the result to a step that may
 * start a save. The step's return value decides who answers the caller: the save through its
 * callback, or the routine itself with false. Files and Streaming must be set before a copy, by
 * Initialize or by the setters.
 */
#include "data/DM.h"

#include <exception>
#include <filesystem>
#include <stdexcept>

#include "data/CryptoJsStaticHelper.h"
#include "data/FormatException.h"
#include "data/provider/TextEncoding.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/io/AppFolders.h"
#include "runtime/CoroutineManager.h"
#include "services/startup/CrashlyticsManager.h"

namespace lm {
namespace fs = std::filesystem;

namespace {
constexpr std::string_view kWho = "DM";

struct State {
    bool initialized = false;
    std::shared_ptr<FileProvider> files;
    std::shared_ptr<ResourcesProvider> resources;
    std::shared_ptr<ServerProvider> server;
    std::shared_ptr<StreamingAssetsProvider> streaming;
    std::shared_ptr<lm::OrderTask> orderTask;
};
// Built on first use, so an accessor called before Initialize returns an empty pointer.
State& S() {
    static State s;
    return s;
}

// One non-fatal report of the format-error kind, the decoder's reason as its
// cause; made on the main thread, where the crash reports live.
void ReportFormatError(std::string_view message, std::string_view cause) {
    // The lambda owns copies of both texts, because the views may have expired by the time a
    // queued report runs.
    auto report = [message = std::string(message), cause = std::string(cause)] {
        try {
            // The throw gives FormatException something to capture: its std::nested_exception base
            // stores the exception being handled at construction, so outside a catch block it
            // would carry no cause.
            throw std::invalid_argument(cause);
        } catch (...) {
            CrashlyticsManager::LogException(FormatException(message));
        }
    };
    if (engine::MainThreadQueue::IsMainThread())
        report();
    else
        engine::MainThreadQueue::Post(std::move(report));
}

// A relative path is taken from the persistent-data folder. A directory, a missing file or a
// failed size query gives false, so the copy goes ahead.
bool IsNonEmptyFile(const std::string& path) {
    fs::path p(path);
    if (p.is_relative()) p = fs::path(DM::PersistentPath()) / p;
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return false;
    const auto size = fs::file_size(p, ec);
    return !ec && size > 0;
}
}  // namespace

void DM::Initialize() {
    State& s = S();
    if (s.initialized) {
        engine::Log::Warning("[DM] Initialize: already initialised");
        return;
    }
    s.initialized = true;
    s.files = std::make_shared<FileProvider>();
    s.resources = std::make_shared<ResourcesProvider>();
    s.server = std::make_shared<ServerProvider>();
    // The order matters: the streaming provider is handed the file and server pointers, and the
    // queue all four, so these must exist first.
    s.streaming = std::make_shared<StreamingAssetsProvider>(s.files, s.server);
    s.orderTask = std::make_shared<lm::OrderTask>(s.server, s.files, s.resources, s.streaming);
    StaticHelpers::CryptoJsStaticHelper::SetFormatErrorReporter(ReportFormatError);
}

const std::shared_ptr<FileProvider>& DM::Files() { return S().files; }
const std::shared_ptr<ResourcesProvider>& DM::Resources() { return S().resources; }
const std::shared_ptr<ServerProvider>& DM::Server() { return S().server; }
const std::shared_ptr<StreamingAssetsProvider>& DM::Streaming() { return S().streaming; }
const std::shared_ptr<lm::OrderTask>& DM::OrderTask() { return S().orderTask; }
void DM::SetFiles(std::shared_ptr<FileProvider> files) { S().files = std::move(files); }
void DM::SetResources(std::shared_ptr<ResourcesProvider> resources) { S().resources = std::move(resources); }
void DM::SetServer(std::shared_ptr<ServerProvider> server) { S().server = std::move(server); }
void DM::SetStreaming(std::shared_ptr<StreamingAssetsProvider> streaming) { S().streaming = std::move(streaming); }
void DM::SetOrderTask(std::shared_ptr<lm::OrderTask> orderTask) { S().orderTask = std::move(orderTask); }

std::string DM::PersistentPath() { return engine::AppFolders::PersistentDataPath(); }

void DM::InitFolder(const std::vector<std::string>& folders) {
    for (const auto& folder : folders) engine::AppFolders::CreatePrivateDirectories(folder);
}

void DM::CopyFileFromStreaming(const std::string& from, const std::string& to, bool replace, EndCallback endCallback,
                               std::function<void(std::optional<Bytes>)> onLoaded) {
    StartCopy(from, to, replace, std::move(endCallback),
              [to, onLoaded = std::move(onLoaded)](std::optional<Bytes> raw, EndCallback saved) {
                  if (!raw || raw->empty()) {
                      detail::InvokeCallback(kWho, onLoaded, std::nullopt);
                      return false;
                  }
                  // onLoaded comes before the save because the next statement moves the bytes
                  // away.
                  detail::InvokeCallback(kWho, onLoaded, *raw);
                  Files()->SaveBytesAsync(to, std::move(*raw), std::move(saved));
                  return true;
              });
}

void DM::StartCopy(const std::string& from, const std::string& to, bool replace, EndCallback endCallback,
                   CopyStep step) {
    // Raised to the caller before any routine starts, so endCallback does not run in this case.
    if (!Files() || !Streaming()) throw std::logic_error("[DM] the data facade is not initialised (DM::Initialize)");
    CoroutineManager::StartCoroutineStatic(CopyRoutine(from, to, replace, std::move(endCallback), std::move(step)));
}

// The parameters are taken by value because the coroutine outlives the StartCopy call, whose
// references may be gone after the wait.
engine::Routine DM::CopyRoutine(std::string from, std::string to, bool replace, EndCallback endCallback,
                                CopyStep step) {
    if (!replace && IsNonEmptyFile(to)) {
        detail::InvokeCallback(kWho, endCallback, false);
        co_return;
    }
    // Read first: the file is replaced only by a save of a whole copy.
    auto read = std::make_shared<std::optional<std::optional<Bytes>>>();
    // The outer optional says that the read has answered, the inner one whether it brought bytes.
    // A failed read sets the outer around an empty inner, which still ends the wait. The callback
    // shares ownership of the slot, so the slot stays valid for as long as the callback exists.
    Streaming()->LoadBytesAsync(from, [read](std::optional<Bytes> bytes) { *read = std::move(bytes); });
    engine::WaitUntil arrived{[read] { return read->has_value(); }};
    co_await arrived;

    EndCallback saved = [endCallback](bool ok) {
        engine::MainThreadQueue::Post([endCallback, ok] { detail::InvokeCallback(kWho, endCallback, ok); });
    };
    bool started = false;
    try {
        started = step(std::move(**read), std::move(saved));
    } catch (const std::exception& e) {
        engine::Log::Error("[DM] copying '{}' to '{}' failed: {}", from, to, e.what());
    }
    // False, or an exception caught above, means the routine must answer. After a started save,
    // `saved` does it, and a call here would answer twice.
    if (!started) detail::InvokeCallback(kWho, endCallback, false);
}

std::string DM::DecodeText(Bytes raw) { return detail::DecodeFileText(detail::ToText(raw)); }

}  // namespace lm
