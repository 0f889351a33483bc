/*
 * Keeps one process-wide analytics pointer and hands out the object behind it, or a do-nothing
 * fallback while it is null, so callers of Current need no null check.
 */
#include "game/GameAnalytics.h"

namespace Client {
namespace {

class NoAnalytics final : public IGameAnalytics {
public:
    void SetUserProperty(const std::string&, const std::string&) override {}
    void SendABTest(const std::string&, const std::string&) override {}
    void RegisterLevelCounters(Counter, Counter) override {}
};

// Built on first use, so Install works even during another file's static initialisation.
std::shared_ptr<IGameAnalytics>& Installed() {
    static std::shared_ptr<IGameAnalytics> analytics;
    return analytics;
}

}  // namespace

void GameAnalytics::Install(std::shared_ptr<IGameAnalytics> analytics) { Installed() = std::move(analytics); }

IGameAnalytics& GameAnalytics::Current() {
    static NoAnalytics none;
    auto& installed = Installed();
    return installed ? *installed : none;
}

}  // namespace Client
