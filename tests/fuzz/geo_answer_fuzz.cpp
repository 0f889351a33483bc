// The geo-IP web service's answer, read for the country code the game keeps
// for the run (GeoTool::ReadCountryCode).
//   - a code is read only from an object at "location" -> "country" ->
//     "code", and it is two upper-case letters.

#include <cctype>

#include "engine/json/Json.h"
#include "services/device/GeoTool.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lmfuzz::Setup();
    const std::string_view text = lmfuzz::AsText(data, size);
    const auto code = lm::GeoTool::ReadCountryCode(text);
    if (!code) return 0;
    FUZZ_CHECK(code->size() == 2 && std::isupper(static_cast<unsigned char>((*code)[0])) &&
                   std::isupper(static_cast<unsigned char>((*code)[1])),
               "a country code that is not two upper-case letters: " + *code);
    const auto json = engine::ParseJson(text);
    FUZZ_CHECK(json && json->is_object(), "a code read from an answer that is not an object");
    const auto* location = json->contains("location") ? &json->at("location") : nullptr;
    const auto* country = location && location->is_object() && location->contains("country")
                              ? &location->at("country")
                              : nullptr;
    FUZZ_CHECK(country && country->is_object() && country->contains("code") && country->at("code") == *code,
               "a code that is not the answer's location.country.code");
    return 0;
}
