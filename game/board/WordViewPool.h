#pragma once
// The pool of the words panel's entries: copies of an entry template made
// under the panel's holder. An entry going back stops its animation first.

#include <string>

#include "game/board/WordItemView.h"
#include "ui/pool/AObjectPool.h"

namespace Quillon {

class WordViewPool : public lm::AObjectPool<WordItemView> {
public:
    WordViewPool(int maxSize, int defaultSize, std::string originalPrefab, engine::Object* originalParent)
        : _maxSize(maxSize), _defaultSize(defaultSize), _originalPrefab(std::move(originalPrefab)) {
        SetOriginalParent(originalParent);
    }

    int MaxSize() const override { return _maxSize; }
    int DefaultSize() const override { return _defaultSize; }
    const std::string& OriginalPrefab() const override { return _originalPrefab; }

protected:
    void OnDespawned(WordItemView* item) override {
        item->Dispose();
        AObjectPool::OnDespawned(item);
    }

private:
    int _maxSize;
    int _defaultSize;
    std::string _originalPrefab;
};

}  // namespace Quillon
