#pragma once
// Marker base of the provider capabilities that save.

namespace lm {

class ISaveSerializeProvider {
public:
    virtual ~ISaveSerializeProvider() = default;
};

}  // namespace lm
