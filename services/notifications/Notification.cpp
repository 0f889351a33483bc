/*
 * Turns a notification's local times and repetition settings into the second counts and the link
 * that the bridge sends, and into a readable text. Delays are measured against the clock at the
 * moment of the call, so two calls on one record can differ. The link takes its scheme from
 * NotificationsManager, so the same record gives another link once that class's Initialize has
 * stored another scheme.
 */
#include "services/notifications/Notification.h"

#include <fmt/format.h>

#include "services/notifications/NotificationsManager.h"

namespace lm {
namespace {
// Integer division drops the fraction: 1.9 s ahead gives 1, and half a second past gives 0, not
// -1.
std::int64_t WholeSecondsFromNow(const DateTime& at) {
    return (at - DateTime::Now()).Ticks / TimeSpan::TicksPerSecond;
}

std::string FireTime(const DateTime& d) {
    return fmt::format("{:04}:{:02}:{:02} {:02}:{:02}", d.Year(), d.Month(), d.Day(), d.Hour(), d.Minute());
}

std::int64_t UnitSeconds(Notification::EnumTimeType unit) {
    switch (unit) {
        case Notification::EnumTimeType::Seconds: return 1;
        case Notification::EnumTimeType::Minutes: return 60;
        case Notification::EnumTimeType::Hours: return 3600;
        case Notification::EnumTimeType::Days: return 86400;
        case Notification::EnumTimeType::Weeks: return 604800;
        case Notification::EnumTimeType::Months: return 0;
    }
    // Reached only for a value outside the enumeration, which then counts as no repetition.
    return 0;
}
}  // namespace

std::int64_t Notification::GetDelay() const { return WholeSecondsFromNow(TargetTime); }

std::int64_t Notification::GetRepeatTimeSpan() const {
    if (!RepeatIntervalType) return 0;
    // The product is 64-bit: 4000 weeks make 2419200000 seconds, more than a 32-bit integer holds.
    return static_cast<std::int64_t>(RepeatInterval) * UnitSeconds(*RepeatIntervalType);
}

std::int64_t Notification::GetEndRepeat() const {
    return EndRepeatTime ? WholeSecondsFromNow(*EndRepeatTime) : -1;
}

std::string Notification::Uri() const {
    std::string uri = NotificationsManager::Scheme() + "://" + Host;
    if (Data) {
        uri += '?';
        for (std::size_t i = 0; i < Data->size(); ++i) {
            if (i > 0) uri += '&';
            uri += (*Data)[i].first + "=" + (*Data)[i].second;
        }
    }
    return uri;
}

std::string Notification::ToString() const {
    std::string text = fmt::format("[Notification] Fire time : {}; Title : {}; Message : {}\n", FireTime(TargetTime),
                                   Title, Message);
    if (RepeatIntervalType)
        text += fmt::format("Repetition : {} {}; End repeat: {}\n", RepeatInterval,
                            engine::EnumName(*RepeatIntervalType),
                            EndRepeatTime ? FireTime(*EndRepeatTime) : std::string("none"));
    return text + "Uri : " + Uri();
}

Notification Notification::Clone() const {
    Notification copy;
    copy.Id = Id;
    if (Data) copy.Data = DataMap(*Data);
    copy.Title = Title;
    copy.Message = Message;
    copy.RepeatIntervalType = RepeatIntervalType;
    copy.RepeatInterval = RepeatInterval;
    copy.Host = Host;
    copy.TargetTime = TargetTime;
    return copy;
}

}  // namespace lm
