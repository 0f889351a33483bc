#pragma once
// When the idle hint line shows: the remote text show_answer_hint_time_new,
// comma-separated pairs "count-seconds" ("1-10,2-20": the first idle hint
// after 10 s without a touch, the second after 20 s). A pair that is not two
// decimal integers is skipped; a count given twice keeps its first pair.
// Blanks around the numbers are allowed.

#include <map>
#include <optional>
#include <string_view>

namespace Quillon {

class IdleHintSchedule {
public:
    IdleHintSchedule() = delete;

    // count -> seconds.
    static std::map<int, int> Parse(std::string_view text);
    // The seconds for one count, when the text has a pair for it.
    static std::optional<int> SecondsFor(std::string_view text, int count);
};

}  // namespace Quillon
