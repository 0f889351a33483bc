/*
 * Copies three texts from a JSON asset into a new struct and keeps nothing between calls. Failure
 * shows only as empty texts, so a caller cannot tell an absent asset from an absent value.
 */
#include "ui/settings/SupportLinks.h"

#include "engine/io/Resources.h"
#include "engine/json/Json.h"

namespace lm {

SupportLinks SupportLinks::Load() {
    SupportLinks links;
    const auto json = engine::Resources::LoadJson(kResourceName);
    if (!json) return links;
    links.supportEmail = engine::JsonGet<std::string>(*json, "supportEmail", "");
    links.privacyUrl = engine::JsonGet<std::string>(*json, "privacyUrl", "");
    links.termsUrl = engine::JsonGet<std::string>(*json, "termsUrl", "");
    return links;
}

}  // namespace lm
