/*
 * Plays a consent SDK: it reports the consent status, shows a form built from canvas widgets and
 * stores the answer as a TC string in PlayerPrefs. Update has to succeed before the status is
 * known or a form can be loaded. Showing a form creates a FormView, whose buttons, or the
 * ConsentSdk calls that stand for them, end in Answer. Completions are delivered through
 * NextFrame, not inside the call that caused them. One State holds the update flag, the queues of
 * scripted errors and a weak reference to the form.
 */
#include "engine/sdk/ConsentSdk.h"

#include <fmt/format.h>

#include <chrono>
#include <deque>
#include <utility>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Weak.h"
#include "engine/io/Resources.h"
#include "engine/json/Json.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/NextFrame.h"
#include "engine/sdk/StandInLog.h"
#include "engine/sdk/tcf/TcStringDecoder.h"
#include "engine/sdk/tcf/TcStringEncoder.h"

namespace engine::sdk::ump {
namespace {

constexpr int kSortingOrder = 31000;
constexpr Color kInk{0.13f, 0.13f, 0.17f, 1.0f};
constexpr Color kBlue{0.10f, 0.45f, 0.91f, 1.0f};

struct FormPurpose {
    int id = 0;
    std::string name;
};

// The asset's values, with the defaults of a form without an asset.
struct Config {
    bool inConsentRegion = true;
    std::string deviceTcString;
    tcf::TcModel base;
    std::vector<FormPurpose> purposes;
    tcf::IdSet legitimateInterests;
    tcf::IdSet vendors;
};

// A missing key or a value that is not an array gives an empty set, and entries that are not
// integers are skipped.
tcf::IdSet IdsOf(const Json& j, const char* key) {
    tcf::IdSet out;
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return out;
    for (const auto& v : *it)
        if (v.is_number_integer()) out.Add(v.get<int>());
    return out;
}

// Reads the asset anew on each call, so a changed override takes effect with the next call. A form
// already open keeps the copy it was given.
Config ReadConfig() {
    Config c;
    Json j = Json::object();
    // Looks for the asset or an override before loading, because having neither is a normal case:
    // j then stays an empty object and each value below takes its default.
    if (Resources::Exists(kConfigAsset) || Resources::Overrides().contains(kConfigAsset))
        if (auto loaded = Resources::LoadJson(kConfigAsset); loaded && loaded->is_object()) j = std::move(*loaded);
    c.inConsentRegion = JsonGet<bool>(j, "inConsentRegion", true);
    c.deviceTcString = JsonGet<std::string>(j, "deviceTcString", "");
    c.base.cmpId = JsonGet<int>(j, "cmpId", 300);
    c.base.cmpVersion = JsonGet<int>(j, "cmpVersion", 2);
    c.base.consentScreen = JsonGet<int>(j, "consentScreen", 1);
    c.base.consentLanguage = JsonGet<std::string>(j, "consentLanguage", "EN");
    c.base.publisherCountryCode = JsonGet<std::string>(j, "publisherCountryCode", "AA");
    c.base.vendorListVersion = JsonGet<int>(j, "vendorListVersion", 0);
    c.base.policyVersion = JsonGet<int>(j, "tcfPolicyVersion", 4);
    c.base.isServiceSpecific = true;
    if (auto it = j.find("purposes"); it != j.end() && it->is_array())
        for (const auto& p : *it) {
            const int id = JsonGet<int>(p, "id", 0);
            // The core TC string has 24 purpose bits, so ids outside 1 to 24 are dropped. An entry
            // without an id reads as 0 and is dropped too; id 3 without a name becomes "Purpose
            // 3".
            if (id >= 1 && id <= 24)
                c.purposes.push_back({id, JsonGet<std::string>(p, "name", fmt::format("Purpose {}", id))});
        }
    c.legitimateInterests = IdsOf(j, "legitimateInterestPurposes");
    c.vendors = IdsOf(j, "vendors");
    return c;
}

OrderedJson ErrorJson(const FormError& e) { return {{"code", e.errorCode}, {"message", e.message}}; }

// Takes one entry per call. An empty entry uses up its turn as a success, so the script {nullopt,
// e} lets the first call pass and fails the second; once the script is empty, calls pass.
std::optional<FormError> NextScripted(std::deque<std::optional<FormError>>& script) {
    if (script.empty()) return std::nullopt;
    auto e = std::move(script.front());
    script.pop_front();
    return e;
}

class FormView;

// updateCount counts successful updates only. The form is held weakly because its canvas object
// owns it, and the reference turns null once that object is gone.
struct State {
    bool updated = false;
    int updateCount = 0;
    std::deque<std::optional<FormError>> updateErrors, loadErrors, showErrors;
    Weak<FormView> form;
};

State& S() {
    static State s;
    return s;
}

std::string StoredTcString() { return PlayerPrefs::GetString(kTcStringKey, ""); }

// Puts the completion off to the next frame, so a caller can finish its own step before its
// callback runs. An empty completion is allowed.
void Complete(const Completion& done, std::optional<FormError> error) {
    NextFrame::Run([done, error = std::move(error)] {
        if (done) done(error);
    });
}

// The window of one shown form: switches and three buttons.
class FormView : public Component {
public:
    Completion onDismissed;
    std::string kind;
    Config config;
    std::vector<std::pair<int, Toggle*>> switches;

