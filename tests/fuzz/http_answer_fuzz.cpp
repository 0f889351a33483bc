// What an HTTP answer carries into the game besides its status: header lines
// as they arrive, the "Last-Modified" date the data layer compares with its
// saved one, and the body text decoded in the charset "Content-Type" names.
// The input is the header lines, one a line, then an empty line and the body;
// every line is also read as an HTTP date by itself.
//   - a date that is read lies in the years 1 to 9999, and one with a zone
//     is written in the fixed form and read back as the same instant;
//   - the server time is a date of the calendar;
//   - header names and values come without blanks around them, nor a line
//     end after them;
//   - a body comes out as UTF-8 or, in a charset the reader does not
//     convert, unchanged; without a charset it is never changed.

#include <cctype>
#include <chrono>

#include "data/provider/HttpDateTime.h"
#include "data/provider/TextEncoding.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpDate.h"
#include "runtime/DateTime.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

namespace net = engine::net;

void CheckDate(std::string_view text) {
    const auto date = net::ParseHttpDate(text);
    if (!date) return;
    using namespace std::chrono;
    const auto days = floor<std::chrono::days>(date->time);
    const year_month_day ymd{days};
    FUZZ_CHECK(ymd.ok() && static_cast<int>(ymd.year()) >= 1 && static_cast<int>(ymd.year()) <= 9999,
               "a date outside the years 1 to 9999: " + std::string(text));
    if (!date->hasZone) return;
    const std::string fixed = net::FormatHttpDate(date->time);
    const auto back = net::ParseHttpDate(fixed);
    FUZZ_CHECK(back && back->hasZone && back->time == floor<seconds>(date->time),
               "a date does not read back from its fixed form: " + std::string(text) + " -> " + fixed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lmfuzz::Setup();
    const std::string_view text = lmfuzz::AsText(data, size);
    const std::size_t blank = text.find("\n\n");
    const std::string_view head = text.substr(0, blank);
    const std::string_view body = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 2);

    net::HttpResponse response;
    for (const auto line : lmfuzz::Split(head, '\n')) {
        CheckDate(line);
        net::ReadHeaderLine(std::string(line) + "\r\n", response.headers);
    }
    for (const auto& [name, value] : response.headers) {
        FUZZ_CHECK(!name.empty(), "a header without a name");
        for (const std::string* part : {&name, &value}) {
            if (part->empty()) continue;
            FUZZ_CHECK(part->front() != ' ' && part->front() != '\t', "a header part that starts with a blank");
            FUZZ_CHECK(part->back() != ' ' && part->back() != '\t' && part->back() != '\r' && part->back() != '\n',
                       "a header part that ends with a blank or a line end");
        }
    }

    if (const auto modified = response.Header("Last-Modified")) CheckDate(*modified);
    if (const auto date = response.LastModified()) {
        const lm::DateTime time = lm::detail::ToUtcDateTime(*date);
        FUZZ_CHECK(time.Ticks() >= 0 && time.Ticks() <= lm::DateTime::MaxTicks, "a server time outside the calendar");
        (void)time.ToString();
    }

    const std::string contentType = response.Header("Content-Type").value_or("");
    const std::string decoded = lm::detail::DecodeBodyText(std::string(body), contentType);
    FUZZ_CHECK(decoded == body || lmfuzz::IsUtf8(decoded), "a converted body is not UTF-8");
    std::string lower = contentType;
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("charset=") == std::string::npos) FUZZ_CHECK(decoded == body, "a body without a charset is changed");
    return 0;
}
