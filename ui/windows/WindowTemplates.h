#pragma once
// The window templates: each registered as "Windows/<kTypeName>" (or under a
// name of its own) with the engine's template registry, and recorded with
// its class and the window classes it derives from, so the windows
// configuration can tell which templates are a given type without building
// one. The framework's kinds and BaseWindow are recorded by themselves; a
// game window that derives from another game window names that one too:
//
//   WindowTemplates::Register<OopsWindow>(&OopsWindow::BuildTemplate);
//   WindowTemplates::Register<TutorialEndWindow, EndLevelWindow>(&TutorialEndWindow::BuildTemplate);

#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/di/TypeName.h"
#include "engine/templates/TemplateRegistry.h"
#include "ui/windows/BaseWindowAnimatedAlpha.h"
#include "ui/windows/BaseWindowAnimatedMultiple.h"
#include "ui/windows/BaseWindowAnimatedPos.h"
#include "ui/windows/BaseWindowAnimatedPosAlpha.h"
#include "ui/windows/BaseWindowAnimatedPosWithDrag.h"
#include "ui/windows/WindowType.h"

namespace lm {

class WindowTemplates {
public:
    using Builder = engine::templates::TemplateRegistry::Builder;

    struct Record {
        std::string templateName;
        std::string_view typeKey;   // the class's kTypeName
        std::string typeName;       // "lm::OopsWindow"
        std::vector<std::type_index> types;  // the class, then its window bases
        bool Is(const WindowType& type) const;
    };

    template <typename T, typename... Bases>
    static void Register(Builder builder) {
        Register<T, Bases...>("Windows/" + std::string(T::kTypeName), std::move(builder));
    }
    template <typename T, typename... Bases>
    static void Register(std::string templateName, Builder builder) {
        static_assert(std::is_base_of_v<BaseWindow, T>, "a window template makes a BaseWindow");
        static_assert((std::is_base_of_v<Bases, T> && ...), "each named base is a base of the window");
        Record record{std::move(templateName), T::kTypeName, engine::di::TypeName<T>(), {typeid(T), typeid(Bases)...}};
        AddKind<T, BaseWindowAnimatedAlpha>(record);
        AddKind<T, BaseWindowAnimatedPos>(record);
        AddKind<T, BaseWindowAnimatedPosAlpha>(record);
        AddKind<T, BaseWindowAnimatedPosWithDrag>(record);
        AddKind<T, BaseWindowAnimatedMultiple>(record);
        AddKind<T, BaseWindow>(record);
        Add(std::move(record), std::move(builder));
    }

    // The record of a registered template, or none.
    static const Record* Find(std::string_view templateName);
    static const std::vector<Record>& All();

private:
    template <typename T, typename Kind>
    static void AddKind(Record& record) {
        if constexpr (std::is_base_of_v<Kind, T> && !std::is_same_v<Kind, T>) record.types.emplace_back(typeid(Kind));
    }
    static void Add(Record record, Builder builder);
};

}  // namespace lm
