#pragma once
// Marker base of the provider capabilities that load.

namespace lm {

class ILoadSerializeProvider {
public:
    virtual ~ILoadSerializeProvider() = default;
};

}  // namespace lm
