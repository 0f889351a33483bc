#pragma once
// A set of positive ids (purposes, features, vendors) kept as sorted,
// disjoint, inclusive ranges, so a TC string's vendor ranges cost memory by
// their count, not by their width.

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace engine::sdk::tcf {

class IdSet {
public:
    using Range = std::pair<int, int>;  // first, last (inclusive)

    IdSet() = default;
    IdSet(std::initializer_list<int> ids);
    static IdSet FromIds(const std::vector<int>& ids);

    // Ids below 1, and ranges with last < first, are ignored.
    void Add(int id);
    void AddRange(int first, int last);
    void Remove(int id);

    bool Has(int id) const;
    bool Empty() const { return _ranges.empty(); }
    // How many ids the set holds.
    std::size_t Size() const;
    // The largest id, 0 when empty.
    int MaxId() const { return _ranges.empty() ? 0 : _ranges.back().second; }
    // The ids in ascending order.
    std::vector<int> Ids() const;
    const std::vector<Range>& Ranges() const { return _ranges; }

    bool operator==(const IdSet&) const = default;

private:
    std::vector<Range> _ranges;
};

}  // namespace engine::sdk::tcf
