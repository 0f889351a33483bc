/*
 * Reads facts about the machine from system files and uname whenever they are asked for, and keeps
 * one random install id across runs in a small file. Callers reach it through DeviceInfo(), a
 * shared instance that SetDeviceInfo can replace. DeviceId() looks in memory first, then in the
 * file, and makes a new id only when IsInstallId refuses what the file holds.
 */
#include "engine/native/DeviceInfo.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/io/AppFolders.h"

#ifndef LM_APP_VERSION
#define LM_APP_VERSION "0.0.0"
#endif
#ifndef LM_APP_BUILD
#define LM_APP_BUILD 0
#endif

namespace engine::native {
namespace {
// Built on the first call, so it does not depend on the order in which static objects start. The
// returned reference lets SetDeviceInfo assign the holder itself.
std::shared_ptr<IDeviceInfo>& Current() {
    static std::shared_ptr<IDeviceInfo> d = std::make_shared<DesktopDeviceInfo>();
    return d;
}

std::string Trim(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return s.substr(i);
}

// A file that is missing or cannot be read gives an empty string, so Model and DeviceId need no
// check of their own.
std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return Trim(line);
}

std::string OsReleaseName() {
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        std::string v = line.substr(12);
        // Quotes go only as a matching pair. The size test keeps a lone quote from counting as
        // both ends.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
        return Trim(v);
    }
    return {};
}

constexpr const char* kIdFile = "device_id";
}  // namespace

IDeviceInfo& DeviceInfo() { return *Current(); }
// Null brings back a fresh desktop instance. A reference taken earlier from DeviceInfo() is valid
// only while something still owns the old object.
void SetDeviceInfo(std::shared_ptr<IDeviceInfo> info) {
    Current() = info ? std::move(info) : std::make_shared<DesktopDeviceInfo>();
}

std::string NewInstallId() {
    std::array<unsigned char, 16> b{};
    if (RAND_bytes(b.data(), static_cast<int>(b.size())) != 1) {
        std::random_device rd;
        for (auto& x : b) x = static_cast<unsigned char>(rd());
    }
    // The masks keep the random low bits: 0xe7 becomes 0x47 here and would become 0xa7 on the next
    // line.
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);  // variant 1
    std::string out;
    char hex[3];
    for (std::size_t i = 0; i < b.size(); ++i) {
        // Two digits a byte put the dashes at text positions 8, 13, 18 and 23, where IsInstallId
        // expects them.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        std::snprintf(hex, sizeof hex, "%02x", b[i]);
        out += hex;
    }
    return out;
}

bool IsInstallId(const std::string& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

DesktopDeviceInfo::DesktopDeviceInfo(std::string dataDir) : _dataDir(std::move(dataDir)) {}

std::string DesktopDeviceInfo::OperatingSystem() const {
    struct utsname u {};
    std::string kernel = "Linux";
    if (uname(&u) == 0) kernel = std::string(u.sysname) + " " + u.release + ", " + u.machine;
    const std::string distro = OsReleaseName();
    return distro.empty() ? kernel : distro + " (" + kernel + ")";
}

std::string DesktopDeviceInfo::Model() const {
    const std::string vendor = FirstLine("/sys/class/dmi/id/sys_vendor");
    const std::string product = FirstLine("/sys/class/dmi/id/product_name");
    // With both names empty the joined text is a single space, which Trim reduces to nothing so
    // that "PC" is returned.
    std::string model = Trim(vendor + " " + product);
    return model.empty() ? "PC" : model;
}

std::string DesktopDeviceInfo::AppVersion() const { return LM_APP_VERSION; }
int DesktopDeviceInfo::BuildNumber() const { return LM_APP_BUILD; }

std::string DesktopDeviceInfo::DeviceId() {
    if (!_id.empty()) return _id;
    const std::string dir = _dataDir.empty() ? AppFolders::PersistentDataPath() : _dataDir;
    const std::string path = dir + "/" + kIdFile;
    const std::string stored = FirstLine(path);
    if (IsInstallId(stored)) return _id = stored;

    _id = NewInstallId();
    // The id goes to a side file and is then renamed, so the final path does not hold a
    // half-written id.
    const std::string tmp = path + ".tmp";
    const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    if (ok) {
        const std::string line = _id + "\n";
        ok = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
        // close() stands first so that the descriptor is released even after a failed write.
        ok = (close(fd) == 0) && ok;
    }
    std::error_code ec;
    if (ok) std::filesystem::rename(tmp, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(tmp, ec);
        Log::Warning("[DeviceInfo] cannot store the install id in '{}'; it lasts this run only", dir);
    }
    return _id;
}

}  // namespace engine::native
