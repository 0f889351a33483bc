/*
 * Counts sessions in the player prefs and opens a new one when the object is made or when the app
 * resumes after a long enough pause. The session accessors call Initialize first, so even a plain
 * read can start a session. StartSession itself works through these accessors.
 */
#include "runtime/SessionManager.h"

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "monetisation/ads/AdsManager.h"

namespace lm {
namespace {
constexpr double kNewSessionAfterSeconds = 60.0;
}

bool SessionManager::IsLive() { return _instance && !_instance->IsDestroyed(); }

void SessionManager::Initialize() {
    if (IsLive()) return;
    auto* obj = engine::Object::Create("SessionManager");
    // The instance must be set before StartSession, whose accessors call Initialize again and
    // would otherwise recurse without end.
    _instance = obj->AddComponent<SessionManager>();
    obj->DontDestroyOnLoad();
    StartSession();
    _instance->_hideTime = DateTime::Now();
}

void SessionManager::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

std::int32_t SessionManager::SessionNumber() {
    Initialize();
    // The prefs are read once; SetSessionNumber keeps the cached copy and the stored value equal.
    if (!_cachedSessionNumber) _cachedSessionNumber = engine::PlayerPrefs::GetInt(SESSION_ID_KEY, 0);
    return *_cachedSessionNumber;
}

void SessionManager::SetSessionNumber(std::int32_t value) {
    Initialize();
    _cachedSessionNumber = value;
    engine::PlayerPrefs::SetInt(SESSION_ID_KEY, value);
}

bool SessionManager::IsThisFirstSession() { return SessionNumber() == 1; }

const std::string& SessionManager::SessionID() {
    Initialize();
    return _sessionId;
}

void SessionManager::SetSessionID(std::string id) {
    Initialize();
    _sessionId = std::move(id);
}

bool SessionManager::SessionStarted() {
    Initialize();
    return _sessionStarted;
}

void SessionManager::SetSessionStarted(bool value) {
    Initialize();
    _sessionStarted = value;
}

DateTime SessionManager::HideTime() { return IsLive() ? _instance->_hideTime : DateTime::MaxValue(); }

void SessionManager::StartSession() {
    // A counter at the top of the range stays there rather than wrapping.
    const std::int32_t previous = SessionNumber();
    SetSessionNumber(previous == INT32_MAX ? previous : previous + 1);
    SetSessionID(GenerateSessionID(SessionNumber()));
    SetSessionStarted(true);
    // The old start time must be copied and compared before it is overwritten below. The
    // comparison uses dates, not elapsed hours: a last start at 23:50 and a new one at 00:10
    // differ by one day, giving true.
    PrevStartDateTime.Set(ThisSessionStartTime.Value());
    IsThisFirstSessionToday = (DateTime::Today() - ThisSessionStartTime.Value().Date()).TotalDays() >= 1.0;
    ThisSessionStartTime.Set(DateTime::Now());
    OnNewSession.Invoke();
}

std::string SessionManager::GenerateSessionID(std::int32_t sessionNumber) {
    // The first field of a GUID prints most significant byte first, so its
    // bytes 3 and 2 are the text's first four digits.
    std::string guid = engine::Random::Guid();
    // For session 300, byte2 is 44 (2c) and byte3 is 1 (01), so the id begins with 012c.
    const auto byte2 = static_cast<std::uint8_t>(sessionNumber % 256);
    const auto byte3 = static_cast<std::uint8_t>((sessionNumber / 256) % 256);
    const std::string digits = fmt::format("{:02x}{:02x}", byte3, byte2);
    guid.replace(0, 4, digits);
    return guid;
}

void SessionManager::OnApplicationPause(bool paused) {
    if (paused) {
        _hideTime = DateTime::Now();
        return;
    }
    if (AdsManager::IsInited() && AdsManager::IsHideApplicationByAds()) return;
    // Exactly 60 s away keeps the session; 61 s starts the next.
    if ((DateTime::Now() - _hideTime).TotalSeconds() > kNewSessionAfterSeconds) StartSession();
    // A second resume without a pause between them is measured from here, so it does not open
    // another session.
    _hideTime = DateTime::Now();
}

}  // namespace lm
