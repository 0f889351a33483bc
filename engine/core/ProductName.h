#pragma once
// The application's product name, as the store and the window show it.

#include <string_view>

namespace engine {

inline constexpr std::string_view kProductName = "Lettermaze";

}  // namespace engine
