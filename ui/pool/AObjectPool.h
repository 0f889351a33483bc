#pragma once
// A pool of copies of one template component T: a number of idle copies made
// up front (Initialize), handed out (Spawn) and taken back (Despawn); at most
// MaxSize stay idle, the rest are destroyed.
//
// An item is idle (hidden, under OriginalParent, in the idle set), active
// (shown, in the active set) or destroyed. Both sets hold weak handles, in
// the order items joined them, so an item destroyed from outside is noticed:
// spawning skips it, and neither it nor an item the pool destroyed stays in
// the idle set or counts against MaxSize.
//
//   class CoinPool : public AObjectPool<Coin> {
//       int MaxSize() const override { return 8; }
//       int DefaultSize() const override { return 4; }
//       const std::string& OriginalPrefab() const override { return _name; }   // a template name
//   };
//
// Copies are made from the template registry (OriginalPrefab names a
// template whose root carries T) under OriginalParent, or as roots of the
// active scene when there is none, keeping their local layout. Main thread only.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/canvas/RectTransform.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Weak.h"
#include "engine/templates/TemplateRegistry.h"

namespace lm {

template <typename T>
class AObjectPool {
public:
    AObjectPool() = default;
    virtual ~AObjectPool() = default;
    AObjectPool(const AObjectPool&) = delete;
    AObjectPool& operator=(const AObjectPool&) = delete;

    // The most items kept idle.
    virtual int MaxSize() const = 0;
    // The items Initialize makes.
    virtual int DefaultSize() const = 0;
    // The template's name in the template registry.
    virtual const std::string& OriginalPrefab() const = 0;
    // Where items are made and return to; none unless a subclass gives one.
    virtual engine::Object* OriginalParent() const { return _originalParent.Get(); }

    // Makes DefaultSize idle items, once (again only after ClearAll(true)).
    virtual void Initialize() {
        if (_inited) return;
        for (int i = 0; i < DefaultSize(); ++i) {
            T* item = CreateNewItem();
            if (!item) break;
            OnDespawned(item);
            AddIdle(item);
        }
        _inited = true;
    }

    // The first living idle item (once initialised), else a new one; nullptr
    // only when the template cannot be made.
    T* Spawn() {
        T* item = nullptr;
        if (_inited) {
            PruneIdle();
            if (!_deactiveItems.empty()) {
                item = _deactiveItems.front().Get();
                _deactiveItems.erase(_deactiveItems.begin());
            }
        }
        if (!item) item = CreateNewItem();
        if (!item) return nullptr;
        _activeItems.emplace_back(item);
        OnSpawned(item);
        return item;
    }

    // Back to the pool: kept idle while fewer than MaxSize are idle and
    // forceDestroy is false, otherwise destroyed.
    void Despawn(T* item, bool forceDestroy) {
        if (!Living(item)) return;
        std::erase(_activeItems, engine::Weak<T>(item));
        OnDespawned(item);
        PruneIdle();
        const bool idle = std::find(_deactiveItems.begin(), _deactiveItems.end(), engine::Weak<T>(item)) !=
                          _deactiveItems.end();
        if (idle) return;
        if (!forceDestroy && static_cast<int>(_deactiveItems.size()) < MaxSize()) {
            AddIdle(item);
        } else {
            DestroyItem(item);
        }
    }

    // Despawn of every active item.
    void DespawnAll(bool forceDestroy) {
        const std::vector<engine::Weak<T>> copy = _activeItems;
        for (const auto& w : copy) Despawn(w.Get(), forceDestroy);
    }

    // Every active item despawned, last first (destroyed with withDeactived);
    // with withDeactived every idle item is destroyed too and the pool may be
    // initialised again.
    void ClearAll(bool withDeactived) {
        const std::vector<engine::Weak<T>> copy = _activeItems;
        for (auto it = copy.rbegin(); it != copy.rend(); ++it) Despawn(it->Get(), withDeactived);
        if (!withDeactived) return;
        const std::vector<engine::Weak<T>> idle = std::move(_deactiveItems);
        _deactiveItems.clear();
        for (const auto& w : idle)
            if (Living(w.Get())) DestroyItem(w.Get());
        _inited = false;
    }

    bool IsInited() const { return _inited; }
    // Living items in each state.
    std::vector<T*> IdleItems() const { return LivingOf(_deactiveItems); }
    std::vector<T*> ActiveItems() const { return LivingOf(_activeItems); }

protected:
    // A copy of the template under OriginalParent (or at the scene's root),
    // keeping its local layout, passed to OnCreated.
    virtual T* CreateNewItem() {
        engine::Object* parent = OriginalParent();
        T* item = parent ? engine::templates::TemplateRegistry::Instantiate<T>(OriginalPrefab(), parent, false)
                         : engine::templates::TemplateRegistry::Instantiate<T>(OriginalPrefab());
        if (!item) {
            engine::Log::Error("[AObjectPool] cannot make an item of '{}'", OriginalPrefab());
            return nullptr;
        }
        OnCreated(item);
        return item;
    }
    virtual void DestroyItem(T* item) {
        OnBeforeDestroy(item);
        engine::Object::Destroy(&item->GetObject());
    }
    virtual void OnCreated(T* item) { item->GetObject().SetActive(false); }
    virtual void OnBeforeDestroy(T* /*item*/) {}
    virtual void OnSpawned(T* item) { item->GetObject().SetActive(true); }
    // Hidden and moved back under OriginalParent, keeping its local layout.
    virtual void OnDespawned(T* item) {
        engine::Object& obj = item->GetObject();
        obj.SetActive(false);
        engine::Object* parent = OriginalParent();
        if (obj.Parent() == parent) return;
        if (auto* rect = obj.GetComponent<engine::RectTransform>()) {
            rect->SetParent(parent ? parent->GetComponent<engine::RectTransform>() : nullptr, false);
            if (parent && obj.Parent() != parent) obj.SetParent(parent);
        } else {
            obj.SetParent(parent);
        }
    }

    void SetOriginalParent(engine::Object* parent) { _originalParent = engine::Weak<engine::Object>(parent); }

    std::vector<engine::Weak<T>> _deactiveItems;
    std::vector<engine::Weak<T>> _activeItems;
    bool _inited = false;

private:
    // Alive and not yet asked to be destroyed.
    static bool Living(T* item) { return item && !item->IsDestroyed() && !item->GetObject().IsDestroyed(); }
    static std::vector<T*> LivingOf(const std::vector<engine::Weak<T>>& set) {
        std::vector<T*> out;
        for (const auto& w : set)
            if (T* t = w.Get(); Living(t)) out.push_back(t);
        return out;
    }
    void AddIdle(T* item) { _deactiveItems.emplace_back(item); }
    void PruneIdle() {
        std::erase_if(_deactiveItems, [](const engine::Weak<T>& w) { return !Living(w.Get()); });
    }

    engine::Weak<engine::Object> _originalParent;
};

}  // namespace lm
