/*
 * Tests one remote reading against a bound, a range or a number of parts. The raw GetRemote
 * readings used here do not consult the value's validity check, so these tests can run inside that
 * check without recursion. Numbers are compared in the wider remote type, and the split tests
 * count separators without building the parts.
 */
#include "services/remoteconfig/RemoteValueValidators.h"

#include <algorithm>
#include <string>

namespace lm {
namespace {

// Parts of a split that keeps empty parts: one more than the separators found.
long PartCount(const std::string& text, std::string_view separators) {
    // "a,,b" split on ',' has two separators and gives 3; empty text gives 1 and so fails a
    // minimum of 2.
    return 1 + std::count_if(text.begin(), text.end(),
                             [&](char c) { return separators.find(c) != std::string_view::npos; });
}

}  // namespace

bool RemoteValueValidators::IsGreaterOrEqualThen(const IRemoteNativeWrapper& value, std::int32_t checkValue) {
    return value.GetRemoteLong() >= checkValue;
}

bool RemoteValueValidators::IsGreaterOrEqualThen(const IRemoteNativeWrapper& value, float checkValue) {
    return value.GetRemoteDouble() >= checkValue;
}

bool RemoteValueValidators::IsGreaterThen(const IRemoteNativeWrapper& value, std::int32_t checkValue) {
    return value.GetRemoteLong() > checkValue;
}

bool RemoteValueValidators::IsGreaterThen(const IRemoteNativeWrapper& value, float checkValue) {
    return value.GetRemoteDouble() > checkValue;
}

bool RemoteValueValidators::IsRange(const IRemoteNativeWrapper& value, std::int32_t from, std::int32_t to) {
    const auto v = value.GetRemoteLong();
    return from <= v && v < to;
}

bool RemoteValueValidators::IsRange(const IRemoteNativeWrapper& value, float from, float to) {
    const auto v = value.GetRemoteDouble();
    // A NaN reading fails both comparisons and so is out of range.
    return from <= v && v < to;
}

bool RemoteValueValidators::IsSplitedBy(const IRemoteNativeWrapper& value, char separator) {
    return IsSplitedByWithMinCount(value, 2, separator);
}

bool RemoteValueValidators::IsSplitedByWithMinCount(const IRemoteNativeWrapper& value, int minCount, char separator) {
    // The view needs its explicit length, since a lone char has no terminator; it points at the
    // parameter, which outlives the count.
    return PartCount(value.GetRemoteString(), std::string_view(&separator, 1)) >= minCount;
}

bool RemoteValueValidators::IsSplitedBy(const IRemoteNativeWrapper& value, std::string_view separators) {
    return IsSplitedByWithMinCount(value, 2, separators);
}

bool RemoteValueValidators::IsSplitedByWithMinCount(const IRemoteNativeWrapper& value, int minCount,
                                                    std::string_view separators) {
    return PartCount(value.GetRemoteString(), separators) >= minCount;
}

}  // namespace lm
