#pragma once
// A long logical list shown through a short fixed row of view items: a
// window of Count consecutive logical indices from the start index moves
// over the list, and the view that leaves one end is used again at the other.
//
//   DynamicList<ReelCell> reel(cells, 50, false);   // 5 views over 50 entries
//   reel.Initialize(40, 0);                         // views show 40..44
//   reel.FromEndToStart();                          // 39..43: the last view moved to the front
//
// The start index given to Initialize is kept as it is whenever there are
// fewer views than entries (a caller may map indices itself); the list never
// moves it to fit. With useCoroutine the views are updated one per frame on
// the shared routine host, the first at once. The views must outlive the
// list, or the list must go first. Main thread only.

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/routine/Routine.h"
#include "runtime/CoroutineManager.h"
#include "ui/pool/IDynamicItem.h"

namespace lm {

template <typename T>
class DynamicList {
    static_assert(std::is_base_of_v<IDynamicItem, T>, "DynamicList shows IDynamicItem views");

public:
    DynamicList(std::vector<T*> list, int sizeOfFullList, bool useCoroutine)
        : _list(std::move(list)),
          Count(static_cast<int>(_list.size())),
          _sizeOfFullList(sizeOfFullList),
          _useCoroutine(useCoroutine) {}
    virtual ~DynamicList() { StopUpdate(); }
    DynamicList(const DynamicList&) = delete;
    DynamicList& operator=(const DynamicList&) = delete;

    // The views in display order.
    const std::vector<T*>& Items() const { return _list; }
    int StartIndex() const { return _startIndex; }
    int SizeOfFullList() const { return _sizeOfFullList; }

    // A positive newSizeOfFullList replaces the size; the start index is
    // startIndex when there are fewer views than entries, else 0; then the views update.
    void Initialize(int startIndex, int newSizeOfFullList) {
        if (newSizeOfFullList > 0) _sizeOfFullList = newSizeOfFullList;
        _startIndex = Count < _sizeOfFullList ? startIndex : 0;
        UpdateViews();
    }

    // View i shows the entry start + i.
    virtual void UpdateViews() {
        StopUpdate();
        if (!_useCoroutine) {
            for (int i = 0; i < Count; ++i) _list[static_cast<std::size_t>(i)]->OnSetView(_startIndex + i);
            return;
        }
        _update = CoroutineManager::StartCoroutineStatic(UpdateOnePerFrame(_list, _startIndex));
    }

    void Deactivate() {
        for (T* view : _list) view->Deactivate();
    }

    // One entry back: the last view moves to the front; false at the start.
    bool FromEndToStart() {
        if (_startIndex <= 0 || _list.empty()) return false;
        --_startIndex;
        std::rotate(_list.rbegin(), _list.rbegin() + 1, _list.rend());
        _list.front()->OnSetView(_startIndex);
        return true;
    }

    // One entry forward: the first view moves to the end; false when the
    // last view already shows the last entry.
    bool FromStartToEnd() {
        if (_startIndex + Count >= _sizeOfFullList || _list.empty()) return false;
        ++_startIndex;
        std::rotate(_list.begin(), _list.begin() + 1, _list.end());
        _list.back()->OnSetView(_startIndex + Count - 1);
        return true;
    }

protected:
    std::vector<T*> _list;

public:
    // The number of views, fixed when the list is built.
    const int Count;

protected:
    int _startIndex = 0;
    int _sizeOfFullList = 0;
    bool _useCoroutine = false;

private:
    static engine::Routine UpdateOnePerFrame(std::vector<T*> views, int start) {
        for (std::size_t i = 0; i < views.size(); ++i) {
            if (i > 0) {
                engine::NextFrame next;
                co_await next;
            }
            views[i]->OnSetView(start + static_cast<int>(i));
        }
    }
    void StopUpdate() {
        if (_update && CoroutineManager::Exists()) CoroutineManager::StopCoroutineStatic(_update);
        _update = {};
    }

    engine::RoutineHandle _update;
};

}  // namespace lm
