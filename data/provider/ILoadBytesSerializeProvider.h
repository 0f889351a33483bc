#pragma once

#include "data/provider/ILoadSerializeProvider.h"
#include "data/provider/ProviderTypes.h"

namespace lm {

// Loads bytes; the callback gets the bytes, or none. It runs on the main
// thread exactly once, when given.
class ILoadBytesSerializeProvider : public virtual ILoadSerializeProvider {
public:
    virtual void LoadBytesAsync(const std::string& path, OnBytesLoaded onLoaded) = 0;
};

}  // namespace lm
