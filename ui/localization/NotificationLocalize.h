#pragma once
// The texts of one local notification and the key they were read under.

#include <string>

namespace lm {

struct NotificationLocalize {
    std::string Title;
    std::string Body;
    std::string Key;
    bool operator==(const NotificationLocalize&) const = default;
};

}  // namespace lm
