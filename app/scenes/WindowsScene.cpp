/*
 * Offers a bench for opening, stacking and closing windows by hand. Build creates the game scope,
 * takes the window manager from it and sets up two canvases: a low one with a tap counter and two
 * text lines, and a high one with the control buttons. WindowsSceneDriver connects them: the
 * control buttons call its methods through Run, while its Update lists the open windows in the
 * status line. Register has to run first, as it supplies the templates of the two test windows.
 */
#include "app/scenes/WindowsScene.h"

#include <string>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/templates/TemplateRegistry.h"
#include "runtime/CoroutineManager.h"
#include "runtime/GameLifetimeScope.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/popups/LevelLoaderWindow.h"
#include "ui/popups/LoadingWindow.h"
#include "ui/popups/OopsWindow.h"
#include "ui/popups/RateUsWindow.h"
#include "ui/templates/UiTemplate.h"
#include "ui/tools/WhiteScreen.h"
#include "ui/windows/WindowConfigurationError.h"
#include "ui/windows/WindowTemplates.h"
#include "ui/windows/WindowsManager.h"

namespace app {
namespace {

using lm::UiTemplate;

// The panel's buttons and the status line.
class WindowsSceneDriver : public engine::Component {
public:
    // Build fills these four pointers right after adding the component; Update and the button
    // actions rely on them. The driver does not own what they point to.
    lm::WindowsManager* windows = nullptr;
    engine::Text* status = nullptr;
    engine::Text* counter = nullptr;
    engine::Text* event = nullptr;

    // Takes a member function pointer, so that each click passes through Run and its error
    // handling. A button name that is not found is skipped without a message.
    void Bind(engine::Object& panel, const char* button, void (WindowsSceneDriver::*action)()) {
        if (engine::Object* o = panel.Find(button))
            if (auto* b = o->GetComponent<engine::Button>()) b->onClick().Add([this, action] { Run(action); });
    }
    // The count rises only when a click gets through to the button on the canvas of order 0, so it
    // tells whether something above took the tap.
    void Count() {
        ++_taps;
        counter->SetText("Taps: " + std::to_string(_taps));
    }

    void OpenPopup() { windows->OpenWindow<TestPopupWindow>(); }
    void OpenScreen() {
        // The animation is chosen in the callback given to OpenWindow, whereas the other windows
        // are set up on the pointer it returns.
        windows->OpenWindow<TestScreenWindow>([](TestScreenWindow* screen) {
            screen->PreInitializeAnimation(lm::AnimationWindowType::pos, lm::Side::Right, lm::Side::Left);
        });
    }
    void OpenOops() {
        lm::OopsWindow* oops = windows->OpenWindow<lm::OopsWindow>();
        // The first callback reports the retry, the second the close; both write to the event
        // line, which keeps the last message.
        oops->Initialize([this] { event->SetText("Oops: try again"); }, [this] { event->SetText("Oops: closed"); });
    }
    void OpenLoading() { windows->OpenWindow<lm::LoadingWindow>()->Initialize({}); }
    void OpenLevelLoader() { windows->OpenWindow<lm::LevelLoaderWindow>()->Initialize({}); }
    void OpenRateUs() {
        windows->OpenWindow<lm::RateUsWindow>()->Initialize([this] { event->SetText("Rate us: closed"); });
    }
    void CloseTop() {
        // With no window open there is no top one, and the button does nothing.
        if (lm::BaseWindow* top = windows->TopWindow()) top->Close();
    }
    // Picks the window by type, so it can address the pop-up even when another window lies on top,
    // unlike CloseTop.
    void ClosePopup() { windows->Close<TestPopupWindow>(); }
    void CloseAll() { windows->CloseAll(true); }
    void ShowOverlay() {
        // The overlay is reached through its instance, which Build creates if there is none yet.
        if (auto* overlay = lm::WhiteScreen::Instance()) overlay->Show();
    }
    void HideOverlay() {
        if (auto* overlay = lm::WhiteScreen::Instance()) overlay->Hide();
    }

