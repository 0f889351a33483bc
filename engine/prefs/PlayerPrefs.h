#pragma once
// The key-value preference store: integer, float and text entries kept in
// memory. Save() writes every change since the last save in one SQLite
// transaction, so a crash loses at most the unsaved changes and never leaves a
// half-written store. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

class PrefsStore {
public:
    using Value = std::variant<std::int32_t, float, std::string>;

    // A store that lives in memory only (tests, or when no file can be opened).
    PrefsStore();
    // Opens (or creates) the database at path. A file that is not a database
    // is moved aside with its journal files and a new store starts.
    explicit PrefsStore(const std::string& path);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    bool HasKey(const std::string& key) const;
    // The stored entry, whatever its kind; null for a missing key. Valid until the next change of the store.
    const Value* Find(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, std::int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    // Writes the pending changes; false (with a log line) when the write failed,
    // in which case the changes stay pending.
    bool Save();

    bool IsPersistent() const { return _db != nullptr; }
    const std::string& Path() const { return _path; }
    // Where a damaged file was moved, when that happened at open.
    const std::string& MovedAsidePath() const { return _movedAside; }

private:
    // A key's entry; a deleted key stays as an absent entry until the next save has written its removal.
    struct Entry {
        Value value;
        bool present = true;
        bool dirty = false;
    };

    bool OpenDatabase();
    void LoadAll();
    const Entry* Live(const std::string& key) const;
    void Put(const std::string& key, Value value);
    using Node = std::pair<const std::string, Entry>;
    void Mark(Node& node);
    // After a save: changes are no longer pending, removed keys go.
    void Settle();

    std::string _path;
    std::string _movedAside;
    sqlite3* _db = nullptr;
    std::unordered_map<std::string, Entry> _values;
    // The entries changed since the last save, each once (the map keeps their addresses).
    std::vector<Node*> _dirty;
    bool _clearAll = false;
};

// The process-wide store behind the system's PlayerPrefs calls. Until Open()
// is called it is an in-memory store.
class PlayerPrefs {
public:
    static void Open(const std::string& path);
    static void UseInMemory();
    static PrefsStore& Store();

    static bool HasKey(const std::string& key) { return Store().HasKey(key); }
    static const PrefsStore::Value* Find(const std::string& key) { return Store().Find(key); }
    static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static std::int32_t GetInt(const std::string& key, std::int32_t d = 0) { return Store().GetInt(key, d); }
    static float GetFloat(const std::string& key, float d = 0.0f) { return Store().GetFloat(key, d); }
    static std::string GetString(const std::string& key, const std::string& d = "") {
        return Store().GetString(key, d);
    }
    static void SetInt(const std::string& key, std::int32_t v) { Store().SetInt(key, v); }
    static void SetFloat(const std::string& key, float v) { Store().SetFloat(key, v); }
    static void SetString(const std::string& key, const std::string& v) { Store().SetString(key, v); }
    static bool Save() { return Store().Save(); }
};

}  // namespace engine
