/*
 * Keeps a set of ids as inclusive ranges and adds, removes and looks up ids by working on whole
 * ranges. Additions go through AddRange, which merges ranges that overlap or touch, and Remove
 * splits a range so that a gap stays between the parts. A given set of ids therefore has one form,
 * which the defaulted comparison relies on, and the binary searches need the sorted order.
 */
#include "engine/sdk/tcf/IdSet.h"

#include <algorithm>

namespace engine::sdk::tcf {

IdSet::IdSet(std::initializer_list<int> ids) {
    for (int id : ids) Add(id);
}

IdSet IdSet::FromIds(const std::vector<int>& ids) {
    IdSet s;
    for (int id : ids) s.Add(id);
    return s;
}

void IdSet::Add(int id) { AddRange(id, id); }

void IdSet::AddRange(int first, int last) {
    if (first < 1 || last < first) return;
    // The common case: ids arrive in ascending order.
    if (_ranges.empty() || first > _ranges.back().second + 1) {
        _ranges.emplace_back(first, last);
        return;
    }
    // The new range starts inside or right after the last one, so only the last one's end can
    // move.
    if (first >= _ranges.back().first) {
        _ranges.back().second = std::max(_ranges.back().second, last);
        return;
    }
    // The first range that ends at or after first - 1 (it may touch).
    auto begin = std::lower_bound(_ranges.begin(), _ranges.end(), first - 1,
                                  [](const Range& r, int v) { return r.second < v; });
    // With 1-3 and 7-9 stored, adding 4-6 starts at 1-3, absorbs both ranges because they touch
    // it, and leaves 1-9.
    auto end = begin;
    int lo = first, hi = last;
    while (end != _ranges.end() && end->first <= last + 1) {
        lo = std::min(lo, end->first);
        hi = std::max(hi, end->second);
        ++end;
    }
    begin = _ranges.erase(begin, end);
    _ranges.insert(begin, Range{lo, hi});
}

void IdSet::Remove(int id) {
    auto it = std::lower_bound(_ranges.begin(), _ranges.end(), id, [](const Range& r, int v) { return r.second < v; });
    if (it == _ranges.end() || it->first > id) return;
    const Range r = *it;
    it = _ranges.erase(it);
    // The upper part goes in first, so the iterator then points where the lower part belongs:
    // removing 5 from 3-8 leaves 3-4 and 6-8.
    if (id < r.second) it = _ranges.insert(it, Range{id + 1, r.second});
    if (r.first < id) _ranges.insert(it, Range{r.first, id - 1});
}

bool IdSet::Has(int id) const {
    auto it = std::lower_bound(_ranges.begin(), _ranges.end(), id, [](const Range& r, int v) { return r.second < v; });
    return it != _ranges.end() && it->first <= id;
}

std::size_t IdSet::Size() const {
    std::size_t n = 0;
    for (const auto& [first, last] : _ranges) n += static_cast<std::size_t>(last - first) + 1;
    return n;
}

std::vector<int> IdSet::Ids() const {
    std::vector<int> out;
    out.reserve(Size());
    for (const auto& [first, last] : _ranges)
        for (int id = first; id <= last; ++id) out.push_back(id);
    return out;
}

}  // namespace engine::sdk::tcf
