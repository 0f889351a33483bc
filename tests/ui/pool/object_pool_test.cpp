// The object pool over a registered template: initial items, spawn and
// despawn with the idle limit, forced destruction, items destroyed from
// outside, clearing (no destroyed item is left in the idle set), and the
// parent items return to.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/UIFactory.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/Weak.h"
#include "engine/templates/TemplateRegistry.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"
#include "ui/pool/AObjectPool.h"

namespace {

using lmtest::FrameDriver;

// Empty on purpose: the pool needs a component type to look for on the objects it makes.
struct Item : engine::Component {};

// The smallest concrete pool. Sizes and template name come from the constructor, and the two hooks
// note their calls so that tests can count how many items were made and destroyed.
class ItemPool : public lm::AObjectPool<Item> {
public:
    ItemPool(int maxSize, int defaultSize, engine::Object* parent, std::string name = "Test/Item")
        : _max(maxSize), _default(defaultSize), _name(std::move(name)) {
        // Set before Initialize or Spawn can run, since new items are placed under this parent.
        SetOriginalParent(parent);
    }
    int MaxSize() const override { return _max; }
    int DefaultSize() const override { return _default; }
    // Hands out a reference to a member, valid as long as the pool is.
    const std::string& OriginalPrefab() const override { return _name; }

