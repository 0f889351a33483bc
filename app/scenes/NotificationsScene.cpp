/*
 * Shows the last received link and the current reminder plan as two lines of text. Build creates
 * the texts, starts loading the localisation tables and passes the texts to NotificationsView,
 * which starts the bridge, subscribes to the link and plan signals and only then triggers the work
 * that can raise them. The handlers turn the reported data into text with the static functions
 * LinkText and PlanText.
 */
#include "app/scenes/NotificationsScene.h"

#include <fmt/format.h>

#include <memory>
#include <optional>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "runtime/CoroutineManager.h"
#include "services/notifications/NotificationsManager.h"
#include "ui/localization/LocalizationManager.h"

namespace app {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;

const Color kInk{0.23f, 0.18f, 0.30f, 1.0f};

engine::Text* AddText(const std::string& name, RectTransform* parent, Vec2 pos, Vec2 size, float fontSize,
                      std::string text) {
    RectTransform* rt = engine::UIFactory::CreateObject(name, parent);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    auto* t = rt->GetObject().AddComponent<engine::Text>();
    t->SetFontSize(fontSize);
    t->SetColor(kInk);
    t->SetAlignment(engine::TextAnchor::MiddleCenter);
    t->SetRaycastTarget(false);
    t->SetText(std::move(text));
    return t;
}

// Owns the planner and the subscriptions of the scene; shows what they report.
class NotificationsView : public engine::Component {
public:
    // Stores both texts before connecting, since the handlers write to them.
    void Begin(engine::Text* lastLink, engine::Text* plan) {
        _lastLink = lastLink;
        _plan = plan;
        lm::NotificationsManager::Instance().Initialize(NotificationsScene::kScheme);
        lm::DeepLinksManager& links = lm::DeepLinksManager::Instance();
        _connections += links.OnReceiveDynamicLinkHandle.Connect(
            [this](const std::string& type, const lm::DeepLinksManager::Query& query) {
                const std::string text = NotificationsScene::LinkText(type, query);
                engine::Log::Info("[NotificationsScene] last link: {}", text);
                _lastLink->SetText(text);
            });
        // The signal carries no data, so the handler reads the finished plan from the manager's
        // static Plan().
        _connections += lm::LocalNotificationManager::OnPlanBuilt.Connect(
            [this] { _plan->SetText(NotificationsScene::PlanText(lm::LocalNotificationManager::Plan())); });
        // Must follow the link subscription: a link reported during this call would otherwise find
        // no listener and the text would stay at "No link yet".
        links.CheckStartApplication();
        _planner = std::make_unique<lm::LocalNotificationManager>();
        _planner->Initialize();
    }

private:
    engine::Text* _lastLink = nullptr;
    engine::Text* _plan = nullptr;
    // Declared before _connections, so by reverse destruction order the planner outlives that set.
    std::unique_ptr<lm::LocalNotificationManager> _planner;
    engine::ConnectionSet _connections;
};

void Build(engine::Scene&) {
    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas");
    RectTransform* root = canvas->rectTransform();
    engine::UIFactory::CreateStretched("Background", root)
        ->GetObject()
        .AddComponent<engine::Image>()
        ->SetColor(Color{0.96f, 0.94f, 0.89f, 1.0f});
    AddText("Title", root, {0, 700}, {1000, 160}, 96, "Notifications");
    engine::Text* lastLink = AddText("LastLink", root, {0, 200}, {1000, 300}, 40, "No link yet");
    // With equal anchors and pivots the two boxes lie 400 units apart and are 300 high, which
    // leaves a gap of 100 between them.
    engine::Text* plan = AddText("Plan", root, {0, -200}, {1000, 300}, 40, "No plan yet");
    // The planner's texts come from the localisation tables, loaded as at boot.
    lm::CoroutineManager::StartCoroutineStatic(
        lm::LocalizationManager::Initialize(lm::SystemLanguage::Unknown, true, std::nullopt));
    canvas->GetObject().AddComponent<NotificationsView>()->Begin(lastLink, plan);
}

}  // namespace

void NotificationsScene::Register() { engine::SceneManager::Register(kName, Build); }

// Joins the pairs in the query's own order. Type "notification" with a=1 and b=2 gives
// "notification: a=1, b=2"; an empty query leaves "notification:".
std::string NotificationsScene::LinkText(const std::string& type, const lm::DeepLinksManager::Query& query) {
    std::string text = type + ":";
    bool first = true;
    for (const auto& [key, value] : query) {
        text += fmt::format("{} {}={}", first ? "" : ",", key, value);
        first = false;
    }
    return text;
}

// The empty plan returns early, because front() needs at least one entry. If the first entry has
// no data or no "key" in it, the line simply ends after the comma.
std::string NotificationsScene::PlanText(const std::vector<lm::LocalNotificationManager::NotificationInfo>& plan) {
    if (plan.empty()) return "Nothing planned";
    const auto& first = plan.front();
    std::string key;
    if (first.Notification.Data)
        for (const auto& [k, v] : *first.Notification.Data)
            if (k == "key") key = v;
    const lm::DateTime& t = first.Time;
    // Zero padding keeps the width fixed: month 3 and hour 8 print as "03" and "08". Seconds are
    // left out.
    return fmt::format("{} planned; first {} at {:04}-{:02}-{:02} {:02}:{:02}, {}", plan.size(), first.Id, t.Year(),
                       t.Month(), t.Day(), t.Hour(), t.Minute(), key);
}

}  // namespace app
