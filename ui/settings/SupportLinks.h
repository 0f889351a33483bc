#pragma once
// The maker's support mailbox and its privacy-policy and terms-of-use pages,
// from the asset "Configs/SupportLinks" (overridable with --config), read
// each time they are asked for. A missing asset or value gives an empty text.

#include <string>

namespace lm {

struct SupportLinks {
    static constexpr const char* kResourceName = "Configs/SupportLinks";

    std::string supportEmail;
    std::string privacyUrl;
    std::string termsUrl;

    static SupportLinks Load();
};

}  // namespace lm
