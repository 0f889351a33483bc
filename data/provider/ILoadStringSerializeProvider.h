#pragma once

#include "data/provider/ILoadSerializeProvider.h"
#include "data/provider/ProviderTypes.h"

namespace lm {

// Loads text; the callback gets the text, or none. It runs on the main
// thread exactly once, when given.
class ILoadStringSerializeProvider : public virtual ILoadSerializeProvider {
public:
    virtual void LoadStringAsync(const std::string& path, OnStringLoaded onLoaded) = 0;
};

}  // namespace lm
