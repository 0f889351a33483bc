#pragma once
// A bounded cache of textures made for one SDL renderer, least recently used
// out. Limits are on the number of entries and on the texture bytes (width x
// height x 4 each). What was used since the last EndFrame is never dropped,
// so a frame's draw commands stay valid until the frame is drawn; a frame
// that needs more than the limits lets the cache grow until EndFrame trims
// it. Each texture gets an id never given again, so draw commands of an
// earlier frame can be compared without touching their (maybe gone) textures.
// Textures it takes are made through TextureLedger, which counts them.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <utility>

#include "engine/render/TextureLedger.h"

namespace engine::render {

// Ids for textures, unique for the life of the process; 0 stands for none.
inline std::uint64_t NewTextureId() {
    static std::uint64_t next = 0;
    return ++next;
}

template <typename Key, typename Info>
class TextureLru {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;  // may be null (nothing to draw)
        std::uint64_t id = 0;
        std::size_t bytes = 0;
        Info info{};
    };

    TextureLru(std::size_t maxEntries, std::size_t maxBytes) : _maxEntries(maxEntries), _maxBytes(maxBytes) {}
    ~TextureLru() { Clear(); }
    TextureLru(const TextureLru&) = delete;
    TextureLru& operator=(const TextureLru&) = delete;

    // The entry, now the most recently used; nullptr when not cached.
    Entry* Find(const Key& key) {
        auto it = _nodes.find(key);
        if (it == _nodes.end()) return nullptr;
        Touch(it->second);
        return &it->second.entry;
    }

    // Takes the texture (and its bytes); room is made first among the entries
    // not used this frame.
    Entry& Insert(Key key, SDL_Texture* texture, std::size_t bytes, Info info) {
        if (auto it = _nodes.find(key); it != _nodes.end()) Erase(it);
        Shrink(_maxEntries > 0 ? _maxEntries - 1 : 0, bytes <= _maxBytes ? _maxBytes - bytes : 0);
        _ages.push_front(key);
        Node node{Entry{texture, texture ? NewTextureId() : 0, bytes, std::move(info)}, _ages.begin(), _frame};
        _bytes += bytes;
        return _nodes.emplace(std::move(key), std::move(node)).first->second.entry;
    }

    // The frame's commands were drawn: its entries may go from now on, and
    // the cache is trimmed back to its limits.
    void EndFrame() {
        ++_frame;
        Shrink(_maxEntries, _maxBytes);
    }

    void Clear() {
        for (auto& [k, n] : _nodes)
            TextureLedger::Destroy(n.entry.texture);
        _nodes.clear();
        _ages.clear();
        _bytes = 0;
    }

    std::size_t Size() const { return _nodes.size(); }
    std::size_t Bytes() const { return _bytes; }
    std::size_t MaxEntries() const { return _maxEntries; }
    std::size_t MaxBytes() const { return _maxBytes; }

private:
    struct Node {
        Entry entry;
        typename std::list<Key>::iterator age;
        std::uint64_t usedIn = 0;  // frame of the last use
    };
    using Map = std::map<Key, Node>;

    void Touch(Node& n) {
        _ages.splice(_ages.begin(), _ages, n.age);
        n.usedIn = _frame;
    }
    void Erase(typename Map::iterator it) {
        TextureLedger::Destroy(it->second.entry.texture);
        _bytes -= it->second.entry.bytes;
        _ages.erase(it->second.age);
        _nodes.erase(it);
    }
    // Drops the oldest entries not used this frame until both limits hold.
    void Shrink(std::size_t entries, std::size_t bytes) {
        auto age = _ages.end();
        while ((_nodes.size() > entries || _bytes > bytes) && age != _ages.begin()) {
            --age;
            auto it = _nodes.find(*age);
            if (it->second.usedIn == _frame) continue;
            ++age;  // past the erased position, so the next step reaches the one before it
            Erase(it);
        }
    }

    std::size_t _maxEntries;
    std::size_t _maxBytes;
    Map _nodes;
    std::list<Key> _ages;  // most recent first
    std::size_t _bytes = 0;
    std::uint64_t _frame = 1;
};

}  // namespace engine::render