    // Ends the form: builds the TC model from the configuration and the two purpose sets, stores
    // it, destroys the window and reports. The first answer wins; later ones are ignored. If
    // encoding fails, the previously stored string stays as it was and the completion gets error
    // 4, but the window closes all the same.
    void Answer(const char* choice, const tcf::IdSet& consents, const tcf::IdSet& legitimateInterests) {
        if (_answered) return;
        _answered = true;
        tcf::TcModel m = config.base;
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::UtcNow().time_since_epoch());
        // TC strings keep time in tenths of a second, so the milliseconds are cut to a multiple of
        // 100: 1234567 becomes 1234500.
        m.lastUpdatedMs = now.count() / 100 * 100;
        m.createdMs = m.lastUpdatedMs;
        // A changed answer keeps the creation time of the earlier one. Without a stored string
        // that decodes, creation and last update are the same.
        if (auto old = tcf::TcStringDecoder::Decode(StoredTcString()); old) m.createdMs = old.model->createdMs;
        m.purposeConsents = consents;
        m.purposeLegitimateInterests = legitimateInterests;
        // Vendors are not chosen one by one: a single allowed purpose gives consent to all
        // configured vendors, and legitimate interest works the same way on its own set. With
        // purposes 1 and 2, legitimate interest for 2 and no switch on, saving fills only
        // vendorLegitimateInterests.
        if (!consents.Empty()) m.vendorConsents = config.vendors;
        if (!legitimateInterests.Empty()) m.vendorLegitimateInterests = config.vendors;
        std::string error;
        const auto encoded = tcf::TcStringEncoder::Encode(m, &error);
        if (encoded) {
            PlayerPrefs::SetString(kTcStringKey, *encoded);
            PlayerPrefs::Save();
            StandInLog::Append(kLogFile,
                               {{"op", "answer"}, {"form", kind}, {"choice", choice}, {"tc_string", *encoded}});
        } else {
            Log::Error("[ConsentSdk] the answer cannot be encoded: {}", error);
            StandInLog::Append(kLogFile,
                               {{"op", "answer_failed"}, {"form", kind}, {"choice", choice}, {"reason", error}});
        }
        // Moved out before the destroy, since the member goes away with this component.
        Completion done = std::move(onDismissed);
        Object::Destroy(&GetObject());
        if (encoded) {
            Complete(done, std::nullopt);
        } else {
            Complete(done, FormError{4, "internal error: " + error});
        }
    }

    void AcceptAll() {
        tcf::IdSet all;
        for (const auto& p : config.purposes) all.Add(p.id);
        Answer("accept_all", all, LegitimateInterests());
    }
    void RejectAll() { Answer("reject_all", {}, {}); }
    void Save(const tcf::IdSet& chosen) { Answer("save", chosen, LegitimateInterests()); }
    void SaveSwitches() {
        tcf::IdSet chosen;
        for (const auto& [id, toggle] : switches)
            if (toggle->isOn()) chosen.Add(id);
        Save(chosen);
    }

