#pragma once
// Object paths over every loaded scene, as scripts and tests name objects.
//
// An ordinary path spells the names from a root down ("Canvas/Board/Cell_3_4",
// SceneManager::FindObject). A path that starts with "//" finds by name:
// "//Name" is the first object called Name in a depth-first walk of every
// loaded scene in load order; "//Parent/Child" is Child directly under the
// first Parent that has one (and so on for more names). An object active in
// the hierarchy is preferred; an inactive one answers only when no active one
// does. Objects marked for destruction never answer.

#include <string>
#include <string_view>

namespace engine {

class Object;

class ScenePath {
public:
    static bool IsByName(std::string_view path) { return path.substr(0, 2) == "//"; }
    // Empty when the path can be looked up; otherwise why not (a "//" path
    // with an empty name).
    static std::string Problem(std::string_view path);
    // The object that answers the path, or nullptr.
    static Object* Find(std::string_view path);
};

}  // namespace engine
