/*
 * Lays out a test bench for the audio manager and a skeleton puppy, with controls that call
 * straight into them. Build starts the audio, creates the status lines, the puppy with its
 * animator and container, and then the buttons and switches. Scripts are played by index, so the
 * list of names returned by AddScripts has to stay in step with the list given to the container.
 * AudioSkeletonStatus does not listen for events: it reads the state of the audio, the puppy and
 * the app on each Update and rewrites the texts. Handlers that need the container hold it weakly.
 */
#include "app/scenes/AudioSkeletonScene.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/io/Resources.h"
#include "engine/media/ShapeSkeleton.h"
#include "engine/media/SkeletonGraphic.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/templates/TemplateRegistry.h"
#include "ui/animation/SpineAnimator.h"
#include "ui/animation/SpineAnimatorContainer.h"
#include "ui/audio/AudioKeys.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/AudioManagerHelper.h"
#include "ui/audio/AudioPlayer.h"

namespace app {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;
using Audio = lm::AudioManager<lm::AudioKeys::SoundClip>;

// Text that does not parse as a colour gives white instead of an error.
Color Hex(const char* text) { return engine::render::ParseColor(text).value_or(Color::White()); }
// Computed during static initialisation, since Hex is a run-time call; ParseColor must therefore
// work before the engine has been set up.
const Color kInk = Hex("#3A2E4D");

RectTransform* Place(const std::string& name, RectTransform* parent, Vec2 pos, Vec2 size) {
    RectTransform* rt = engine::UIFactory::CreateObject(name, parent);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

engine::Text* AddText(const std::string& name, RectTransform* parent, Vec2 pos, Vec2 size, const std::string& text,
                      float fontSize, engine::TextAnchor alignment, Color color) {
    RectTransform* rt = Place(name, parent, pos, size);
    auto* t = rt->GetObject().AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFont("Medium SDF");
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetAlignment(alignment);
    t->SetRaycastTarget(false);
    return t;
}

// Returns the object, not the Button, so that a caller can either fetch the Button to add a
// handler or put another component beside it, as the sound buttons do.
engine::Object* AddButton(const std::string& name, RectTransform* parent, Vec2 pos, const std::string& label,
                          const char* sprite = "Buttons/Green") {
    RectTransform* rt = Place(name, parent, pos, {250, 92});
    rt->GetObject().AddComponent<engine::Image>()->SetSprite(sprite);
    rt->GetObject().AddComponent<engine::Button>();
    AddText("Label", rt, {0, 2}, {236, 84}, label, 28, engine::TextAnchor::MiddleCenter, Color::White());
    return &rt->GetObject();
}

// A switch: the check shows while it is on.
engine::Toggle* AddToggle(const std::string& name, RectTransform* parent, Vec2 pos, const std::string& label) {
    RectTransform* rt = Place(name, parent, pos, {250, 92});
    rt->GetObject().AddComponent<engine::Image>()->SetSprite("Buttons/Blue");
    auto* toggle = rt->GetObject().AddComponent<engine::Toggle>();
    // With centred pivots the check covers x from -114 to -62 and the label below starts at -62,
    // so the two meet without overlapping. Widening either one means moving the other.
    RectTransform* check = Place("Check", rt, {-88, 0}, {52, 52});
    auto* img = check->GetObject().AddComponent<engine::Image>();
    img->SetSprite("Icons/Check");
    img->SetRaycastTarget(false);
    toggle->SetGraphic(img);
    AddText("Label", rt, {28, 2}, {180, 84}, label, 30, engine::TextAnchor::MiddleCenter, Color::White());
    return toggle;
}

// A label that wraps between words: "happy_ball" and "SelectWordRight" as "happy ball" and "Select Word Right".
std::string Words(const std::string& name) {
    // A space goes in before each capital A to Z, except at the start or after another space, so
    // "a_B" gives "a B" with a single space. Runs of capitals are split too: "ABTest" becomes "A B
    // Test". Digits and other characters pass through unchanged.
    std::string out;
    for (char ch : name) {
        if (ch == '_') {
            out += ' ';
            continue;
        }
        if (ch >= 'A' && ch <= 'Z' && !out.empty() && out.back() != ' ') out += ' ';
        out += ch;
    }
    return out;
}

// Grid of four columns, 260 apart, with rows 110 apart going down from top. Index 13 with top 55
// is column 1, row 3: x = -390 + 260 = -130, y = 55 - 330 = -275. Buttons of 250 by 92 leave gaps
// of 10 and 18.
Vec2 Cell(int index, float top) {
    return {-390.0f + 260.0f * static_cast<float>(index % 4), top - 110.0f * static_cast<float>(index / 4)};
}

// Keeps Canvas/Status up to date.
class AudioSkeletonStatus : public engine::Component {
public:
    AudioSkeletonStatus(lm::SpineAnimator* puppy, RectTransform* status) : _puppy(puppy), _status(status) {}

    // Polling keeps the lines right whoever changed the state, be it a button here, a script or
    // the audio manager itself.
    void Update() override {
        Set("Switches", fmt::format("Music: {}, sounds: {}", Audio::MusicEnabled() ? "on" : "off",
                                    Audio::SoundsEnabled() ? "on" : "off"));
        lm::AudioManagerHelper* helper = lm::AudioManagerHelper::Instance();
        engine::audio::AudioSource* music = helper ? helper->BackgroundMusicSource() : nullptr;
        // Without a music source the Music and Track lines are left as they were.
        if (music) {
            const char* state = music->IsPlaying() ? "playing" : music->IsPaused() ? "paused" : "stopped";
            Set("Music", fmt::format("Music: {}, volume {:.2f}", state, music->Volume()));
            Set("Track",
                fmt::format("Track: {} {}", Audio::CurrentTrackId(), music->Clip() ? music->Clip()->Name() : "-"));
        }
        // Each source keeps its place in the list, with "-" for one that has no clip, so the
        // position tells which source it is. Without a helper the loop ends at once and the line
        // is just "Pool:".
        std::string pool = "Pool:";
        for (std::size_t i = 0; helper && i < helper->PoolSize(); ++i) {
            engine::audio::AudioSource* s = helper->PoolSource(i);
            pool += (i ? ", " : " ") + std::string(s && s->Clip() ? s->Clip()->Name() : "-");
        }
        Set("Pool", pool);
        std::string tracks;
        // Tracks without a current entry are skipped, but the number shown is the real track
        // index: entries on 0 and 2 might read "0 sleep, 2 happy". An empty animation is a real
        // entry without a pose of its own, so it gets a marker. If the animator is gone, the line
        // falls back to "none".
        if (lm::SpineAnimator* puppy = _puppy.Get()) {
            for (int t = 0; t < puppy->TrackCount(); ++t)
                if (auto entry = puppy->GetCurrent(t))
                    tracks += fmt::format("{}{} {}", tracks.empty() ? "" : ", ", t,
                                          entry->IsEmptyAnimation() ? "<empty>" : entry->AnimationName());
            Set("TimeScale", fmt::format("Time scale: {:g}", puppy->TimeScale()));
        }
        Set("Puppy", "Puppy: " + (tracks.empty() ? std::string("none") : tracks));
        Set("App", engine::App::IsPaused() ? "App: paused" : "App: running");
    }

private:
    // Does nothing when the status panel is gone or has no line of that name; the names have to
    // match the lines array in Build.
    void Set(const char* name, const std::string& text) {
        if (!_status) return;
        if (engine::Object* o = _status->GetObject().Find(name))
            if (auto* t = o->GetComponent<engine::Text>()) t->SetText(text);
    }
    engine::Weak<lm::SpineAnimator> _puppy;
    engine::Weak<RectTransform> _status;
};

// Both checks let the scene be built again without a second template or a second helper. The
// template has to be registered before it can be instantiated by name.
void StartAudio() {
    if (!engine::templates::TemplateRegistry::IsRegistered(lm::AudioManagerHelper::kTemplateName))
        lm::AudioManagerHelper::RegisterTemplate();
    if (!lm::AudioManagerHelper::Instance())
        engine::templates::TemplateRegistry::Instantiate(lm::AudioManagerHelper::kTemplateName);
    Audio::Initialize([] { return true; }, [] { return true; });
    Audio::PlayMusic();
    Audio::StartPlayBackgroundMusic();
}

// The ten pet scripts of the shipped asset, then "sleep" and "happy_late".
std::vector<std::string> AddScripts(lm::SpineAnimatorContainer& container, lm::SpineAnimator* puppy) {
    const std::string asset = "Skeletons/PuppyScripts";
    std::vector<std::string> names;
    std::vector<lm::SpineAnimatorTracksInfo> scripts;
    if (auto j = engine::Resources::LoadJson(asset)) {
        // An asset that is not an object or has no "_scripts" gives a null list instead of an
        // exception.
        const engine::Json list = j->is_object() && j->contains("_scripts") ? (*j)["_scripts"] : engine::Json();
        scripts = lm::SpineAnimatorTracksInfo::ListFromJson(list, puppy, asset);
        // Only entries with "tracks" give a name, and one without a name of its own is called
        // "script".
        if (list.is_array())
            for (const auto& s : list)
                if (s.is_object() && s.contains("tracks"))
                    names.push_back(engine::JsonGet<std::string>(s, "name", "script"));
    }
    // Forces one name per parsed script: surplus names are cut and absent ones become empty
    // strings. Without it the two entries added below could sit at different indices in the two
    // lists, and buttons would play the wrong script.
    names.resize(scripts.size());
    // Makes a script with a single animation on track 0. The offset is the last value of the
    // entry; "sleep" passes zero and "happy_late" passes 1.5 seconds.
    auto one = [puppy](const char* animation, float offset) {
        lm::SpineAnimatorTracksInfo script;
        script.SpineAnimator = puppy;
        script.ListTracks.push_back({0, {{animation, true, 0.0f, offset}}});
        return script;
    };
    scripts.push_back(one("sleep", 0.0f));
    names.push_back("sleep");
    scripts.push_back(one("happy", AudioSkeletonScene::kOffsetSeconds));
    names.push_back("happy_late");
    // The scripts are moved away here, so anything to be added has to be pushed before this call.
    container.SetSpineAnimatorTracksInfos(std::move(scripts));
    return names;
}

// Audio comes first because the switches further down take their starting state from it.
void Build(engine::Scene&) {
    StartAudio();
    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas");
    RectTransform* root = canvas->rectTransform();
    engine::UIFactory::CreateStretched("Background", root)
        ->GetObject()
        .AddComponent<engine::Image>()
        ->SetColor(Hex("#F6EFE3"));

    RectTransform* status = Place("Status", root, {0, 830}, {1000, 250});
    // These are the object names that AudioSkeletonStatus looks up. The seven rows run from y =
    // 105 to 105 - 35 * 6 = -105; a new line needs a larger loop count as well as a name.
    const char* lines[] = {"Switches", "Music", "Track", "Pool", "Puppy", "TimeScale", "App"};
    for (int i = 0; i < 7; ++i)
        AddText(lines[i], status, {0, 105.0f - 35.0f * static_cast<float>(i)}, {1000, 36}, "", 28,
                engine::TextAnchor::MiddleLeft, kInk);

    RectTransform* stage = Place("Stage", root, {0, 415}, {1000, 560});
    stage->GetObject().AddComponent<engine::Image>()->SetSprite("Panels/Card");
    stage->GetObject().GetComponent<engine::Image>()->SetColor(Hex("#CFE8D5"));
    RectTransform* puppyRect = Place("Puppy", stage, {0, -262}, {620, 560});
    // With the pivot at the bottom centre the puppy stands on its anchor point, and the 0.9 scale
    // shrinks it towards its feet instead of lifting it off the ground.
    puppyRect->SetPivot({0.5f, 0.0f});
    puppyRect->SetLocalScale({0.9f, 0.9f});
    std::shared_ptr<engine::media::ShapeSkeleton> skeleton = engine::media::ShapeSkeleton::Load("Skeletons/Puppy");
    auto* graphic = puppyRect->GetObject().AddComponent<engine::media::SkeletonGraphic>(skeleton);
    graphic->SetRaycastTarget(false);
    auto* puppy = puppyRect->GetObject().AddComponent<lm::SpineAnimator>(graphic);
    puppy->SetHasAnimationsSkins({"default"});
    auto* container = puppyRect->GetObject().AddComponent<lm::SpineAnimatorContainer>();
    // The animator must exist by now, because each script keeps a pointer to it.
    const std::vector<std::string> names = AddScripts(*container, puppy);

    RectTransform* scripts = Place("Scripts", root, {0, 0}, {1040, 440});
    // The loop index serves as the object name, the grid cell and the PlayTrack argument, so the
    // order of names decides what each button plays.
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        engine::Object* b =
            AddButton("Script_" + std::to_string(i), scripts, Cell(i, 55), Words(names[static_cast<std::size_t>(i)]));
        engine::Weak<lm::SpineAnimatorContainer> c(container);
        b->GetComponent<engine::Button>()->onClick().Add([c, i] {
            if (auto* p = c.Get()) p->PlayTrack(i);
        });
    }
    engine::Weak<lm::SpineAnimatorContainer> c(container);
    // Twelve scripts fill cells 0 to 11, and cells 13 and 14 are the middle two of the last row.
    // There is room for one more script in cell 12; with a fourteenth, its button would land on
    // Reset.
    AddButton("Reset", scripts, Cell(13, 55), "Reset", "Buttons/Orange")
        ->GetComponent<engine::Button>()
        ->onClick()
        .Add([c] {
            if (auto* p = c.Get()) p->DefaultResetContainerAnimation();
        });
    AddButton("Stop", scripts, Cell(14, 55), "Stop", "Buttons/Orange")
        ->GetComponent<engine::Button>()
        ->onClick()
        .Add([c] {
            if (auto* p = c.Get()) p->DefaultStopContainerAnimation();
        });

    RectTransform* sounds = Place("Sounds", root, {0, -425}, {1040, 220});
    int index = 0;
    // One button per enum value, so a new clip shows up here without further changes. The enum
    // name is the object name, and its spaced form is the label.
    for (auto clip : engine::EnumValues<lm::AudioKeys::SoundClip>()) {
        engine::Object* b = AddButton(engine::EnumNameString(clip), sounds, Cell(index++, 0),
                                      Words(engine::EnumNameString(clip)), "Buttons/Blue");
        // No click handler is added here; the clip is handed to an AudioPlayer on the same object.
        b->AddComponent<lm::AudioPlayer>(clip);
    }

    RectTransform* controls = Place("Controls", root, {0, -690}, {1040, 110});
    engine::Toggle* music = AddToggle("MusicToggle", controls, Cell(0, 0), "Music");
    // Set without notifying, so that showing the current state does not count as a change made by
    // the user.
    music->SetIsOnWithoutNotify(Audio::MusicEnabled());
    music->onValueChanged().Add([](bool on) { Audio::SetMusicEnabled(on); });
    engine::Toggle* soundsToggle = AddToggle("SoundsToggle", controls, Cell(1, 0), "Sounds");
    soundsToggle->SetIsOnWithoutNotify(Audio::SoundsEnabled());
    soundsToggle->onValueChanged().Add([](bool on) { Audio::SetSoundsEnabled(on); });
    AddButton("Pause", controls, Cell(2, 0), "Pause", "Buttons/Orange")
        ->GetComponent<engine::Button>()
        ->onClick()
        .Add([] { engine::App::SetPaused(true); });
    AddButton("Resume", controls, Cell(3, 0), "Resume", "Buttons/Orange")
        ->GetComponent<engine::Button>()
        ->onClick()
        .Add([] { engine::App::SetPaused(false); });

    canvas->GetObject().AddComponent<AudioSkeletonStatus>(puppy, status);
    // The last two names are always "sleep" and "happy_late", so size - 2 is "sleep": index 10
    // with ten scripts from the asset, and 0 if the asset gave none.
    container->PlayTrack(static_cast<int>(names.size()) - 2);  // asleep at the start
}

}  // namespace

void AudioSkeletonScene::Register() { engine::SceneManager::Register(kName, Build); }

}  // namespace app