    bool Answered() const { return _answered; }

private:
    // Only purposes listed on the form count: with purposes 1, 2 and 7 and legitimate interests 2
    // and 9, the result is 2. Accepting and saving both use this set, whatever the switches say;
    // rejecting passes an empty one.
    tcf::IdSet LegitimateInterests() const {
        tcf::IdSet out;
        for (const auto& p : config.purposes)
            if (config.legitimateInterests.Has(p.id)) out.Add(p.id);
        return out;
    }
    bool _answered = false;
};

RectTransform* Box(const std::string& name, RectTransform* parent, Vec2 position, Vec2 size) {
    RectTransform* rt = UIFactory::CreateObject(name, parent);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

Text* Label(const std::string& name, RectTransform* parent, Vec2 position, Vec2 size, const std::string& text,
            float fontSize, TextAnchor align = TextAnchor::MiddleCenter) {
    auto* t = Box(name, parent, position, size)->GetObject().AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetColor(kInk);
    t->SetAlignment(align);
    t->SetWrapping(true);
    // The text lies over its button or row, so it must not take the tap meant for the widget
    // below.
    t->SetRaycastTarget(false);
    return t;
}

Button* FormButton(const std::string& name, RectTransform* parent, Vec2 position, const std::string& text,
                   bool filled) {
    RectTransform* rt = Box(name, parent, position, {820, 120});
    rt->GetObject().AddComponent<Image>()->SetColor(filled ? kBlue : Color{0.90f, 0.93f, 0.98f, 1.0f});
    auto* button = rt->GetObject().AddComponent<Button>();
    Label("Label", rt, {0, 0}, {800, 110}, text, 46)->SetColor(filled ? Color::White() : kBlue);
    return button;
}

// Builds one row: the toggle sits on the row object, the box is its target graphic and the check
// is the graphic that shows its state. The initial value is set without notifying, as it is not a
// user's choice.
Toggle* Switch(const std::string& name, RectTransform* parent, float y, const std::string& text, bool on) {
    RectTransform* rt = Box(name, parent, {0, y}, {860, 96});
    rt->GetObject().AddComponent<Image>()->SetColor(Color::Clear());  // the whole row takes the tap
    auto* box = Box("Box", rt, {-380, 0}, {72, 72})->GetObject().AddComponent<Image>();
    box->SetColor({0.82f, 0.85f, 0.90f, 1.0f});
    auto* check = Box("Check", box->rectTransform(), {0, 0}, {48, 48})->GetObject().AddComponent<Image>();
    check->SetColor(kBlue);
    check->SetRaycastTarget(false);
    auto* toggle = rt->GetObject().AddComponent<Toggle>();
    toggle->SetTargetGraphic(box);
    toggle->SetIsOnWithoutNotify(on);
    toggle->SetGraphic(check);
    Label("Label", rt, {50, 0}, {740, 96}, text, 34, TextAnchor::MiddleLeft);
    return toggle;
}

// Builds the window and registers it in State. Any check that a form may open now belongs to Show,
// which calls this.
void OpenForm(const std::string& kind, Completion onDismissed) {
    Config config = ReadConfig();
    tcf::IdSet stored;
    // A stored string that does not decode leaves the set empty, so the switches start off.
    if (auto old = tcf::TcStringDecoder::Decode(StoredTcString()); old) stored = old.model->purposeConsents;

    Canvas* canvas = UIFactory::CreateRootCanvas("ConsentForm", kSortingOrder);
    Object& root = canvas->GetObject();
    root.DontDestroyOnLoad();
    RectTransform* rootRect = canvas->rectTransform();
    UIFactory::CreateStretched("Shade", rootRect)->GetObject().AddComponent<Image>()->SetColor({0, 0, 0, 0.55f});
    RectTransform* panel = Box("Panel", rootRect, {0, 0}, {960, 1760});
    panel->GetObject().AddComponent<Image>()->SetColor(Color::White());
    const bool privacy = kind == "privacy_options";
    Label("Title", panel, {0, 790}, {880, 110}, privacy ? "Privacy options" : "Your consent", 64);
    Label("Description", panel, {0, 680}, {880, 110},
          "We and our partners use data for the purposes below. Choose what you allow.", 32);
    RectTransform* list = Box("Purposes", panel, {0, 100}, {880, 1040});

    auto* view = root.AddComponent<FormView>();
    view->onDismissed = std::move(onDismissed);
    view->kind = kind;
    const float top = 470.0f;
    for (std::size_t i = 0; i < config.purposes.size(); ++i) {
        const auto& p = config.purposes[i];
        // Rows are as high as their spacing, 96, and so touch: the first is at 470, the second at
        // 374, the third at 278.
        const float y = top - static_cast<float>(i) * 96.0f;
        // Only the privacy form starts from the stored consents; the first consent form shows each
        // switch off, even if an answer exists.
        view->switches.emplace_back(p.id, Switch(fmt::format("Purpose_{}", p.id), list, y,
                                                 fmt::format("{}. {}", p.id, p.name), privacy && stored.Has(p.id)));
    }
    // Moved only after the loop, which still reads the purposes from the local config.
    view->config = std::move(config);
    // The handlers hold a plain pointer to the view. That works because the buttons sit below the
    // canvas object that carries the view and are destroyed with it.
    FormButton("AcceptAll", panel, {0, -500}, "Accept all", true)->onClick().Add([view] { view->AcceptAll(); });
    FormButton("RejectAll", panel, {0, -640}, "Reject all", false)->onClick().Add([view] { view->RejectAll(); });
    FormButton("Save", panel, {0, -780}, "Save my choices", false)->onClick().Add([view] { view->SaveSwitches(); });
    S().form = view;
    StandInLog::Append(kLogFile, {{"op", "show"}, {"form", kind}});
}

void Show(const std::string& kind, Completion onDismissed) {
    // The scripted error goes first, so it is used up even when a form is already on screen.
    if (auto error = NextScripted(S().showErrors)) {
        StandInLog::Append(kLogFile, {{"op", "show_failed"}, {"form", kind}, {"error", ErrorJson(*error)}});
        Complete(onDismissed, std::move(error));
        return;
    }
    // An answered form no longer blocks a new one, even if its object is still reachable through
    // the weak reference.
    if (S().form && !S().form->Answered()) {
        FormError e{1, "a form is already on screen"};
        StandInLog::Append(kLogFile, {{"op", "show_failed"}, {"form", kind}, {"error", ErrorJson(e)}});
        Complete(onDismissed, std::move(e));
        return;
    }
    OpenForm(kind, std::move(onDismissed));
}

}  // namespace

void ConsentInformation::Update(const ConsentRequestParameters& request, Completion onUpdated) {
    StandInLog::Append(kLogFile, {{"op", "update"}, {"tag_for_under_age_of_consent", request.tagForUnderAgeOfConsent}});
    // Taken at the call rather than in the callback, so scripted errors match the order of the
    // Update calls.
    std::optional<FormError> error = NextScripted(S().updateErrors);
    NextFrame::Run([onUpdated = std::move(onUpdated), error = std::move(error)] {
        if (error) {
            StandInLog::Append(kLogFile, {{"op", "update_failed"}, {"error", ErrorJson(*error)}});
        } else {
            const Config config = ReadConfig();
            // The configured string acts as an answer already on the device. It is stored only
            // when there is none, so it does not overwrite a user's choice.
            if (!config.deviceTcString.empty() && StoredTcString().empty()) {
                PlayerPrefs::SetString(kTcStringKey, config.deviceTcString);
                PlayerPrefs::Save();
            }
            // Must come before the log line below, whose GetConsentStatus would otherwise report
            // Unknown on the first update. A failed update leaves the flag alone, so an earlier
            // success still counts.
            S().updated = true;
            ++S().updateCount;
            StandInLog::Append(kLogFile,
                               {{"op", "updated"}, {"status", EnumName(ConsentInformation::GetConsentStatus())}});
        }
        if (onUpdated) onUpdated(error);
    });
}

// Checked in order: no successful update yet, then the region, then the stored string. Any
// non-empty string counts as Obtained; it is not decoded here.
ConsentStatus ConsentInformation::GetConsentStatus() {
    if (!S().updated) return ConsentStatus::Unknown;
    if (!ConsentSdk::InConsentRegion()) return ConsentStatus::NotRequired;
    return StoredTcString().empty() ? ConsentStatus::Required : ConsentStatus::Obtained;
}

bool ConsentInformation::IsConsentFormAvailable() { return S().updated && ConsentSdk::InConsentRegion(); }

void ConsentForm::Load(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded) {
    StandInLog::Append(kLogFile, {{"op", "load"}});
    std::optional<FormError> error = NextScripted(S().loadErrors);
    // Availability is judged at the call, so an update that completes before the callback does not
    // rescue this load. A scripted error takes precedence over error 3.
    if (!error && !ConsentInformation::IsConsentFormAvailable()) error = FormError{3, "no consent form is available"};
    NextFrame::Run([onLoaded = std::move(onLoaded), error = std::move(error)] {
        if (error) StandInLog::Append(kLogFile, {{"op", "load_failed"}, {"error", ErrorJson(*error)}});
        if (!onLoaded) return;
        if (error) {
            onLoaded(nullptr, error);
        } else {
            onLoaded(std::make_shared<ConsentForm>(), std::nullopt);
        }
    });
}

// The qualifier is needed: inside the class, plain Show would name this member and not the
// function of the namespace.
void ConsentForm::Show(Completion onDismissed) { ump::Show("consent", std::move(onDismissed)); }

void ConsentForm::ShowPrivacyOptionsForm(Completion onDismissed) {
    // This refusal comes before the shared Show and so leaves the scripted show errors untouched.
    if (!S().updated) {
        FormError e{2, "the consent information was not updated"};
        StandInLog::Append(kLogFile, {{"op", "show_failed"}, {"form", "privacy_options"}, {"error", ErrorJson(e)}});
        Complete(onDismissed, std::move(e));
        return;
    }
    ump::Show("privacy_options", std::move(onDismissed));
}

// Replaces whatever is left of the earlier script instead of adding to it, as do the two calls
// below.
void ConsentSdk::ScriptUpdateErrors(std::vector<std::optional<FormError>> errors) {
    S().updateErrors.assign(errors.begin(), errors.end());
}
void ConsentSdk::ScriptLoadErrors(std::vector<std::optional<FormError>> errors) {
    S().loadErrors.assign(errors.begin(), errors.end());
}
void ConsentSdk::ScriptShowErrors(std::vector<std::optional<FormError>> errors) {
    S().showErrors.assign(errors.begin(), errors.end());
}

namespace {
// A form that was answered but not yet removed counts as closed, so the calls below cannot answer
// it a second time.
FormView* OpenView() {
    FormView* f = S().form.Get();
    return f && !f->Answered() ? f : nullptr;
}
}  // namespace

bool ConsentSdk::IsFormShown() { return OpenView() != nullptr; }

// True means that an open form took the answer, not that the answer could be encoded; the
// completion tells that.
bool ConsentSdk::AcceptAll() {
    FormView* f = OpenView();
    if (f) f->AcceptAll();
    return f != nullptr;
}

bool ConsentSdk::RejectAll() {
    FormView* f = OpenView();
    if (f) f->RejectAll();
    return f != nullptr;
}

bool ConsentSdk::Save(const std::vector<int>& purposeIds) {
    FormView* f = OpenView();
    // The ids go straight to the answer; the switches on the form are neither read nor changed.
    if (f) f->Save(tcf::IdSet::FromIds(purposeIds));
    return f != nullptr;
}

int ConsentSdk::UpdateCount() { return S().updateCount; }

// Reads the configuration directly, so it answers before any update too.
bool ConsentSdk::InConsentRegion() { return ReadConfig().inConsentRegion; }

void ConsentSdk::Restart() {
    State& s = S();
    // The window has to be destroyed before the state is replaced, which drops the only reference
    // to it here. It closes without an answer, so its completion is not called. The TC string in
    // PlayerPrefs stays, as it would across a real restart.
    if (FormView* f = s.form.Get()) Object::Destroy(&f->GetObject());
    s = State{};
}

}  // namespace engine::sdk::ump
