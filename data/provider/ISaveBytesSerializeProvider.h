#pragma once

#include "data/provider/ISaveSerializeProvider.h"
#include "data/provider/ProviderTypes.h"

namespace lm {

// Saves bytes; no bytes at all is a failure. The callback gets the success
// flag on the main thread, once.
class ISaveBytesSerializeProvider : public virtual ISaveSerializeProvider {
public:
    virtual void SaveBytesAsync(const std::string& path, Bytes bytes, OnSaved onSaved) = 0;
};

}  // namespace lm
