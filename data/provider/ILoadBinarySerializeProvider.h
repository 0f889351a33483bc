#pragma once

#include <memory>

#include "data/provider/ILoadSerializeProvider.h"
#include "data/provider/ProviderTypes.h"
#include "engine/serial/Binary.h"

namespace lm {

// Loads one record of the binary format (engine/serial/Binary.h) of type T;
// the callback gets the record, or T's default when the data is missing,
// damaged or holds another type.
class ILoadBinarySerializeProvider : public virtual ILoadSerializeProvider {
public:
    template <typename T>
    void LoadBinaryAsync(const std::string& path, std::function<void(T)> onLoaded) {
        LoadBinaryErased(
            path,
            [](std::string_view bytes) -> std::shared_ptr<void> {
                auto value = engine::TryDeserialize<T>(bytes);
                if (!value) return nullptr;
                return std::make_shared<T>(std::move(*value));
            },
            [onLoaded = std::move(onLoaded)](std::shared_ptr<void> value) {
                if (!onLoaded) return;
                onLoaded(value ? std::move(*static_cast<T*>(value.get())) : T{});
            });
    }

protected:
    // decode runs off the main thread and answers null for data it refuses;
    // deliver runs on the main thread with what decode gave (null on failure).
    using BinaryDecoder = std::function<std::shared_ptr<void>(std::string_view)>;
    using BinaryDelivery = std::function<void(std::shared_ptr<void>)>;
    virtual void LoadBinaryErased(const std::string& path, BinaryDecoder decode, BinaryDelivery deliver) = 0;
};

}  // namespace lm
