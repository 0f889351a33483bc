#pragma once
// Counts the player's sessions across runs and gives each an id. A session
// starts when the session object is first used in a run, and again when the
// app returns from more than 60 s in the background, unless a full-screen ad
// hid it. A component on the persistent object "SessionManager".
//
// The operations marked "creates" make the session object (and so start a
// session) when there is no live one.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "runtime/DateTime.h"
#include "runtime/prefs/PrefsDateTime.h"

namespace lm {

class SessionManager : public engine::Component {
public:
    static inline const std::string SESSION_ID_KEY = "session_id_key";

    // Start of the current and of the previous session; reading them does not create.
    static inline PrefsDateTime ThisSessionStartTime{"start_session_date", DateTime::MinValue()};
    static inline PrefsDateTime PrevStartDateTime{"prev_session_date", DateTime::MinValue()};
    // Whether this run's session start was the first of its calendar day.
    static inline bool IsThisFirstSessionToday = false;
    // Raised after each session start; subscribing does not create.
    static inline engine::Event<> OnNewSession;

    // Creates. The number of sessions started so far ("session_id_key").
    static std::int32_t SessionNumber();
    static void SetSessionNumber(std::int32_t value);
    // Creates. SessionNumber() == 1.
    static bool IsThisFirstSession();
    // Creates. The current session's id: a GUID whose first four hex digits
    // are the session number modulo 65536.
    static const std::string& SessionID();
    static void SetSessionID(std::string id);
    // Creates. Set by each session start.
    static bool SessionStarted();
    static void SetSessionStarted(bool value);
    // The live object's last background moment (the maximum date without one).
    static DateTime HideTime();

    // Creates the session object when there is none.
    static void Initialize();

    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    static bool IsLive();
    static void StartSession();
    static std::string GenerateSessionID(std::int32_t sessionNumber);

    static inline SessionManager* _instance = nullptr;
    static inline std::string _sessionId;
    static inline bool _sessionStarted = false;
    static inline std::optional<std::int32_t> _cachedSessionNumber;

    DateTime _hideTime = DateTime::MaxValue();
};

}  // namespace lm
