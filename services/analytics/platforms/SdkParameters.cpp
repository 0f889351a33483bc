/*
 * Converts hub parameters into the SDK's list, one entry for each parameter and in the same order.
 */
#include "services/analytics/platforms/SdkParameters.h"

namespace lm {

engine::sdk::SdkParameters ToSdkParameters(const AnalyticsParams& parameters) {
    using engine::sdk::SdkValue;
    // Nulls stay as empty values and bools stay bools, unlike in
    // FirebaseAnalyticsPlatform::ToFirebase; int32 and float are widened, so the SDK sees one
    // integer and one floating-point kind.
    struct V {
        SdkValue operator()(std::monostate) const { return SdkValue(); }
        SdkValue operator()(std::int32_t i) const { return SdkValue(std::int64_t{i}); }
        SdkValue operator()(std::int64_t i) const { return SdkValue(i); }
        SdkValue operator()(float f) const { return SdkValue(WidenFloat(f)); }
        SdkValue operator()(double d) const { return SdkValue(d); }
        SdkValue operator()(bool b) const { return SdkValue(b); }
        SdkValue operator()(const std::string& s) const { return SdkValue(s); }
    };
    engine::sdk::SdkParameters out;
    out.reserve(parameters.size());
    for (const auto& [name, value] : parameters) out.emplace_back(name, std::visit(V{}, value));
    return out;
}

}  // namespace lm
