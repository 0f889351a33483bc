#pragma once
// A view item of a DynamicList: shows one logical entry at a time.

namespace lm {

class IDynamicItem {
public:
    virtual ~IDynamicItem() = default;
    // Show the logical entry index.
    virtual void OnSetView(int index) = 0;
    virtual void Deactivate() = 0;
};

}  // namespace lm
