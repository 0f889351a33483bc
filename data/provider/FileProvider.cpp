/*
 * Reads and writes files confined to the persistent-data folder; a save goes to a side name first
 * and reaches the real name by rename. A call resolves its path, then either does the work at once
 * or posts a job to FileWorker, whose result returns to the callback through MainThreadQueue.
 * Failures found before a job is posted call back during the call itself. Saves carry their result
 * as a SaveOutcome, which Report turns into a log line and a flag. The only state kept here is the
 * test hook.
 */
#include "data/provider/FileProvider.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "data/provider/FileWorker.h"
#include "data/provider/TextEncoding.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/io/AppFolders.h"
#include "engine/io/PrivateFile.h"

namespace lm {
namespace fs = std::filesystem;

namespace {
constexpr std::string_view kWho = "FileProvider";

// The three names of one save, each already resolved and confined by Resolve.
struct Paths {
    fs::path file;
    fs::path tmp;
    fs::path swap;
};

// The outcome of a save: the flag, and what went wrong (logged on the main thread).
struct SaveOutcome {
    bool ok = false;
    // Stays empty when the test hook stopped the save; Report then logs nothing.
    std::string error;
};

// The hook is set by a test but read on the worker thread too, so both sides take this lock.
std::mutex g_hookMutex;
std::function<bool(FileProvider::SaveStep)> g_hook;

// The hook runs with the lock held, so it must not call SetInterruptHookForTests itself.
bool Interrupted(FileProvider::SaveStep step) {
    std::lock_guard lock(g_hookMutex);
    return g_hook && g_hook(step);
}

// Compares whole path components, not characters. With root "/data/app", "/data/app/a.txt" matches
// until root runs out and passes, while "/data/app2/a.txt" fails at "app2", which a plain prefix
// test would accept. The root itself counts as inside.
bool Inside(const fs::path& p, const fs::path& root) {
    auto r = root.begin(), q = p.begin();
    for (; r != root.end(); ++r, ++q) {
        if (q == p.end() || *q != *r) return false;
    }
    return true;
}

// The path resolved (links included) when it lies inside the persistent-data
// folder; nullopt with a log line otherwise.
std::optional<fs::path> Confine(const std::string& path, std::string_view op) {
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(engine::AppFolders::PersistentDataPath(), ec);
    // An empty path would name the data folder itself once joined to root. A NUL would cut the
    // name short in the C calls, so the file opened would not be the one checked.
    if (ec || path.empty() || path.find('\0') != std::string::npos) {
        engine::Log::Error("[FileProvider] {}: refused path '{}'", op, path);
        return std::nullopt;
    }
    fs::path p(path);
    if (p.is_relative()) p = root / p;
    const fs::path resolved = fs::weakly_canonical(p, ec);
    if (ec || !Inside(resolved, root)) {
        engine::Log::Error("[FileProvider] {}: refused path outside the data folder '{}'", op, path);
        return std::nullopt;
    }
    return resolved;
}

// The suffixes go onto the resolved file, so for a link the side files lie beside its target. Each
// side name is confined again because it may itself be a link leading outside. One refusal refuses
// the whole operation, even one that does not use that name.
std::optional<Paths> Resolve(const std::string& path, std::string_view op) {
    auto file = Confine(path, op);
    if (!file) return std::nullopt;
    auto tmp = Confine(file->string() + FileProvider::kTempSuffix, op);
    auto swap = Confine(file->string() + FileProvider::kSwapSuffix, op);
    if (!tmp || !swap) return std::nullopt;
    return Paths{*file, *tmp, *swap};
}

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// The whole content of a regular file; nullopt when it cannot be read.
std::optional<std::string> ReadWhole(const fs::path& p) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st{};
    // A folder can be opened read-only too, so the type is checked on the open descriptor.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    // The size only saves reallocations; the loop reads to the end of the file even if the length
    // has changed since.
    if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal interrupted the read before any data came; this is no failure, so try again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

std::optional<std::string> ReadText(const fs::path& p) {
    auto raw = ReadWhole(p);
    if (!raw) return std::nullopt;
    return detail::DecodeFileText(std::move(*raw));
}

// Writes the whole content, creating or truncating the file, and flushes it
// to the disk. On failure the partial file is removed.
bool WriteDurable(const fs::path& p, std::string_view content, std::string& error) {
    return engine::PrivateFile::WriteDurable(p.string(), content, error);
}

// Renames from over to; to may not be a folder.
bool Replace(const fs::path& from, const fs::path& to, std::string& error) {
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        error = "cannot put '" + from.string() + "' in place of '" + to.string() + "': " + std::strerror(errno);
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(to.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// Writes the bytes to a temporary name, then renames it over the file.
SaveOutcome WriteAndReplace(const std::string& temp, const std::string& file, std::string_view bytes,
                            FileProvider::SaveStep written) {
    SaveOutcome out;
    if (!WriteDurable(temp, bytes, out.error)) return out;
    // Returns without removing the temporary file, as a killed process would leave it; a failed
    // rename below does remove it.
    if (Interrupted(written)) return out;
    if (!Replace(temp, file, out.error)) {
        ::unlink(temp.c_str());
        return out;
    }
    out.ok = true;
    return out;
}

// The ".tmp" copy is complete before the file is replaced, and it stays as the fallback for loads.
// Stopped after this first write, the file still holds the old text, and LoadString returns that
// while it is readable.
SaveOutcome SaveText(const Paths& p, std::string_view subject) {
    SaveOutcome out;
    if (!WriteDurable(p.tmp, subject, out.error)) return out;
    if (Interrupted(FileProvider::SaveStep::TempWritten)) return out;
    // The same text goes to a third name, which replaces the file in one step.
    return WriteAndReplace(p.swap, p.file, subject, FileProvider::SaveStep::SwapWritten);
}

// The rename uses up ".tmp", so a successful bytes save leaves no twin, and one from an earlier
// text save is gone.
SaveOutcome SaveRaw(const Paths& p, std::string_view bytes) {
    return WriteAndReplace(p.tmp, p.file, bytes, FileProvider::SaveStep::TempWritten);
}

// Goes by way of ".swap", so an existing ".tmp" twin is left alone; binary loads do not read it.
SaveOutcome SaveRecord(const Paths& p, std::string_view bytes) {
    return WriteAndReplace(p.swap, p.file, bytes, FileProvider::SaveStep::SwapWritten);
}

bool Report(const SaveOutcome& o) {
    if (!o.ok && !o.error.empty()) engine::Log::Error("[FileProvider] {}", o.error);
    return o.ok;
}

// Called on the worker; both the log line and the callback wait for the main thread.
void PostSaved(OnSaved onSaved, SaveOutcome outcome) {
    engine::MainThreadQueue::Post([onSaved = std::move(onSaved), outcome = std::move(outcome)] {
        detail::InvokeCallback(kWho, onSaved, Report(outcome));
    });
}

// Keeps an unreadable file (nullopt) apart from an empty one (zero bytes).
std::optional<Bytes> AsBytes(std::optional<std::string> raw) {
    if (!raw) return std::nullopt;
    return detail::ToBytes(*raw);
}
}  // namespace

void FileProvider::SetInterruptHookForTests(std::function<bool(SaveStep)> hook) {
    std::lock_guard lock(g_hookMutex);
    g_hook = std::move(hook);
}

std::optional<std::string> FileProvider::LoadString(const std::string& path) {
    auto p = Resolve(path, "LoadString");
    if (!p) return std::nullopt;
    // Tests whether the read worked, not whether there is text: an empty file returns "" and its
    // twin is not read.
    if (auto text = ReadText(p->file)) return text;
    return ReadText(p->tmp);
}

std::optional<Bytes> FileProvider::LoadBytes(const std::string& path) {
    auto p = Resolve(path, "LoadBytes");
    if (!p) return std::nullopt;
    if (auto raw = ReadWhole(p->file)) return AsBytes(std::move(raw));
    return AsBytes(ReadWhole(p->tmp));
}

bool FileProvider::SaveString(const std::string& path, std::string_view subject) {
    auto p = Resolve(path, "SaveString");
    if (!p) return false;
    return Report(SaveText(*p, subject));
}

bool FileProvider::SaveBytes(const std::string& path, const Bytes& bytes) {
    // Comes before Resolve, so an empty value is turned down without a log line.
    if (bytes.empty()) return false;
    auto p = Resolve(path, "SaveBytes");
    if (!p) return false;
    return Report(SaveRaw(*p, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

// Looks at the file alone: the answer can be false while LoadString still finds text in the ".tmp"
// twin.
bool FileProvider::Exist(const std::string& path) {
    auto p = Confine(path, "Exist");
    return p && IsFile(*p);
}

void FileProvider::Remove(const std::string& path, bool removeTemp) {
    auto p = Resolve(path, "Remove");
    if (!p) return;
    std::error_code ec;
    auto removeFile = [&ec](const fs::path& f) {
        // symlink_status does not follow links, so a link is judged as itself, not by its target.
        const auto st = fs::symlink_status(f, ec);
        if (fs::exists(st) && !fs::is_directory(st)) fs::remove(f, ec);
    };
    removeFile(p->file);
    // When the twin is kept, later text and bytes loads of this path return its content.
    if (removeTemp) removeFile(p->tmp);
}

void FileProvider::ClearFolder(const std::string& path) {
    auto folder = Confine(path, "ClearFolder");
    if (!folder) return;
    std::error_code ec;
    if (!fs::is_directory(*folder, ec)) return;
    for (const auto& entry : fs::directory_iterator(*folder, ec)) {
        // A separate error code for each entry, so one file that cannot be deleted does not end
        // the loop.
        std::error_code e2;
        if (entry.is_directory(e2)) continue;  // links to folders stay too
        fs::remove(entry.path(), e2);
    }
}

void FileProvider::LoadStringAsync(const std::string& path, OnStringLoaded onLoaded) {
    auto p = Resolve(path, "LoadStringAsync");
    // Looks at the disk at the moment of the call: a first save still waiting on the worker does
    // not count, and the callback gets none at once.
    if (!p || (!IsFile(p->file) && !IsFile(p->tmp))) {
        detail::InvokeCallback(kWho, onLoaded, std::nullopt);
        return;
    }
    detail::FileWorker::Post([p = *p, onLoaded = std::move(onLoaded)]() mutable {
        std::optional<std::string> text;
        // Checked again because the files may have changed between the call and this job.
        if (IsFile(p.file)) text = ReadText(p.file);
        // Differs from LoadString: with an empty file and a twin holding "abc", this delivers
        // "abc" where LoadString returns "".
        if ((!text || text->empty()) && IsFile(p.tmp)) text = ReadText(p.tmp);
        engine::MainThreadQueue::Post([onLoaded = std::move(onLoaded), text = std::move(text)]() mutable {
            detail::InvokeCallback(kWho, onLoaded, std::move(text));
        });
    });
}

void FileProvider::LoadBytesAsync(const std::string& path, OnBytesLoaded onLoaded) {
    auto p = Resolve(path, "LoadBytesAsync");
    if (!p || (!IsFile(p->file) && !IsFile(p->tmp))) {
        detail::InvokeCallback(kWho, onLoaded, std::nullopt);
        return;
    }
    detail::FileWorker::Post([p = *p, onLoaded = std::move(onLoaded)]() mutable {
        std::optional<std::string> raw;
        if (IsFile(p.file)) raw = ReadWhole(p.file);
        // Only a failed read leads to the twin; a file of zero bytes is a valid result here.
        if (!raw && IsFile(p.tmp)) raw = ReadWhole(p.tmp);
        engine::MainThreadQueue::Post([onLoaded = std::move(onLoaded), raw = std::move(raw)]() mutable {
            detail::InvokeCallback(kWho, onLoaded, AsBytes(std::move(raw)));
        });
    });
}

void FileProvider::SaveStringAsync(const std::string& path, std::string subject, OnSaved onSaved) {
    auto p = Resolve(path, "SaveStringAsync");
    if (!p) {
        detail::InvokeCallback(kWho, onSaved, false);
        return;
    }
    // The job owns its copy of the path and text, so the caller's may go away before the worker
    // runs.
    detail::FileWorker::Post([p = *p, subject = std::move(subject), onSaved = std::move(onSaved)]() mutable {
        PostSaved(std::move(onSaved), SaveText(p, subject));
    });
}

void FileProvider::SaveBytesAsync(const std::string& path, Bytes bytes, OnSaved onSaved) {
    if (bytes.empty()) {
        detail::InvokeCallback(kWho, onSaved, false);
        return;
    }
    auto p = Resolve(path, "SaveBytesAsync");
    if (!p) {
        detail::InvokeCallback(kWho, onSaved, false);
        return;
    }
    detail::FileWorker::Post([p = *p, bytes = detail::ToText(bytes), onSaved = std::move(onSaved)]() mutable {
        PostSaved(std::move(onSaved), SaveRaw(p, bytes));
    });
}

void FileProvider::LoadJsonTextAsync(const std::string& path, OnStringLoaded onText) {
    LoadStringAsync(path, std::move(onText));
}

void FileProvider::SaveJsonTextAsync(const std::string& path, std::optional<std::string> text, OnSaved onSaved) {
    // The value could not be turned into text, so the save stops before any file is touched and
    // the old one stays.
    if (!text) {
        engine::Log::Error("[FileProvider] SaveJsonAsync: the value cannot be written as JSON ('{}')", path);
        detail::InvokeCallback(kWho, onSaved, false);
        return;
    }
    SaveStringAsync(path, std::move(*text), std::move(onSaved));
}

// A null pointer stands for every failure: refused path, missing or unreadable file, or a decoder
// that throws. There is no fallback to ".tmp", since binary saves do not write one. Decoding runs
// on the worker, delivery on the main thread.
void FileProvider::LoadBinaryErased(const std::string& path, BinaryDecoder decode, BinaryDelivery deliver) {
    auto p = Resolve(path, "LoadBinaryAsync");
    if (!p || !IsFile(p->file)) {
        detail::InvokeCallback(kWho, deliver, nullptr);
        return;
    }
    detail::FileWorker::Post([p = *p, decode = std::move(decode), deliver = std::move(deliver)]() mutable {
        std::shared_ptr<void> value;
        if (auto raw = ReadWhole(p.file)) {
            try {
                value = decode(*raw);
            } catch (...) {
                // The exception must not leave the job; the caller gets null instead.
                value = nullptr;
            }
        }
        engine::MainThreadQueue::Post([deliver = std::move(deliver), value = std::move(value)]() mutable {
            detail::InvokeCallback(kWho, deliver, std::move(value));
        });
    });
}

// Encoding runs on the worker, inside the job, so a serialisation error arrives through the
// callback and not as an exception to the caller.
void FileProvider::SaveBinaryErased(const std::string& path, BinaryEncoder encode, OnSaved onSaved) {
    auto p = Resolve(path, "SaveBinaryAsync");
    if (!p) {
        detail::InvokeCallback(kWho, onSaved, false);
        return;
    }
    detail::FileWorker::Post([p = *p, encode = std::move(encode), onSaved = std::move(onSaved)]() mutable {
        SaveOutcome outcome;
        std::string bytes;
        bool encoded = true;
        try {
            bytes = encode();
        } catch (const std::exception& e) {
            encoded = false;
            outcome.error = std::string("cannot serialise '") + p.file.string() + "': " + e.what();
        }
        encode = nullptr;  // the copied record goes with it, here
        // After a failed encoding nothing is written, and outcome keeps ok false with the message
        // set above.
        if (encoded) outcome = SaveRecord(p, bytes);
        PostSaved(std::move(onSaved), std::move(outcome));
    });
}

}  // namespace lm
