# Every library comes from Debian's packages; nothing is downloaded at configure time.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
pkg_check_modules(LM_PKG REQUIRED IMPORTED_TARGET
  sdl2 SDL2_ttf SDL2_image SDL2_mixer fontconfig libcurl openssl sqlite3 libsystemd)

add_library(lm_deps INTERFACE)
target_link_libraries(lm_deps INTERFACE PkgConfig::LM_PKG nlohmann_json::nlohmann_json fmt::fmt Threads::Threads)
add_library(lm::deps ALIAS lm_deps)
