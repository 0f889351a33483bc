#pragma once
// What to request from the server provider.

#include <cstdint>
#include <string>

#include "data/provider/ServerPathType.h"

namespace lm {

class ServerRequestParams {
public:
    ServerRequestParams(std::string url, ServerPathType urlType) : _url(std::move(url)), _urlType(urlType) {}

    const std::string& Url() const { return _url; }
    ServerPathType UrlType() const { return _urlType; }

    // Time limit of the GET in seconds; 0 means none.
    std::int32_t Timeout = 10;
    // Time limit of the HEAD check in seconds; below 1 means 3.
    std::int32_t HeadTimeout = 5;
    // Above 0: the GET is given up when no download progress was seen this
    // many seconds of real time after sending. 0 or below: no such limit.
    float WaitStartDownload = -1.0f;

    ServerRequestParams& SetTimeout(std::int32_t timeout) {
        Timeout = timeout;
        return *this;
    }
    ServerRequestParams& SetHeadTimeout(std::int32_t timeout) {
        HeadTimeout = timeout;
        return *this;
    }
    ServerRequestParams& SetWaitStartDownload(float waitStartDownload) {
        WaitStartDownload = waitStartDownload;
        return *this;
    }

private:
    std::string _url;
    ServerPathType _urlType;
};

}  // namespace lm
