/*
 * Resolves ordinary paths through SceneManager::FindObject and "//" paths through a NameSearch
 * over the roots of the loaded scenes. Walk looks for a place where the first name fits, Below
 * matches the remaining names downward, and Offer judges the object reached. A true result from
 * any of them means an active object was found and unwinds the whole search.
 */
#include "engine/core/ScenePath.h"

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Splits at each slash and keeps empty pieces: "A//B" gives "A", "" and "B". The result holds at
// least one name, which Walk needs for names[0]. The views point into the caller's text.
std::vector<std::string_view> Names(std::string_view rest) {
    std::vector<std::string_view> out;
    for (;;) {
        const auto slash = rest.find('/');
        out.push_back(rest.substr(0, slash));
        if (slash == std::string_view::npos) return out;
        rest.remove_prefix(slash + 1);
    }
}

// Depth first: the first active match ends the walk, the first inactive one
// is kept in case no active one follows.
struct NameSearch {
    std::vector<std::string_view> names;
    Object* active = nullptr;
    Object* inactive = nullptr;

    bool Offer(Object* o) {
        if (o->ActiveInHierarchy()) {
            active = o;
            return true;
        }
        if (!inactive) inactive = o;
        return false;
    }
    // o answers names[0 .. i-1]; the rest must follow directly below it.
    bool Below(Object* o, std::size_t i) {
        if (i == names.size()) return Offer(o);
        for (std::size_t c = 0; c < o->ChildCount(); ++c) {
            Object* child = o->Child(c);
            // A child that fits but leads nowhere does not end the loop, so a later sibling of the
            // same name still gets its turn.
            if (!child->IsDestroyed() && child->Name() == names[i] && Below(child, i + 1)) return true;
        }
        return false;
    }
    bool Walk(Object* o) {
        if (o->IsDestroyed()) return false;
        // When the match fails below o or ends at an inactive object, the walk goes on into o's
        // children, where the same name may occur again.
        if (o->Name() == names[0] && Below(o, 1)) return true;
        for (std::size_t c = 0; c < o->ChildCount(); ++c)
            if (Walk(o->Child(c))) return true;
        return false;
    }
};

}  // namespace

std::string ScenePath::Problem(std::string_view path) {
    if (!IsByName(path)) return {};
    for (std::string_view name : Names(path.substr(2)))
        if (name.empty()) return "the path '" + std::string(path) + "' has an empty name";
    return {};
}

Object* ScenePath::Find(std::string_view path) {
    if (!IsByName(path)) return SceneManager::FindObject(std::string(path));
    if (!Problem(path).empty()) return nullptr;
    NameSearch search{Names(path.substr(2))};
    for (Scene* scene : SceneManager::All())
        for (Object* root : scene->Roots())
            if (search.Walk(root)) return search.active;
    return search.inactive;
}

}  // namespace engine