    std::vector<std::string> calls;

protected:
    // Both hooks note the call and then pass it on, so the base class still does its own part.
    void OnCreated(Item* item) override {
        calls.push_back("created");
        AObjectPool::OnCreated(item);
    }
    void OnBeforeDestroy(Item* item) override {
        calls.push_back("destroy");
        AObjectPool::OnBeforeDestroy(item);
    }

private:
    int _max, _default;
    std::string _name;
};

class Pool : public ::testing::Test {
protected:
    engine::Object* parent = nullptr;
    // The scene is loaded first so that the holder object has one to live in. The template builds
    // the parts the tests rely on: an Item for the pool and a RectTransform for the layout test.
    void SetUp() override {
        engine::SceneManager::Register("Main", [](engine::Scene&) {});
        engine::SceneManager::Load("Main");
        engine::templates::TemplateRegistry::Register("Test/Item", [](engine::Object& root) {
            root.AddComponent<engine::RectTransform>();
            root.AddComponent<Item>();
        });
        parent = &engine::UIFactory::CreateObject("Holder")->GetObject();
    }
    // The template registry is shared by the whole program, so it is emptied for the next test to
    // register its own.
    void TearDown() override {
        engine::App::Shutdown();
        engine::templates::TemplateRegistry::Clear();
    }
    // Taken before items are destroyed: a weak handle can still be asked whether its item lives,
    // where a bare pointer could not be touched.
    static std::vector<engine::Weak<Item>> Weak(const std::vector<Item*>& items) {
        return {items.begin(), items.end()};
    }
    static int Alive(const std::vector<engine::Weak<Item>>& items) {
        int n = 0;
        for (const auto& w : items) n += w.Alive() ? 1 : 0;
        return n;
    }
};

TEST_F(Pool, InitializeMakesTheDefaultItemsHiddenOnce) {
    ItemPool pool(5, 3, parent);
    pool.Initialize();
    // The second call must add nothing: 3 idle items, not 6.
    pool.Initialize();
    EXPECT_TRUE(pool.IsInited());
    ASSERT_EQ(pool.IdleItems().size(), 3u);
    EXPECT_EQ(parent->ChildCount(), 3u);
    for (Item* item : pool.IdleItems()) {
        EXPECT_FALSE(item->GetObject().ActiveSelf());
        EXPECT_EQ(item->GetObject().Parent(), parent);
    }
    // Spawning takes the idle items first, in order, and shows them.
    const std::vector<Item*> idle = pool.IdleItems();
    // Takes from the idle set, which is why the test copied that set the line before.
    Item* a = pool.Spawn();
    EXPECT_EQ(a, idle[0]);
    EXPECT_TRUE(a->GetObject().ActiveSelf());
    pool.Spawn();
    pool.Spawn();
    // The three default items are used up, so this one is made on demand, the fourth "created".
    Item* fourth = pool.Spawn();
    EXPECT_EQ(std::count(pool.calls.begin(), pool.calls.end(), "created"), 4);
    EXPECT_TRUE(fourth->GetObject().ActiveSelf());
    EXPECT_EQ(pool.ActiveItems().size(), 4u);
    EXPECT_TRUE(pool.IdleItems().empty());
}

TEST_F(Pool, DespawnAllKeepsMaxSizeIdleAndDestroysTheRest) {
    ItemPool pool(3, 0, parent);
    pool.Initialize();
    std::vector<Item*> items;
    // Five items are active at once with a MaxSize of 3: the limit bounds the idle items and not
    // the spawned ones. On despawn 3 are kept and 5 - 3 = 2 destroyed.
    for (int i = 0; i < 5; ++i) items.push_back(pool.Spawn());
    const auto weak = Weak(items);
    pool.DespawnAll(false);
    // Destruction is complete only after a frame, so the handles are counted after this step.
    FrameDriver::Step();
    EXPECT_EQ(pool.IdleItems().size(), 3u);
    EXPECT_TRUE(pool.ActiveItems().empty());
    EXPECT_EQ(Alive(weak), 3);
    EXPECT_EQ(std::count(pool.calls.begin(), pool.calls.end(), "destroy"), 2);
    for (Item* item : pool.IdleItems()) EXPECT_FALSE(item->GetObject().ActiveSelf());
}

TEST_F(Pool, AForcedDespawnDestroysEvenWithRoom) {
    ItemPool pool(5, 0, parent);
    pool.Initialize();
    Item* item = pool.Spawn();
    engine::Weak<Item> weak(item);
    // None of the 5 idle places is taken, so without the flag the item would have been kept.
    pool.Despawn(item, true);
    FrameDriver::Step();
    EXPECT_FALSE(weak.Alive());
    EXPECT_TRUE(pool.IdleItems().empty());
    // A despawn of something already gone, or of nothing, is ignored.
    pool.Despawn(weak.Get(), false);
    pool.Despawn(nullptr, false);
    EXPECT_TRUE(pool.IdleItems().empty());
}

TEST_F(Pool, ItemsDestroyedFromOutsideAreSkippedAndDoNotCount) {
    ItemPool pool(2, 2, parent);
    pool.Initialize();
    // The pool is not told, so its idle set still holds both entries. No frame runs before the
    // next Spawn, which has to see that they are gone all the same.
    for (Item* item : pool.IdleItems()) engine::Object::Destroy(&item->GetObject());
    Item* made = pool.Spawn();  // both idle ones are gone: a new one
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->GetObject().ActiveSelf());
    // Two from Initialize and one from Spawn.
    EXPECT_EQ(std::count(pool.calls.begin(), pool.calls.end(), "created"), 3);
    Item* other = pool.Spawn();
    pool.Despawn(made, false);
    // If the two dead entries still counted, the idle set would be full at 2 and neither item
    // would be kept.
    pool.Despawn(other, false);
    EXPECT_EQ(pool.IdleItems().size(), 2u);  // the dead entries left room for both
}

