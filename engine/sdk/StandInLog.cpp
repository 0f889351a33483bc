/*
 * Turns SDK values and parameters into ordered JSON, hashes secrets for logging, and keeps records
 * as lines of JSON. Append stamps a record, writes it as one line and closes the file again; Read
 * parses such lines back. The file is the only state, and both reach it through PathOf.
 */
#include "engine/sdk/StandInLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <fmt/format.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/AppFolders.h"

namespace engine::sdk {
namespace fs = std::filesystem;

// The visitor has one overload for each alternative of SdkValue, so a new alternative needs its
// own here; monostate becomes JSON null.
OrderedJson ToJson(const SdkValue& value) {
    struct V {
        OrderedJson operator()(std::monostate) const { return nullptr; }
        OrderedJson operator()(std::int64_t i) const { return i; }
        OrderedJson operator()(double d) const { return d; }
        OrderedJson operator()(bool b) const { return b; }
        OrderedJson operator()(const std::string& s) const { return s; }
    };
    return std::visit(V{}, value);
}

// Keeps the order of the parameters. A repeated name keeps its first place but takes the last
// value: a=1, b=2, a=3 gives {"a":3,"b":2}.
OrderedJson ToJson(const SdkParameters& parameters) {
    OrderedJson j = OrderedJson::object();
    for (const auto& [name, value] : parameters) j[name] = ToJson(value);
    return j;
}

std::string HashForLog(std::string_view secret) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // When the digest fails, the bare prefix is returned, so the secret itself never reaches the
    // result.
    if (EVP_Digest(secret.data(), secret.size(), digest, &size, EVP_sha256(), nullptr) != 1) return "sha256:";
    std::string out = "sha256:";
    // Two digits per byte, zero-padded (10 gives "0a"), so the 32 bytes of SHA-256 always give 64
    // digits.
    for (unsigned int i = 0; i < size; ++i) out += fmt::format("{:02x}", digest[i]);
    return out;
}

std::string StandInLog::PathOf(std::string_view file) {
    return (fs::path(AppFolders::PersistentDataPath()) / "logs" / std::string(file)).string();
}

bool StandInLog::Append(std::string_view file, const OrderedJson& record) {
    if (file.empty() || file.find('/') != std::string_view::npos || file == "." || file == "..") {
        Log::Error("[StandInLog] bad log name '{}'", file);
        return false;
    }
    const fs::path path = PathOf(file);
    if (!AppFolders::MakePrivateDir(path.parent_path().string())) return false;

    // The time goes in first because the ordered object writes its keys in insertion order. A
    // "time_ms" in the record itself would replace the value but not move the key.
    OrderedJson line = OrderedJson::object();
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::UtcNow().time_since_epoch());
    line["time_ms"] = static_cast<std::int64_t>(now.count());
    if (record.is_object()) {
        for (const auto& [key, value] : record.items()) line[key] = value;
    } else {
        line["record"] = record;
    }
    // Line breaks inside strings are escaped by dump, so the added one is the only one in the text
    // and ends the record.
    const std::string text = line.dump(-1, ' ', false, OrderedJson::error_handler_t::replace) + "\n";

    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        Log::Error("[StandInLog] cannot open '{}': {}", path.string(), std::strerror(errno));
        return false;
    }
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    std::size_t written = 0;
    bool ok = true;
    while (written < text.size()) {
        // A write may take only part of the text, so the loop goes on from the first unwritten
        // byte; an interrupted call is repeated.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (!ok) Log::Error("[StandInLog] cannot write '{}': {}", path.string(), std::strerror(errno));
    return ok;
}

std::vector<OrderedJson> StandInLog::Read(std::string_view file) {
    std::vector<OrderedJson> records;
    std::ifstream in(PathOf(file));
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions turned off, a line that does not parse comes back as a discarded value.
        // A missing file gives no lines and so an empty result.
        auto j = OrderedJson::parse(line, nullptr, false);
        if (!j.is_discarded()) records.push_back(std::move(j));
    }
    return records;
}

}  // namespace engine::sdk
