/*
 * Keeps one process-wide list of window template records beside the engine's template registry, so
 * a template's window types can be looked up by name without building it.
 */
#include "ui/windows/WindowTemplates.h"

#include <algorithm>

namespace lm {
namespace {
// A function-local static is built on first use, so templates can be added even during the static
// initialisation of other files.
std::vector<WindowTemplates::Record>& Records() {
    static std::vector<WindowTemplates::Record> records;
    return records;
}
}  // namespace

bool WindowTemplates::Record::Is(const WindowType& type) const {
    return type.type && std::find(types.begin(), types.end(), std::type_index(*type.type)) != types.end();
}

// A name added again replaces its record in place, so the list holds one record per name and keeps
// its order.
void WindowTemplates::Add(Record record, Builder builder) {
    engine::templates::TemplateRegistry::Register(record.templateName, std::move(builder));
    auto& records = Records();
    auto same = [&](const Record& r) { return r.templateName == record.templateName; };
    if (auto it = std::find_if(records.begin(), records.end(), same); it != records.end())
        *it = std::move(record);
    else
        records.push_back(std::move(record));
}

// The pointer leads into the vector, so a later Add may invalidate it; use it at once rather than
// keep it.
const WindowTemplates::Record* WindowTemplates::Find(std::string_view templateName) {
    for (const Record& r : Records())
        if (r.templateName == templateName) return &r;
    return nullptr;
}

const std::vector<WindowTemplates::Record>& WindowTemplates::All() { return Records(); }

}  // namespace lm
