/*
 * Turns the device's build number into text once and serves that copy.
 */
#include "services/DevVersion.h"

#include "engine/native/DeviceInfo.h"

namespace lm {

const std::string& DevVersion::Version() {
    if (_version.empty()) _version = std::to_string(engine::native::DeviceInfo().BuildNumber());
    return _version;
}

}  // namespace lm
