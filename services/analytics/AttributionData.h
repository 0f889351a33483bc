#pragma once
// The install attribution: network, campaign and creative (each may be null).
// Its text form is the JSON object {"Network":...,"Campaign":...,"CreativeId":...}.

#include <optional>
#include <string>

namespace lm {

class AttributionData {
public:
    AttributionData() = default;
    AttributionData(std::optional<std::string> network, std::optional<std::string> campaign,
                    std::optional<std::string> creativeId);

    std::optional<std::string> Network;
    std::optional<std::string> Campaign;
    std::optional<std::string> CreativeId;

    std::string ToString() const;
    // nullopt when the text is not that JSON object.
    static std::optional<AttributionData> Parse(const std::string& json);

    bool operator==(const AttributionData&) const = default;
};

}  // namespace lm
