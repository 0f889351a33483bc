// Object paths by name ("//Name", "//Parent/Child") over the loaded scenes,
// next to ordinary paths from a root.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/ScenePath.h"

using engine::LoadSceneMode;
using engine::Object;
using engine::ScenePath;
using engine::SceneManager;

namespace {

Object* Make(const std::string& path, bool active = true) {
    const auto slash = path.rfind('/');
    Object* parent = slash == std::string::npos ? nullptr : SceneManager::FindObject(path.substr(0, slash));
    Object* o = Object::Create(slash == std::string::npos ? path : path.substr(slash + 1), parent);
    o->SetActive(active);
    return o;
}

class ScenePaths : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::Register("First", [](engine::Scene&) {
            Make("Hud");
            Make("Hud/Button", false);
            Make("Hud/Panel");
            Make("Hud/Panel/Button");
            Make("Hud/Panel/Title");
            Make("Menu");
            Make("Menu/Title");
            Make("Menu/Play");
            Make("Menu/Items");
            Make("Menu/Items/Item_0");
            Make("Menu/Items/Item_0/Label");
            Make("Menu/Doomed");
            Make("Menu/Gone");
            Make("Menu/Quiet", false);
            Make("Overlay");
            Make("Overlay/Shade");
        });
        SceneManager::Register("Second", [](engine::Scene&) {
            Make("Popup", false);
            Make("Popup/Close");
            Make("Toast");
            Make("Toast/Close");
            Make("Toast/Play");
            Make("Toast/Doomed");
            Make("Toast/Quiet", false);
        });
        SceneManager::Load("First");
        SceneManager::Load("Second", LoadSceneMode::Additive);
        SceneManager::FindObject("Overlay")->DontDestroyOnLoad();  // the persistent scene comes first
        Object::Destroy(SceneManager::FindObject("Menu/Doomed"));  // marked, gone at the end of the frame
        Object::Destroy(SceneManager::FindObject("Menu/Gone"));
    }
    void TearDown() override { SceneManager::Reset(); }
};

TEST_F(ScenePaths, FindsByNameActiveFirstInLoadOrderDepthFirst) {
    struct Case {
        const char* path;
        const char* found;  // its full path, or "" for none
    };
    const Case cases[] = {
        {"//Button", "Hud/Panel/Button"},        // active preferred over the earlier inactive Hud/Button
        {"//Hud/Button", "Hud/Button"},          // only direct children of Hud; inactive, but the only one
        {"//Panel/Button", "Hud/Panel/Button"},
        {"//Close", "Toast/Close"},              // Popup/Close is inactive under its inactive root
        {"//Popup/Close", "Popup/Close"},
        {"//Title", "Hud/Panel/Title"},          // depth first: Hud's subtree before Menu
        {"//Play", "Menu/Play"},                 // the first scene before the second
        {"//Quiet", "Menu/Quiet"},               // no active one: the first inactive one
        {"//Shade", "Overlay/Shade"},            // in the persistent scene
        {"//Overlay", "Overlay"},
        {"//Menu/Items/Item_0/Label", "Menu/Items/Item_0/Label"},
        {"//Item_0/Label", "Menu/Items/Item_0/Label"},
        {"//Items/Label", ""},                   // Label is no direct child of Items
        {"//Hud/Title", ""},
        {"//Doomed", "Toast/Doomed"},            // Menu/Doomed is being destroyed
        {"//Gone", ""},
        {"//Nowhere", ""},
        {"//Menu/Nowhere", ""},
        {"//Button/Hud", ""},
        // Ordinary paths keep their meaning: from a root, inactive or not.
        {"Hud/Button", "Hud/Button"},
        {"Button", ""},
        {"Overlay/Shade", "Overlay/Shade"},
    };
    for (const Case& c : cases) {
        Object* o = ScenePath::Find(c.path);
        EXPECT_EQ(o ? o->Path() : std::string(), c.found) << c.path;
    }
    EXPECT_EQ(ScenePath::Find("//Shade")->GetScene(), &SceneManager::Persistent());

    // Activation changes move the answer.
    ScenePath::Find("//Hud/Panel")->SetActive(false);
    EXPECT_EQ(ScenePath::Find("//Button")->Path(), "Hud/Button");
    EXPECT_FALSE(ScenePath::Find("//Button")->ActiveInHierarchy());
    ScenePath::Find("//Popup")->SetActive(true);
    EXPECT_EQ(ScenePath::Find("//Close")->Path(), "Popup/Close");
}

TEST_F(ScenePaths, EmptyNamesAreProblemsAndFindNothing) {
    struct Case {
        const char* path;
        bool bad;
    };
    const Case cases[] = {
        {"//", true},     {"///Hud", true},        {"//Hud/", true},     {"//Hud//Button", true},
        {"//Hud", false}, {"//Hud/Button", false}, {"Hud/Button", false}, {"Hud", false},
    };
    for (const Case& c : cases) {
        const std::string why = ScenePath::Problem(c.path);
        EXPECT_EQ(!why.empty(), c.bad) << c.path << ": " << why;
        if (c.bad) {
            EXPECT_NE(why.find(c.path), std::string::npos) << why;
            EXPECT_EQ(ScenePath::Find(c.path), nullptr) << c.path;
        }
    }
    EXPECT_TRUE(ScenePath::IsByName("//Hud"));
    EXPECT_FALSE(ScenePath::IsByName("/Hud"));
}

}  // namespace
