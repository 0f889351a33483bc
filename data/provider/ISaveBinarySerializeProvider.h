#pragma once

#include "data/provider/ISaveSerializeProvider.h"
#include "data/provider/ProviderTypes.h"
#include "engine/serial/Binary.h"

namespace lm {

// Saves one record of type T in the binary format (engine/serial/Binary.h);
// the record is taken now (moved in when the caller gives it up) and written
// off the main thread. The callback gets the success flag on the main thread, once.
class ISaveBinarySerializeProvider : public virtual ISaveSerializeProvider {
public:
    template <typename T>
    void SaveBinaryAsync(const std::string& path, T obj, OnSaved onSaved) {
        SaveBinaryErased(
            path, [obj = std::move(obj)]() { return engine::Serialize(obj); }, std::move(onSaved));
    }

protected:
    // encode runs off the main thread; a throw counts as a failed save.
    using BinaryEncoder = std::function<std::string()>;
    virtual void SaveBinaryErased(const std::string& path, BinaryEncoder encode, OnSaved onSaved) = 0;
};

}  // namespace lm
