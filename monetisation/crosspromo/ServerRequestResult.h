#pragma once
// What one cross-promotion request yields: whether it ended well and its
// body, as text (text requests) or as bytes (byte requests).

#include <optional>
#include <string>

#include "data/provider/ProviderTypes.h"

namespace lm::CrossPromo {

class ServerRequestResult {
public:
    bool IsSuccess = false;
    std::string ResultString;
    std::optional<Bytes> ResultBytes;
};

}  // namespace lm::CrossPromo
