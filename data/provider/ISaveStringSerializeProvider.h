#pragma once

#include "data/provider/ISaveSerializeProvider.h"
#include "data/provider/ProviderTypes.h"

namespace lm {

// Saves text; the callback gets the success flag on the main thread, once.
class ISaveStringSerializeProvider : public virtual ISaveSerializeProvider {
public:
    virtual void SaveStringAsync(const std::string& path, std::string subject, OnSaved onSaved) = 0;
};

}  // namespace lm
