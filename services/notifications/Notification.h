#pragma once
// One local notification: what it shows, when, how it repeats, and the link
// it opens the app with (scheme "://" host "?" query). Times are local.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/NamedEnum.h"
#include "runtime/DateTime.h"

namespace lm {

class Notification {
public:
    enum class EnumTimeType { Seconds = 0, Minutes = 1, Hours = 2, Days = 3, Weeks = 4, Months = 5 };
    enum class EnumInterruptionLevel { Passive = 0, Active = 1, TimeSensitive = 2, Critical = 3 };
    // The link's query pairs, in the order they were added.
    using DataMap = std::vector<std::pair<std::string, std::string>>;

    std::int32_t Id = 0;
    std::optional<DataMap> Data;
    std::string Host = "notification";
    std::string Title = "Insert title";
    std::string Message = "Insert message";
    std::optional<EnumTimeType> RepeatIntervalType;
    std::int32_t RepeatInterval = 0;
    std::optional<DateTime> EndRepeatTime;
    // Kept in the record; the plugin is not told.
    EnumInterruptionLevel InterruptionLevel = EnumInterruptionLevel::Passive;
    DateTime TargetTime;

    // Whole seconds from now (local) to TargetTime, toward zero; negative once past.
    std::int64_t GetDelay() const;
    // Seconds between repetitions: RepeatInterval units; 0 without a unit or for Months.
    std::int64_t GetRepeatTimeSpan() const;
    // Whole seconds from now to EndRepeatTime, as GetDelay; -1 without one.
    std::int64_t GetEndRepeat() const;
    // Scheme "://" Host, then "?" and the Data pairs "k=v" joined by "&" when
    // there is Data. Nothing is percent-encoded.
    std::string Uri() const;
    std::string ToString() const;
    // A copy of the id, data, texts, repetition unit and interval, host and
    // target time; the end of repetition and the interruption level start anew.
    Notification Clone() const;
};

}  // namespace lm

LM_ENUM_NAMES(lm::Notification::EnumTimeType, Seconds, Minutes, Hours, Days, Weeks, Months)
LM_ENUM_NAMES(lm::Notification::EnumInterruptionLevel, Passive, Active, TimeSensitive, Critical)