    // Walks the list from its end, so the last window is named first. Windows A with order 10 and
    // B with order 20, in that list order, and a shadow at 15 give "B 20, A 10; shadow 15". The
    // shadow canvas is asked for only when at least one window is open.
    void Update() override {
        std::string line;
        // One local copy, so that rbegin and rend belong to the same list.
        const auto open = windows->Windows();
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            if (!line.empty()) line += ", ";
            line += (*it)->GetObject().Name() + " " + std::to_string((*it)->SortingOrder());
        }
        line = line.empty() ? "no windows"
                            : line + "; shadow " + std::to_string(windows->ShadowCanvas()->sortingOrder());
        // Runs on every update, so the text is touched only when the line has changed.
        if (line != status->text()) status->SetText(line);
    }

private:
    // A window that is set up wrongly ends in a log entry and the scene stays usable. Other
    // exception types are not caught here and travel on to the caller.
    void Run(void (WindowsSceneDriver::*action)()) {
        try {
            (this->*action)();
        } catch (const lm::WindowConfigurationError& e) {
            engine::Log::Error("{}", e.what());
        }
    }
    int _taps = 0;
};

void BuildPanel(WindowsSceneDriver& driver) {
    // Sorted 100 above the white overlay, so the panel stays on top and "Overlay off" can still be
    // reached while the overlay is shown.
    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Panel", lm::WhiteScreen::kSortingOrder + 100);
    engine::Object& panel = canvas->GetObject();
    UiTemplate t(panel, "Scenes/WindowsScene");
    t.Button("OpenPopup", "SmallButton", "Pop-up")
        .Button("OpenScreen", "SmallButton", "Screen")
        .Button("OpenOops", "SmallButton", "Oops")
        .Button("OpenLoading", "SmallButton", "Loading")
        .Button("OpenLevelLoader", "SmallButton", "Loader")
        .Button("OpenRateUs", "SmallButton", "Rate us")
        .Button("CloseTop", "SmallButton", "Close top")
        .Button("ClosePopup", "SmallButton", "Close pop-up")
        .Button("CloseAll", "SmallButton", "Close all")
        .Button("ShowOverlay", "SmallButton", "Overlay on")
        .Button("HideOverlay", "SmallButton", "Overlay off");
    using D = WindowsSceneDriver;
    // Each name must match one given to the UiTemplate above, because Bind passes over unknown
    // names.
    driver.Bind(panel, "OpenPopup", &D::OpenPopup);
    driver.Bind(panel, "OpenScreen", &D::OpenScreen);
    driver.Bind(panel, "OpenOops", &D::OpenOops);
    driver.Bind(panel, "OpenLoading", &D::OpenLoading);
    driver.Bind(panel, "OpenLevelLoader", &D::OpenLevelLoader);
    driver.Bind(panel, "OpenRateUs", &D::OpenRateUs);
    driver.Bind(panel, "CloseTop", &D::CloseTop);
    driver.Bind(panel, "ClosePopup", &D::ClosePopup);
    driver.Bind(panel, "CloseAll", &D::CloseAll);
    driver.Bind(panel, "ShowOverlay", &D::ShowOverlay);
    driver.Bind(panel, "HideOverlay", &D::HideOverlay);
}

void Build(engine::Scene&) {
    auto* scope = engine::Object::Create("GameLifetimeScope")->AddComponent<lm::GameLifetimeScope>();
    // The container knows the manager by its interface, while the driver works with the concrete
    // class, hence the cast.
    auto* windows = dynamic_cast<lm::WindowsManager*>(&scope->Container()->Resolve<lm::IWindowsManager>());
    // An overlay that already exists is used again, so building the scene does not add a second
    // one.
    if (!lm::WhiteScreen::Instance())
        engine::templates::TemplateRegistry::Instantiate(std::string(lm::WhiteScreen::kTemplateName));

    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas", 0);
    engine::Object& below = canvas->GetObject();
    auto* driver = below.AddComponent<WindowsSceneDriver>();
    driver->windows = windows;
    UiTemplate t(below, "Scenes/WindowsScene");
    // The scene writes these texts itself.
    t.Image("Background", "Backdrop")
        .Panel("Counter", "BlueButton").With<engine::Button>()
            .Label("Label", "BlueButton", "")
        .End()
        .Label("Status", "Caption", "")
        .Label("Event", "Caption", "");
    engine::Object* counter = below.Find("Counter");
    // The label is a child of the counter's panel, so it is searched from there and not from the
    // canvas.
    driver->counter = counter->Find("Label")->GetComponent<engine::Text>();
    driver->counter->SetText("Taps: 0");
    counter->GetComponent<engine::Button>()->onClick().Add([driver] { driver->Count(); });
    driver->status = below.Find("Status")->GetComponent<engine::Text>();
    driver->event = below.Find("Event")->GetComponent<engine::Text>();
    // Comes after the driver has its manager and texts, since the buttons bound here act on them.
    BuildPanel(*driver);
    // As at boot: the device's language, English where it has no table.
    lm::CoroutineManager::StartCoroutineStatic(
        lm::LocalizationManager::Initialize(lm::SystemLanguage::Unknown, true, std::nullopt));
}

}  // namespace

// The window component is obtained before the widgets are described, because Bind is given its
// _closeButton field.
void TestPopupWindow::BuildTemplate(engine::Object& root) {
    UiTemplate t(root, "Scenes/TestPopupWindow");
    TestPopupWindow* w = t.Window<TestPopupWindow>();
    t.Panel("Panel", "PopupPanel")
        .Label("Title", "Title", "Test pop-up")
        .Label("Description", "Body", "Dimmed, slides in from the top and out at the bottom.")
        .Button("Close", "CloseButton").Bind(w->_closeButton)
        .End();
}

// Built in the same order as the pop-up, but on a cover panel and with a captioned close button.
void TestScreenWindow::BuildTemplate(engine::Object& root) {
    UiTemplate t(root, "Scenes/TestScreenWindow");
    TestScreenWindow* w = t.Window<TestScreenWindow>();
    t.Panel("Cover", "Cover")
        .Label("Title", "Title", "Test screen")
        .Button("Close", "GreenButton", "Close").Bind(w->_closeButton)
        .End();
}

// Registers templates for the two test windows only; the scene's remaining window types are not
// registered here.
void WindowsScene::Register() {
    lm::WindowTemplates::Register<TestPopupWindow>(&TestPopupWindow::BuildTemplate);
    lm::WindowTemplates::Register<TestScreenWindow>(&TestScreenWindow::BuildTemplate);
    engine::SceneManager::Register(kName, Build);
}

}  // namespace app
