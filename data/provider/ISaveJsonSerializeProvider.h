#pragma once

#include "data/provider/ISaveSerializeProvider.h"
#include "data/provider/ProviderTypes.h"

namespace lm {

// Saves a value as compact JSON text (its to_json), written on the calling
// thread; a value that cannot be written reports false and saves nothing.
class ISaveJsonSerializeProvider : public virtual ISaveSerializeProvider {
public:
    template <typename T>
    void SaveJsonAsync(const std::string& path, const T& obj, OnSaved onSaved) {
        SaveJsonTextAsync(path, detail::WriteJson(obj), std::move(onSaved));
    }

protected:
    // text is none when the value could not be written.
    virtual void SaveJsonTextAsync(const std::string& path, std::optional<std::string> text, OnSaved onSaved) = 0;
};

}  // namespace lm
