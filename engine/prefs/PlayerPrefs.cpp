/*
 * Keeps preferences in a map and mirrors them to one SQLite table. Opening loads every row of a
 * known kind; after that reads and writes touch memory only, and changed entries are listed in
 * _dirty until Save writes them in a single transaction. A deletion stays in the map as an absent
 * entry so that Save knows which row to remove. Settle clears the pending marks, and runs only
 * once the changes are committed or when there is no database.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// A statement that is finalised when it goes out of scope.
struct Stmt {
    // Stays null when preparing fails, which operator bool reports; finalising null does nothing.
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) s = nullptr;
    }
    ~Stmt() { sqlite3_finalize(s); }
    explicit operator bool() const { return s != nullptr; }
};

bool Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        Log::Error("[PlayerPrefs] {}: {}", sql, err ? err : sqlite3_errstr(rc));
        sqlite3_free(err);
        return false;
    }
    return true;
}

// These numbers are stored in the kind column, so renumbering them would misread existing files.
enum Kind { KindInt = 0, KindFloat = 1, KindString = 2 };
}  // namespace

PrefsStore::PrefsStore() = default;

namespace {
// A non-empty file without SQLite's header is not ours to open: SQLite would
// treat its journal files as its own and may delete them.
bool LooksForeign(const std::string& path) {
    std::error_code ec;
    // A missing or empty file is not foreign: SQLite makes a new database of it.
    if (!fs::exists(path, ec) || fs::file_size(path, ec) == 0) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char header[16] = {};
    std::size_t n = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    // All 16 bytes count: the 15 characters and the NUL that ends the literal, which is part of
    // SQLite's header.
    return n < sizeof header || std::memcmp(header, "SQLite format 3", 16) != 0;
}
}  // namespace

PrefsStore::PrefsStore(const std::string& path) : _path(path) {
    if (LooksForeign(path) || !OpenDatabase()) {
        // The file is damaged or not a database: keep it for inspection, start anew.
        if (_db) {
            // A failed open can still leave a handle. It is closed before the files are renamed
            // under it.
            sqlite3_close(_db);
            _db = nullptr;
        }
        auto stamp = std::chrono::system_clock::now().time_since_epoch() / std::chrono::seconds(1);
        _movedAside = fmt::format("{}.damaged-{}", path, stamp);
        std::error_code ec;
        fs::rename(path, _movedAside, ec);
        // The journals must go along: left behind, they would lie beside the new database under
        // the names SQLite looks for. Any of them may be absent, so errors are ignored.
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            fs::rename(path + suffix, _movedAside + suffix, ec);
        }
        Log::Error("[PlayerPrefs] '{}' is not a readable preference store; moved it to '{}' and started a new one",
                   path, _movedAside);
        if (!OpenDatabase()) {
            Log::Error("[PlayerPrefs] cannot create '{}'; preferences stay in memory", path);
            if (_db) sqlite3_close(_db);
            // With a null handle IsPersistent() is false and Save only settles the marks in
            // memory.
            _db = nullptr;
            return;
        }
    }
    LoadAll();
}

// Closing does not save: changes made since the last Save are lost.
PrefsStore::~PrefsStore() {
    if (_db) sqlite3_close(_db);
}

// On false _db may still be set; the constructor closes it.
bool PrefsStore::OpenDatabase() {
    if (sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        return false;
    }
    // Waits up to 2 seconds for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(_db, 2000);
    // SQLite only notices a foreign file at its first statement: probe now.
    {
        Stmt probe(_db, "SELECT count(*) FROM sqlite_master");
        if (!probe || sqlite3_step(probe.s) != SQLITE_ROW) return false;
    }
    if (!Exec(_db, "PRAGMA journal_mode=WAL") || !Exec(_db, "PRAGMA synchronous=NORMAL")) return false;
    return Exec(_db,
                "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                "ival INTEGER, fval REAL, sval TEXT)");
}

void PrefsStore::LoadAll() {
    Stmt q(_db, "SELECT key, kind, ival, fval, sval FROM prefs");
    if (!q) return;
    while (sqlite3_step(q.s) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(q.s, 0);
        if (!k) continue;
        // The byte count is asked for after the text, so it measures the UTF-8 form, and it keeps
        // any NUL inside the key.
        std::string key(reinterpret_cast<const char*>(k), static_cast<std::size_t>(sqlite3_column_bytes(q.s, 0)));
        switch (sqlite3_column_int(q.s, 1)) {
            // Filled in directly rather than through Put, so loaded entries are present but not
            // dirty and a fresh store has nothing to save.
            case KindInt: _values[key].value = static_cast<std::int32_t>(sqlite3_column_int(q.s, 2)); break;
            case KindFloat: _values[key].value = static_cast<float>(sqlite3_column_double(q.s, 3)); break;
            case KindString: {
                const unsigned char* t = sqlite3_column_text(q.s, 4);
                _values[key].value = t ? std::string(reinterpret_cast<const char*>(t),
                                                     static_cast<std::size_t>(sqlite3_column_bytes(q.s, 4)))
                                       : std::string();
                break;
            }
            default: break;  // an unknown kind from a newer version: ignore the row
        }
    }
}

const PrefsStore::Entry* PrefsStore::Live(const std::string& key) const {
    auto it = _values.find(key);
    return it != _values.end() && it->second.present ? &it->second : nullptr;
}

// The dirty flag keeps an entry from being listed twice however often it changes; Save writes just
// its last state.
void PrefsStore::Mark(Node& node) {
    if (node.second.dirty) return;
    node.second.dirty = true;
    _dirty.push_back(&node);
}

// Setting a deleted key revives the same node, so the pending removal turns into a write. An equal
// value is not detected and is written again.
void PrefsStore::Put(const std::string& key, Value value) {
    Node& node = *_values.try_emplace(key).first;
    node.second.value = std::move(value);
    node.second.present = true;
    Mark(node);
}

void PrefsStore::Settle() {
    for (Node* node : _dirty) {
        // An absent entry leaves the map only here, when its removal needs no more writing. Its
        // pointer in _dirty then dangles until the clear below.
        if (node->second.present)
            node->second.dirty = false;
        else
            _values.erase(_values.find(node->first));
    }
    _dirty.clear();
    _clearAll = false;
}

bool PrefsStore::HasKey(const std::string& key) const { return Live(key) != nullptr; }

const PrefsStore::Value* PrefsStore::Find(const std::string& key) const {
    const Entry* entry = Live(key);
    return entry ? &entry->value : nullptr;
}

void PrefsStore::DeleteKey(const std::string& key) {
    // A key never seen gets an absent entry too; its DELETE simply matches no row.
    Node& node = *_values.try_emplace(key).first;
    node.second.value = std::int32_t{0};
    node.second.present = false;
    Mark(node);
}

void PrefsStore::DeleteAll() {
    _values.clear();
    // The list points into the map just emptied, so both must be cleared together.
    _dirty.clear();
    // Save empties the table first and then writes later changes: DeleteAll, SetInt("a", 1), Save
    // leaves just the row "a".
    _clearAll = true;
}

std::int32_t PrefsStore::GetInt(const std::string& key, std::int32_t d) const {
    const Entry* entry = Live(key);
    if (!entry) return d;
    // Kinds are not converted: an entry set as a float yields the default here, as does a missing
    // key.
    if (auto* v = std::get_if<std::int32_t>(&entry->value)) return *v;
    return d;
}
float PrefsStore::GetFloat(const std::string& key, float d) const {
    const Entry* entry = Live(key);
    if (!entry) return d;
    if (auto* v = std::get_if<float>(&entry->value)) return *v;
    return d;
}
std::string PrefsStore::GetString(const std::string& key, const std::string& d) const {
    const Entry* entry = Live(key);
    if (!entry) return d;
    if (auto* v = std::get_if<std::string>(&entry->value)) return *v;
    return d;
}
void PrefsStore::SetInt(const std::string& key, std::int32_t v) { Put(key, v); }
void PrefsStore::SetFloat(const std::string& key, float v) { Put(key, v); }
void PrefsStore::SetString(const std::string& key, const std::string& v) { Put(key, v); }

bool PrefsStore::Save() {
    if (!_db) {
        Settle();
        return true;
    }
    if (_dirty.empty() && !_clearAll) return true;
    // Takes the write lock at once, so a busy database shows up before anything is written.
    if (!Exec(_db, "BEGIN IMMEDIATE")) return false;
    bool ok = true;
    if (_clearAll) ok = Exec(_db, "DELETE FROM prefs");
    {
        Stmt del(_db, "DELETE FROM prefs WHERE key = ?1");
        Stmt put(_db, "INSERT OR REPLACE INTO prefs (key, kind, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5)");
        ok = ok && del && put;
        for (const Node* node : _dirty) {
            if (!ok) break;
            const std::string& key = node->first;
            const Entry* entry = node->second.present ? &node->second : nullptr;
            sqlite3_stmt* s = entry ? put.s : del.s;
            sqlite3_reset(s);
            // Bindings survive a reset. Without clearing, an integer written after a text would
            // carry that text in sval; unbound columns are stored as NULL.
            sqlite3_clear_bindings(s);
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (entry) {
                const auto& v = entry->value;
                if (auto* i = std::get_if<std::int32_t>(&v)) {
                    sqlite3_bind_int(s, 2, KindInt);
                    sqlite3_bind_int(s, 3, *i);
                } else if (auto* f = std::get_if<float>(&v)) {
                    sqlite3_bind_int(s, 2, KindFloat);
                    sqlite3_bind_double(s, 4, *f);
                } else {
                    const auto& t = std::get<std::string>(v);
                    sqlite3_bind_int(s, 2, KindString);
                    sqlite3_bind_text(s, 5, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
                }
            }
            ok = sqlite3_step(s) == SQLITE_DONE;
        }
    }
    if (ok && Exec(_db, "COMMIT")) {
        Settle();
        return true;
    }
    // Read before the ROLLBACK, which would replace the message. The dirty marks and _clearAll are
    // untouched, so the next Save tries everything again.
    Log::Error("[PlayerPrefs] Save failed: {}", sqlite3_errmsg(_db));
    Exec(_db, "ROLLBACK");
    return false;
}

namespace {
// Created on first use, so it does not depend on the order in which statics are initialised.
std::unique_ptr<PrefsStore>& Current() {
    static std::unique_ptr<PrefsStore> store = std::make_unique<PrefsStore>();
    return store;
}
}  // namespace

// The new store is built before the old one is destroyed. Unsaved changes of the old one are
// dropped, and references taken from Store() become invalid.
void PlayerPrefs::Open(const std::string& path) { Current() = std::make_unique<PrefsStore>(path); }
void PlayerPrefs::UseInMemory() { Current() = std::make_unique<PrefsStore>(); }
PrefsStore& PlayerPrefs::Store() { return *Current(); }

}  // namespace engine
