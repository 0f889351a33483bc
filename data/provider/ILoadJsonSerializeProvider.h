#pragma once

#include "data/provider/ILoadSerializeProvider.h"
#include "data/provider/ProviderTypes.h"

namespace lm {

// Loads JSON text and parses it into a T (its from_json) on the main thread;
// the callback gets the value, or T's default when there is no text or it
// does not parse.
class ILoadJsonSerializeProvider : public virtual ILoadSerializeProvider {
public:
    template <typename T>
    void LoadJsonAsync(const std::string& path, std::function<void(T)> onLoaded) {
        LoadJsonTextAsync(path, [onLoaded = std::move(onLoaded)](std::optional<std::string> text) {
            if (onLoaded) onLoaded(detail::ParseJsonOrDefault<T>(text));
        });
    }

protected:
    // The JSON text of the path (none or empty when there is none), on the main thread.
    virtual void LoadJsonTextAsync(const std::string& path, OnStringLoaded onText) = 0;
};

}  // namespace lm