TEST_F(Pool, ClearAllWithIdleItemsLeavesNoDeadEntries) {
    ItemPool pool(2, 2, parent);
    pool.Initialize();
    Item* active = pool.Spawn();
    engine::Weak<Item> weakActive(active);
    // One of the two default items is active, so this holds the single idle one.
    const auto idle = Weak(pool.IdleItems());
    // With true the idle items go too and the pool counts as not initialised; with false, as a
    // later test shows, they stay and so does the initialised state.
    pool.ClearAll(true);
    FrameDriver::Step();
    EXPECT_FALSE(weakActive.Alive());
    EXPECT_EQ(Alive(idle), 0);
    EXPECT_FALSE(pool.IsInited());
    EXPECT_TRUE(pool.IdleItems().empty());
    EXPECT_TRUE(pool.ActiveItems().empty());

    // Despawned items are kept again up to MaxSize: nothing destroyed counts.
    Item* a = pool.Spawn();
    Item* b = pool.Spawn();
    Item* c = pool.Spawn();
    engine::Weak<Item> wa(a), wb(b), wc(c);
    pool.Despawn(a, false);
    pool.Despawn(b, false);
    // a and b fill the 2 places, so c is the one destroyed.
    pool.Despawn(c, false);
    FrameDriver::Step();
    EXPECT_TRUE(wa.Alive());
    EXPECT_TRUE(wb.Alive());
    EXPECT_FALSE(wc.Alive());
    EXPECT_EQ(pool.IdleItems().size(), 2u);
    // And the pool can be initialised again.
    pool.Initialize();
    EXPECT_TRUE(pool.IsInited());
    // The 2 kept items plus 2 new default ones. Initialize adds its full number without regard to
    // MaxSize, which is applied on despawn.
    EXPECT_EQ(pool.IdleItems().size(), 4u);
}

TEST_F(Pool, ClearAllWithoutIdleItemsKeepsThem) {
    ItemPool pool(3, 1, parent);
    pool.Initialize();
    Item* a = pool.Spawn();
    Item* b = pool.Spawn();
    // a came from the idle set and b was made new. Both fit within 3, so both are kept, the latest
    // spawned going in first.
    pool.ClearAll(false);
    FrameDriver::Step();
    EXPECT_TRUE(pool.IsInited());
    EXPECT_TRUE(pool.ActiveItems().empty());
    const auto idle = pool.IdleItems();
    ASSERT_EQ(idle.size(), 2u);
    EXPECT_EQ(idle[0], b);  // last first
    EXPECT_EQ(idle[1], a);
}

TEST_F(Pool, AnUninitialisedPoolMakesANewItemEveryTime) {
    ItemPool pool(4, 2, parent);
    Item* a = pool.Spawn();
    pool.Despawn(a, false);
    // Before Initialize, Spawn does not look in the idle set, so a is passed over although it was
    // just given back.
    Item* b = pool.Spawn();
    EXPECT_NE(a, b);
    EXPECT_EQ(std::count(pool.calls.begin(), pool.calls.end(), "created"), 2);
}

TEST_F(Pool, ItemsReturnUnderTheirParentKeepingTheirLocalLayout) {
    ItemPool pool(4, 0, parent);
    Item* item = pool.Spawn();
    auto* rect = item->GetComponent<engine::RectTransform>();
    rect->SetAnchoredPosition({12, 34});
    engine::RectTransform* elsewhere = engine::UIFactory::CreateObject("Elsewhere");
    elsewhere->SetAnchoredPosition({500, 500});
    // With false the rect keeps its local values and moves on screen with the new parent. The
    // despawn has to go back the same way: keeping the screen place would mix the other parent's
    // 500, 500 into the item's own 12, 34.
    rect->SetParent(elsewhere, false);
    pool.Despawn(item, false);
    EXPECT_EQ(item->GetObject().Parent(), parent);
    EXPECT_EQ(rect->anchoredPosition(), (engine::Vec2{12, 34}));
    EXPECT_FALSE(item->GetObject().ActiveSelf());
}

TEST_F(Pool, ATemplateThatCannotBeMadeSpawnsNothing) {
    lmtest::LogCapture log;
    // No template has this name. A failed creation must give null and leave both sets empty, with
    // no null entry in them.
    ItemPool pool(4, 2, parent, "Test/Missing");
    pool.Initialize();
    EXPECT_TRUE(pool.IdleItems().empty());
    EXPECT_EQ(pool.Spawn(), nullptr);
    EXPECT_TRUE(pool.ActiveItems().empty());
    // At least one, because Initialize and Spawn may each report the failure.
    EXPECT_GE(log.Count({"[AObjectPool] cannot make an item", "Test/Missing"}), 1);
}

}  // namespace
