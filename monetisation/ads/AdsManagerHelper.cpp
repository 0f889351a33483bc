/*
 * Resolves the install's attribution network to mediation SDKs in two lookups, the network's own
 * rule and then "default", and answers max when neither gives a list. With rules {"A": "bogus",
 * "default": "all"} and network "A", the value "bogus" names no member, so the search moves on to
 * "default" and returns max, then ironsource.
 */
#include "monetisation/ads/AdsManagerHelper.h"

namespace lm {
namespace {

// The list a rule's value names; none for a value that names nothing.
std::optional<std::vector<MediatorTypes>> ListOf(const std::string& value) {
    if (value == "all") return std::vector<MediatorTypes>{MediatorTypes::max, MediatorTypes::ironsource};
    if (auto member = engine::EnumParse<MediatorTypes>(value)) return std::vector<MediatorTypes>{*member};
    return std::nullopt;
}

}  // namespace

std::vector<MediatorTypes> AdsManagerHelper::GetMediatorsListByCurrentAttributionNetwork(
    const std::optional<std::map<std::string, std::string>>& rules, const std::optional<std::string>& attNetwork) {
    if (rules) {
        if (attNetwork) {
            if (auto it = rules->find(*attNetwork); it != rules->end())
                if (auto list = ListOf(it->second)) return *list;
        }
        if (auto it = rules->find("default"); it != rules->end())
            if (auto list = ListOf(it->second)) return *list;
    }
    return {MediatorTypes::max};
}

}  // namespace lm
