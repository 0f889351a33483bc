// Scene objects and components: callback order over enable, disable and
// destroy, deferred and delayed destruction, weak handles, lookups, and
// isolation of failing callbacks.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"

using engine::Component;
using engine::Object;
using engine::Weak;
using lmtest::FrameDriver;
using Log = std::vector<std::string>;

namespace {
// Shared by the components of these tests: the engine calls them, so they report by appending
// here, and the order of the lines is the order of the calls.
Log g_log;

// Writes its tag and the callback's name for each callback. The line goes in before a hook runs,
// so lines caused by the hook stand after the callback that caused them.
struct Probe : Component {
    std::string tag;
    std::function<void(Probe&)> onAwake, onUpdate;
    explicit Probe(std::string t) : tag(std::move(t)) {}
    void Awake() override {
        g_log.push_back(tag + ".Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
    void Start() override { g_log.push_back(tag + ".Start"); }
    void Update() override {
        g_log.push_back(tag + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { g_log.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
};

// Moves the lines out and leaves the log empty, so an expectation sees just what was logged since
// the last Take. Calling it without using the result drops the lines of the setup.
Log Take() { return std::exchange(g_log, {}); }

class Lifecycle : public ::testing::Test {
protected:
    // A test may end with lines it never took, and the log outlives the fixture, so it is emptied
    // before the next test.
    void SetUp() override { g_log.clear(); }
    void TearDown() override { engine::SceneManager::Reset(); }
};
}  // namespace

TEST_F(Lifecycle, CallbackOrderOverEnableDisableAndDestroy) {
    auto* obj = Object::Create("A");
    // The raw pointers must not be followed once the object is destroyed. The weak handles can
    // still be asked then, so they are taken while it is alive.
    Weak<Object> weakObj(obj);
    auto* a = obj->AddComponent<Probe>("a");
    auto* b = obj->AddComponent<Probe>("b");
    Weak<Component> weakB(b);
    // Awake and OnEnable run inside AddComponent, so a has both before b exists. No frame has run
    // yet, so there is no Start.
    EXPECT_EQ(Take(), (Log{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));

    FrameDriver::Step();
    // The frame goes phase by phase over the components: both Starts, then both Updates, then both
    // LateUpdates.
    EXPECT_EQ(Take(), (Log{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));

    // OnDisable comes from the call itself, not from the next frame: the log is checked before a
    // step.
    b->SetEnabled(false);
    EXPECT_EQ(Take(), (Log{"b.OnDisable"}));
    FrameDriver::Step();
    EXPECT_EQ(Take(), (Log{"a.Update", "a.LateUpdate"}));
    b->SetEnabled(true);
    FrameDriver::Step();
    // Enabled again, b gets OnEnable but no second Start, which belongs to its first enabled
    // frame.
    EXPECT_EQ(Take(), (Log{"b.OnEnable", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));

    obj->SetActive(false);
    obj->SetActive(true);
    // The object's switch reaches both components, in the order they were added. Neither is
    // enabled again before both were disabled.
    EXPECT_EQ(Take(), (Log{"a.OnDisable", "b.OnDisable", "a.OnEnable", "b.OnEnable"}));

    // Marked: no more frame callbacks, alive until the end of the frame.
    Object::Destroy(obj);
    // The object is still alive here, so a may be read. It reports itself destroyed although only
    // its object was passed to Destroy.
    EXPECT_TRUE(weakObj.Alive());
    EXPECT_TRUE(a->IsDestroyed());
    FrameDriver::Step();
    // Each component gets OnDisable and OnDestroy together before the next one's turn. No Update
    // line appears, since the object was marked before the frame began.
    EXPECT_EQ(Take(), (Log{"a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy"}));
    EXPECT_FALSE(weakObj.Alive());
    EXPECT_FALSE(weakB.Alive());
    EXPECT_EQ(weakB.Get(), nullptr);
}

TEST_F(Lifecycle, InactiveObjectsAndDisabledComponentsWakeLater) {
    auto* parent = Object::Create("P");
    parent->SetActive(false);
    // The child is active itself; only its parent holds it back. Awake is therefore put off until
    // the parent is switched on, not lost.
    auto* child = Object::Create("C", parent);
    child->AddComponent<Probe>("c");
    FrameDriver::Step();
    EXPECT_EQ(Take(), Log{});  // nothing wakes under an inactive parent

    parent->SetActive(true);
    EXPECT_EQ(Take(), (Log{"c.Awake", "c.OnEnable"}));
    FrameDriver::Step();
    EXPECT_EQ(Take(), (Log{"c.Start", "c.Update", "c.LateUpdate"}));

    // A component added disabled wakes, but starts only once enabled.
    auto* d = child->AddComponent<Probe>("d");
    d->SetEnabled(false);
    // The object is active, so AddComponent has already run Awake and OnEnable by the time
    // SetEnabled can be called. Only Start is still owed.
    EXPECT_EQ(Take(), (Log{"d.Awake", "d.OnEnable", "d.OnDisable"}));
    FrameDriver::Step();
    EXPECT_EQ(Take(), (Log{"c.Update", "c.LateUpdate"}));
    d->SetEnabled(true);
    FrameDriver::Step();
    // Starts of the frame come before its updates.
    EXPECT_EQ(Take(), (Log{"d.OnEnable", "d.Start", "c.Update", "d.Update", "c.LateUpdate", "d.LateUpdate"}));

    // Never woken: destroyed without OnDestroy.
    auto* sleeper = Object::Create("S");
    sleeper->SetActive(false);
    sleeper->AddComponent<Probe>("s");
    Object::Destroy(sleeper);
    FrameDriver::Step();
    // Searching back from position 0 can match only at the start of the line, so a result of 0
    // means a line of s. The log itself is not empty: c and d still run in this frame.
    for (auto& line : Take()) EXPECT_NE(line.rfind("s.", 0), 0u) << line;
}

TEST_F(Lifecycle, ComponentMadeDuringUpdateStartsOnTheNextFrame) {
    auto* obj = Object::Create("A");
    auto* a = obj->AddComponent<Probe>("a");
    // The hook clears itself first, so just one component is made and the second frame shows plain
    // updates again.
    a->onUpdate = [](Probe& self) {
        self.onUpdate = nullptr;
        self.GetObject().AddComponent<Probe>("late");
    };
    FrameDriver::Step();
    // The new component wakes inside a's Update, so its lines come between a.Update and
    // a.LateUpdate. This frame's starts are over, and without a Start it gets no LateUpdate
    // either.
    EXPECT_EQ(Take(), (Log{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "late.Awake", "late.OnEnable",
                           "a.LateUpdate"}));
    FrameDriver::Step();
    EXPECT_EQ(Take(), (Log{"late.Start", "a.Update", "late.Update", "a.LateUpdate", "late.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyedDuringUpdateMissesTheRestOfTheFrame) {
    auto* first = Object::Create("First")->AddComponent<Probe>("first");
    auto* victim = Object::Create("Victim");
    victim->AddComponent<Probe>("victim");
    auto* keep = Object::Create("Keep");
    keep->AddComponent<Probe>("keep");
    // The second Probe on Keep tells the two kinds of destruction apart: Victim goes as a whole
    // object, while here one component goes and its neighbour must keep running.
    auto* lone = keep->AddComponent<Probe>("lone");
    FrameDriver::Step();
    Take();

    first->onUpdate = [victim, lone](Probe& self) {
        self.onUpdate = nullptr;
        Object::Destroy(victim);
        Object::Destroy(lone);  // only the component; its object stays
    };
    FrameDriver::Step();
    // Destroyed at the frame's end, in the order asked.
    EXPECT_EQ(Take(), (Log{"first.Update", "keep.Update", "first.LateUpdate", "keep.LateUpdate", "victim.OnDisable",
                           "victim.OnDestroy", "lone.OnDisable", "lone.OnDestroy"}));
    // Only lone is gone, so of Keep's two probes one is left.
    EXPECT_EQ(keep->GetComponents<Probe>().size(), 1u);
    EXPECT_EQ(engine::SceneManager::FindObject("Victim"), nullptr);
}

TEST_F(Lifecycle, DelayedDestroyFallsDueInRealTime) {
    auto* obj = Object::Create("Later");
    auto* solo = Object::Create("Solo")->AddComponent<Probe>("solo");
    Weak<Object> w(obj);
    Weak<Component> ws(solo);
    Object::Destroy(obj, 0.5f);
    Object::Destroy(solo, 0.25f);
    engine::Time::SetTimeScale(0.0f);  // real time: a stopped game clock does not hold it
    // At sixty frames a second, 14 frames are about 0.233 s, short of the 0.25 s delay, and the
    // two after them make 0.267 s. Stopping a frame short of and a frame past the limit keeps
    // rounding at exactly 15 frames out of the result.
    FrameDriver::Steps(14);
    EXPECT_TRUE(ws.Alive());
    FrameDriver::Steps(2);
    EXPECT_FALSE(ws.Alive());
    EXPECT_TRUE(w.Alive());
    EXPECT_FALSE(obj->IsDestroyed());  // not marked while it waits
    FrameDriver::Steps(13);  // 29 frames: just under half a second
    EXPECT_TRUE(w.Alive());
    // 31 frames are about 0.517 s, one frame past the half second.
    FrameDriver::Steps(2);
    EXPECT_FALSE(w.Alive());
    // The time scale is shared by the whole program, so it is set back for the tests that follow.
    // The checks above are EXPECTs, which do not leave the test, so this line is reached even when
    // one fails.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(Lifecycle, DestroyImmediateRunsCallbacksAtOnceChildrenToo) {
    auto* root = Object::Create("R");
    root->AddComponent<Probe>("r");
    auto* child = Object::Create("C", root);
    child->AddComponent<Probe>("c");
    // Drops the Awake and OnEnable lines, so that the next Take holds the destruction alone.
    Take();
    Weak<Object> wc(child);
    Object::DestroyImmediate(root);
    // The parent's components go before the child's, and no frame was needed.
    EXPECT_EQ(Take(), (Log{"r.OnDisable", "r.OnDestroy", "c.OnDisable", "c.OnDestroy"}));
    EXPECT_FALSE(wc.Alive());
    // A frame afterwards must find nothing left to call for either object.
    FrameDriver::Step();
    EXPECT_EQ(Take(), Log{});
}

TEST_F(Lifecycle, AwakeMayDestroyOrDeactivateItsOwnObject) {
    auto* obj = Object::Create("Self");
    Weak<Object> w(obj);
    // DestroyImmediate from inside Awake: the add returns safely, no OnEnable.
    struct Killer : Component {
        void Awake() override { Object::DestroyImmediate(&GetObject()); }
        void OnEnable() override { g_log.push_back("killer.OnEnable"); }
    };
    obj->AddComponent<Killer>();
    // Asked through the weak handle, because obj points to an object that is gone once
    // AddComponent returns.
    EXPECT_FALSE(w.Alive());
    struct Sleeper : Component {
        // The object turns inactive between Awake and the OnEnable that would follow it, so
        // OnEnable must be held back.
        void Awake() override { GetObject().SetActive(false); }
        void OnEnable() override { g_log.push_back("sleeper.OnEnable"); }
    };
    auto* other = Object::Create("Other");
    other->AddComponent<Sleeper>();
    EXPECT_FALSE(other->ActiveSelf());
    FrameDriver::Step();
    // Neither class logs its Awake, so a single line here would mean that an OnEnable ran after
    // all.
    EXPECT_EQ(Take(), Log{});
}

TEST_F(Lifecycle, FailingCallbacksAreLoggedWithTheirNameAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Start() override { throw std::runtime_error("start broke"); }
        void Update() override { throw std::runtime_error("update broke"); }
        // An int is not a std::exception and has no message to show. The log is expected to say
        // "unknown" for it instead of a text.
        void LateUpdate() override { throw 7; }
        void OnDestroy() override { throw std::runtime_error("destroy broke"); }
    };
    // Made before the frames run, so that the messages of the failing callbacks are collected.
    lmtest::LogCapture logs;
    auto* obj = Object::Create("Bad");
    obj->AddComponent<Thrower>();
    auto* after = obj->AddComponent<Probe>("after");
    auto* other = Object::Create("Other")->AddComponent<Probe>("other");
    (void)after;
    (void)other;
    Take();
    FrameDriver::Steps(2);
    // Thrower was added before the two probes and fails first in each phase, yet both get every
    // one of their callbacks in both frames.
    EXPECT_EQ(Take(), (Log{"after.Start", "other.Start", "after.Update", "other.Update", "after.LateUpdate",
                           "other.LateUpdate", "after.Update", "other.Update", "after.LateUpdate",
                           "other.LateUpdate"}));
    // Over two frames Start is counted once: a Start that threw is not tried again. Update and
    // LateUpdate still run after it and fail once a frame, so they count two.
    EXPECT_EQ(logs.Count({"Thrower", "Start", "Bad", "start broke"}), 1);
    EXPECT_EQ(logs.Count({"Thrower", "Update", "update broke"}), 2);
    EXPECT_EQ(logs.Count({"Thrower", "LateUpdate", "unknown"}), 2);
    Object::Destroy(obj);
    FrameDriver::Step();
    EXPECT_EQ(logs.Count({"Thrower", "OnDestroy", "destroy broke"}), 1);
    EXPECT_EQ(Take().back(), "after.OnDestroy");  // the next component is still destroyed
}

TEST_F(Lifecycle, LookupsOnSelfParentsAndChildren) {
    struct Marker : Component {
        int id;
        explicit Marker(int i) : id(i) {}
    };
    // The tree is Root (1) with the children A (no marker) and B (3 and 4), and A1 (2) below A.
    auto* root = Object::Create("Root");
    root->AddComponent<Marker>(1);
    auto* a = Object::Create("A", root);
    auto* a1 = Object::Create("A1", a);
    a1->AddComponent<Marker>(2);
    auto* b = Object::Create("B", root);
    b->AddComponent<Marker>(3);
    b->AddComponent<Marker>(4);

    EXPECT_EQ(root->GetComponent<Marker>()->id, 1);
    // The search upward begins with the object itself: A1 answers with its own 2, while A has no
    // marker and gets Root's 1.
    EXPECT_EQ(a1->GetComponentInParent<Marker>()->id, 2);
    EXPECT_EQ(a->GetComponentInParent<Marker>()->id, 1);
    EXPECT_EQ(a->GetComponentInChildren<Marker>()->id, 2);
    EXPECT_EQ(b->GetComponents<Marker>().size(), 2u);
    std::vector<int> ids;
    for (auto* m : root->GetComponentsInChildren<Marker>()) ids.push_back(m->id);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4}));  // self, then depth first in child order

    a->SetActive(false);
    // A is inactive and hides A1 below it, so 1, 3 and 4 remain. Asking with true counts the 2 as
    // well.
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 3u);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 4u);
    EXPECT_EQ(a1->GetComponentInParent<Marker>()->id, 1);  // a1 and a are inactive: skipped
    EXPECT_EQ(a1->GetComponentInParent<Marker>(true)->id, 2);
    a->SetActive(true);

    // Find takes a path below the object it is called on, without that object's name. FindObject
    // and Path begin at the top with Root.
    EXPECT_EQ(root->Find("A/A1"), a1);
    EXPECT_EQ(root->Find("A/Nope"), nullptr);
    EXPECT_EQ(engine::SceneManager::FindObject("Root/A/A1"), a1);
    EXPECT_EQ(a1->Path(), "Root/A/A1");

    b->SetAsFirstSibling();
    EXPECT_EQ(root->Child(0), b);
    EXPECT_EQ(a->SiblingIndex(), 1);
    // Accepting this would make A and A1 each other's ancestor, a loop cut off from Root. The call
    // leaves the parent as it was.
    a->SetParent(a1);  // under its own child: refused
    EXPECT_EQ(a->Parent(), root);
    a1->SetParent(b);
    // B's own 3 and 4, and the 2 that came along with A1.
    EXPECT_EQ(b->GetComponentsInChildren<Marker>().size(), 3u);
    EXPECT_TRUE(a1->IsChildOf(root));
}

// GetComponent remembers its recent answers; each change to an object's
// components must show in the next lookup, found or not before.
TEST_F(Lifecycle, GetComponentSeesEveryChangeOfTheComponents) {
    struct Shape : Component {
        int id;
        explicit Shape(int i) : id(i) {}
    };
    // Not a Component, but polymorphic, so a component that also derives from it can be found by
    // this type.
    struct Tagged {
        virtual ~Tagged() = default;
        int tagValue = 7;
    };
    // Its Tagged part does not start at its address: a lookup by that type must not return the object address.
    struct Circle : Shape, Tagged {
        explicit Circle(int i) : Shape(i) {}
    };
    struct Other : Component {};
    // Reads Shape through its object while it is being destroyed.
    struct Reader : Component {
        // Points to a variable of the test, because the component no longer exists when the result
        // is read.
        int* seen;
        explicit Reader(int* s) : seen(s) {}
        void OnDestroy() override {
            auto* s = GetObject().GetComponent<Shape>();
            *seen = s ? s->id : 0;
        }
    };
    // Gives 0 for no shape, so the shapes in the cases carry ids from 1 up.
    const auto id = [](const Object* o) {
        const Shape* s = o->GetComponent<Shape>();
        return s ? s->id : 0;
    };
    const auto tagged = [](const Object* o) -> const Tagged* { return o->GetComponent<Tagged>(); };

    struct Case {
        const char* name;
        // Runs after both lookups have missed once on the new object, so a remembered miss that
        // outlived the change would show.
        std::function<void(Object&)> change;
        int expectedShape;  // id, 0 for none
        bool expectedTagged;
    };
    const Case cases[] = {
        {"a shape added after a miss", [](Object& o) { o.AddComponent<Shape>(1); }, 1, false},
        {"a derived shape added after a miss", [](Object& o) { o.AddComponent<Circle>(2); }, 2, true},
        {"the first of two shapes destroyed",
         [](Object& o) {
             auto* first = o.AddComponent<Shape>(1);
             o.AddComponent<Circle>(2);
             EXPECT_EQ(o.GetComponent<Shape>()->id, 1);
             // No frame follows, so the first shape is only marked and still in place. The lookup
             // must pass over it already and go from 1 to 2; the Circle left behind also answers
             // for Tagged.
             Object::Destroy(first);
         },
         2, true},
        {"the first of two shapes destroyed and removed at the end of the frame",
         [](Object& o) {
             auto* first = o.AddComponent<Circle>(1);
             o.AddComponent<Shape>(2);
             EXPECT_EQ(o.GetComponent<Shape>()->id, 1);
             Object::Destroy(first);
             // Here the marked Circle is really removed. The plain Shape that stays has no Tagged
             // part, so that lookup must turn from found to none.
             FrameDriver::Step();
         },
         2, false},
        {"the only shape destroyed",
         [](Object& o) {
             auto* only = o.AddComponent<Circle>(3);
             EXPECT_NE(o.GetComponent<Tagged>(), nullptr);
             Object::Destroy(only);
         },
         0, false},
        {"a shape added after one was removed",
         [](Object& o) {
             auto* first = o.AddComponent<Shape>(1);
             EXPECT_EQ(o.GetComponent<Shape>()->id, 1);
             Object::Destroy(first);
             FrameDriver::Step();
             // This miss comes after a hit and a removal, and it is itself remembered when the
             // next shape is added: the answers go 1, none, 4.
             EXPECT_EQ(o.GetComponent<Shape>(), nullptr);
             o.AddComponent<Shape>(4);
         },
         4, false},
        {"lookups of more types than are remembered",
         [](Object& o) {
             o.AddComponent<Circle>(5);
             // Five types are asked for in turn, three rounds over, so that answers push each
             // other out and must be found anew. The Circle is the object's only component, so
             // asking for Component returns it, and the Shape lookup then starts from the
             // component.
             for (int i = 0; i < 3; ++i) {
                 EXPECT_EQ(o.GetComponent<Other>(), nullptr);
                 EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
                 EXPECT_EQ(o.GetComponent<Reader>(), nullptr);
                 EXPECT_EQ(o.GetComponent<Component>()->GetComponent<Shape>()->id, 5);
             }
             o.AddComponent<Other>();
             EXPECT_NE(o.GetComponent<Other>(), nullptr);
         },
         5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* obj = Object::Create(c.name);
        // These two misses are part of the case: they put "none" in the memory before the change.
        EXPECT_EQ(id(obj), 0);
        EXPECT_EQ(tagged(obj), nullptr);
        c.change(*obj);
        EXPECT_EQ(id(obj), c.expectedShape);
        const Tagged* t = tagged(obj);
        ASSERT_EQ(t != nullptr, c.expectedTagged);
        if (t) {
            EXPECT_EQ(t->tagValue, 7);
            // Goes from the Shape to the whole Circle and from there to its Tagged part, which
            // gives the shifted address. The lookup must return that same one.
            EXPECT_EQ(t, static_cast<const Tagged*>(dynamic_cast<const Circle*>(obj->GetComponent<Shape>())));
        }
        // The same answers again, now from what is remembered.
        EXPECT_EQ(id(obj), c.expectedShape);
        EXPECT_EQ(tagged(obj) != nullptr, c.expectedTagged);
    }

    // While an object is destroyed its components go one by one: a lookup
    // from a component's OnDestroy finds none of those already gone.
    int seen = -1;
    auto* dying = Object::Create("Dying");
    // The order matters: the Shape is added first and so goes first, which means it is gone when
    // Reader's OnDestroy looks for it.
    dying->AddComponent<Shape>(6);
    dying->AddComponent<Reader>(&seen);
    // Puts the Shape in the memory, so that the lookup during destruction would return it if its
    // removal went unnoticed.
    EXPECT_EQ(id(dying), 6);
    Object::Destroy(dying);
    FrameDriver::Step();
    // 0 means Reader ran and found nothing. The starting value of -1 would mean that its OnDestroy
    // never ran.
    EXPECT_EQ(seen, 0);
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDisablesAndBack) {
    auto* off = Object::Create("Off");
    off->SetActive(false);
    auto* on = Object::Create("On");
    auto* moved = Object::Create("M");
    moved->AddComponent<Probe>("m");
    Take();
    moved->SetParent(off);
    // Only the place in the tree changed: the object keeps its own active state, which is why the
    // move under On is enough to enable it again.
    EXPECT_FALSE(moved->ActiveInHierarchy());
    EXPECT_TRUE(moved->ActiveSelf());
    moved->SetParent(on);
    EXPECT_EQ(Take(), (Log{"m.OnDisable", "m.OnEnable"}));
}

// A subtree moved to another parent: each object in it wakes, enables or
// disables as its place and its own state say, however deep it sits, also
// when the moved object itself has nothing to call.
TEST_F(Lifecycle, ReparentingReachesEveryObjectOfTheSubtree) {
    struct Case {
        const char* name;
        bool fromActive, toActive;
        Log expected;
    };
    const Case cases[] = {
        {"active to active", true, true, {}},
        {"active to inactive", true, false, {"c.OnDisable", "h.OnDisable"}},
        {"never woken, to active", false, true, {"c.Awake", "c.OnEnable", "h.Awake", "h.OnEnable"}},
        {"inactive to inactive", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* from = Object::Create("From");
        from->SetActive(c.fromActive);
        auto* to = Object::Create("To");
        to->SetActive(c.toActive);
        // M (nothing) / C (c) / G (g, inactive itself), H (h)
        auto* moved = Object::Create("M", from);
        auto* child = Object::Create("C", moved);
        child->AddComponent<Probe>("c");
        auto* off = Object::Create("G", child);
        // G stays inactive by its own state under either parent, so no case expects a line from g.
        off->SetActive(false);
        off->AddComponent<Probe>("g");
        Object::Create("H", child)->AddComponent<Probe>("h");
        Take();
        moved->SetParent(to);
        EXPECT_EQ(Take(), c.expected);
        Object::DestroyImmediate(from);
        // M now sits under To and goes with it. The Take after this drops the lines of the
        // clean-up, which would otherwise count for the next case.
        Object::DestroyImmediate(to);
        Take();
    }
}

namespace {
// Updates of one frame, in order.
Log Updates() {
    Log out;
    // The ending is seven characters long with its dot, and the dot keeps LateUpdate out: the last
    // seven of "a.LateUpdate" are "eUpdate".
    for (auto& line : Take())
        if (line.size() > 7 && line.compare(line.size() - 7, 7, ".Update") == 0) out.push_back(line);
    return out;
}
}  // namespace

// The loop walks the same components frame after frame; every change made
// between frames shows in the next frame's walk.
TEST_F(Lifecycle, ChangesBetweenFramesReachTheNextWalk) {
    struct Case {
        const char* what;
        std::function<void(Object* a, Object* b, Object* c)> change;
        Log updates;
    };
    const std::vector<Case> cases = {
        {"nothing", [](Object*, Object*, Object*) {}, {"a.Update", "b.Update", "b2.Update", "c.Update"}},
        {"an object made inactive", [](Object*, Object* b, Object*) { b->SetActive(false); },
         {"a.Update", "c.Update"}},
        {"a component disabled", [](Object*, Object* b, Object*) { b->GetComponent<Probe>()->SetEnabled(false); },
         {"a.Update", "b2.Update", "c.Update"}},
        {"siblings reordered", [](Object* a, Object*, Object*) { a->SetAsLastSibling(); },
         {"b.Update", "b2.Update", "c.Update", "a.Update"}},
        {"a child moved under another parent", [](Object*, Object* b, Object* c) { b->Child(0)->SetParent(c); },
         {"a.Update", "b.Update", "c.Update", "b2.Update"}},
        {"a component added", [](Object* a, Object*, Object*) { a->AddComponent<Probe>("a2"); },
         {"a.Update", "a2.Update", "b.Update", "b2.Update", "c.Update"}},
        {"an object destroyed at once", [](Object*, Object* b, Object*) { Object::DestroyImmediate(b); },
         {"a.Update", "c.Update"}},
        {"a scene loaded beside", [](Object*, Object*, Object*) {
             // Loaded beside the current scene, so A, B and C stay and the new object's update
             // comes after theirs.
             engine::SceneManager::Load("Beside", engine::LoadSceneMode::Additive);
         },
         {"a.Update", "b.Update", "b2.Update", "c.Update", "beside.Update"}},
    };
    // Registered once, ahead of the loop: the test counts on the name staying known through the
    // Reset at the top of each case.
    engine::SceneManager::Register("Beside", [](engine::Scene&) { Object::Create("Beside")->AddComponent<Probe>("beside"); });
    for (const Case& k : cases) {
        engine::SceneManager::Reset();
        Object* a = Object::Create("A");
        a->AddComponent<Probe>("a");
        Object* b = Object::Create("B");
        b->AddComponent<Probe>("b");
        // B2 is B's child, so the walk visits b, then b2, then c. Moved under C, it comes after
        // C's own component: a, b, c, b2.
        Object::Create("B2", b)->AddComponent<Probe>("b2");
        Object* c = Object::Create("C");
        c->AddComponent<Probe>("c");
        // Lets the starts pass and the walk repeat unchanged before the change, so a walk kept
        // from earlier frames would be noticed.
        FrameDriver::Steps(3);
        Take();
        k.change(a, b, c);
        FrameDriver::Step();  // a made component starts here, before the updates
        EXPECT_EQ(Updates(), k.updates) << k.what;
        // A second frame without further changes must give the same walk, so the change is neither
        // lost nor applied twice.
        FrameDriver::Step();
        EXPECT_EQ(Updates(), k.updates) << k.what << ", a frame later";
    }
}

// Changes made by a callback reach the rest of the same frame's walk.
TEST_F(Lifecycle, ChangesDuringAFrameReachTheRestOfItsWalk) {
    Object* a = Object::Create("A");
    auto* pa = a->AddComponent<Probe>("a");
    Object* b = Object::Create("B");
    b->AddComponent<Probe>("b");
    Object* c = Object::Create("C");
    c->AddComponent<Probe>("c");
    FrameDriver::Steps(2);
    Take();

    pa->onUpdate = [b, c](Probe& self) {
        self.onUpdate = nullptr;
        b->SetActive(false);
        Object::DestroyImmediate(c);
    };
    FrameDriver::Step();
    // Both changes act inside a's Update: b is only disabled, c is disabled and destroyed. Neither
    // gets an Update or a LateUpdate in the frame already under way.
    EXPECT_EQ(Take(), (Log{"a.Update", "b.OnDisable", "c.OnDisable", "c.OnDestroy", "a.LateUpdate"}));
    b->SetActive(true);
    Take();
    FrameDriver::Step();
    // b takes its old place after a, and has no Start, having started before it was switched off.
    EXPECT_EQ(Take(), (Log{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

// Callbacks a class takes from a base class that has them still run.
TEST_F(Lifecycle, InheritedCallbacksRun) {
    struct Late : Component {
        void LateUpdate() override { g_log.push_back("late"); }
    };
    // Overrides nothing itself: its LateUpdate can only come from the class above it.
    struct FromLate : Late {};
    struct FromProbe : Probe {
        FromProbe() : Probe("derived") {}
    };
    Object* o = Object::Create("O");
    o->AddComponent<FromLate>();
    o->AddComponent<FromProbe>();
    // A bare Component must pass through the frames without adding a line.
    o->AddComponent<Component>();  // nothing of its own
    Take();
    FrameDriver::Steps(2);
    // FromLate was added first, so "late" stands before derived.LateUpdate in each frame. Start
    // appears in the first of the two frames alone.
    EXPECT_EQ(Take(), (Log{"derived.Start", "derived.Update", "late", "derived.LateUpdate", "derived.Update", "late",
                           "derived.LateUpdate"}));
}
