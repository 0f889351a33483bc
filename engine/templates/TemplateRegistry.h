#pragma once
// Object templates by resource name ("WindowsManager", "Windows/<name>", pool
// items, window parts). Each template is a builder that fills a fresh root
// object with its components and children; the values a designer would set
// live in the builder or in a JSON asset it reads (Resources::LoadJson).
// Templates are registered by explicit calls at start (RegisterTemplates()).
//
// Instantiating builds the whole tree before any of its components wakes up:
// the builder runs on a root that is not yet active in the hierarchy, the root
// is then put in place, and only then activated (Awake, OnEnable), unless the
// builder left the root inactive.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/templates/Placement.h"

namespace engine::templates {

class TemplateRegistry {
public:
    // Fills the root, which is named after the last part of the template's name.
    using Builder = std::function<void(Object& root)>;

    // Registers or replaces a template.
    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);
    static std::vector<std::string> Names();
    static void Clear();

    // Where placements are read and written; nullptr restores the default.
    static void SetPlacementHook(std::shared_ptr<IPlacementHook> hook);
    static IPlacementHook& PlacementHook();

    struct Request {
        Object* parent = nullptr;          // nullptr: a root of the active scene
        bool worldPositionStays = false;   // keep the template's own placement as the world placement
        std::optional<Vec3> position;      // then moved to this world position (x, y on the canvas)
        std::optional<float> rotation;     // and given this world rotation
        // Runs on the placed copy while it is still inactive (injection before Awake).
        std::function<void(Object& copy)> beforeActivate;
    };
    // The copy's root, or nullptr (with a log line) for an unknown template or a
    // builder that throws.
    static Object* Instantiate(const std::string& name, const Request& request);

    // The six placements of a copy:
    // at the template's own placement, as a root of the active scene;
    static Object* Instantiate(const std::string& name);
    // as a child of parent, keeping its local placement;
    static Object* Instantiate(const std::string& name, Object* parent);
    // as a child of parent, keeping its world placement when the flag is set, its local one otherwise;
    static Object* Instantiate(const std::string& name, Object* parent, bool worldPositionStays);
    // as a child of parent, then moved to the world position;
    static Object* Instantiate(const std::string& name, Object* parent, Vec3 position);
    // as a root at the world position and rotation;
    static Object* Instantiate(const std::string& name, Vec3 position, float rotation);
    // as a child of parent, then given the world position and rotation.
    static Object* Instantiate(const std::string& name, Object* parent, Vec3 position, float rotation);

    // The same forms, returning the component T on the copy's root. A copy
    // without T is destroyed and nullptr returned, with a log line naming both.
    template <typename T, typename... A>
    static T* Instantiate(const std::string& name, A&&... args) {
        return Pick<T>(Instantiate(name, std::forward<A>(args)...), name);
    }

private:
    template <typename T>
    static T* Pick(Object* copy, const std::string& name) {
        if (!copy) return nullptr;
        if (auto* t = copy->GetComponent<T>()) return t;
        ReportMissingComponent(copy, name, typeid(T));
        return nullptr;
    }
    static void ReportMissingComponent(Object* copy, const std::string& name, const std::type_info& type);
};

}  // namespace engine::templates
