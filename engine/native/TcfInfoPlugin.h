#pragma once
// The TCF information plugin (io.kolbrin.tcfinfo.TCFManager): GetTCF() gives
// the IAB TC string the consent form stored on the device, under
// "IABTCF_TCString" in the prefs store, or the empty text when there is none.

#include <string>

namespace engine::native {

class TcfInfoPlugin {
public:
    TcfInfoPlugin() = delete;
    static std::string GetTCF();
};

}  // namespace engine::native
