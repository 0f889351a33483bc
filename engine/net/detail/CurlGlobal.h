#pragma once
// curl's process-wide set-up, done once before the first use and undone at
// process exit after every other user of curl has gone.

namespace engine::net::detail {

class CurlGlobal {
public:
    static void Ensure();
};

}  // namespace engine::net::detail
