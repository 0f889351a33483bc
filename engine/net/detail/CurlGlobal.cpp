/*
 * Sets curl up through a function-local static, which C++ initialises once even when threads race.
 */
#include "engine/net/detail/CurlGlobal.h"

#include <curl/curl.h>

namespace engine::net::detail {
namespace {
struct Global {
    Global() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~Global() { curl_global_cleanup(); }
};
}  // namespace

void CurlGlobal::Ensure() { static Global g; }

}  // namespace engine::net::detail
