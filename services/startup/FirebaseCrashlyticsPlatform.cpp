/*
 * Turns a C++ exception into one Crashlytics record made of its type name, its message and the
 * causes nested in it. LogException gathers the causes from the outside in, then sends everything
 * in a single call.
 */
#include "services/startup/FirebaseCrashlyticsPlatform.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/sdk/Firebase.h"

namespace lm {
namespace fb = engine::sdk::firebase;

namespace {
std::string TypeName(const std::exception& ex) {
    const char* raw = typeid(ex).name();
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free as the deleter. If it fails, the raw
    // name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(raw);
}

// Appends the causes nested inside ex (std::throw_with_nested), innermost last.
void CollectCauses(const std::exception& ex, std::vector<fb::ExceptionCause>& out, int depth) {
    const auto* nested = dynamic_cast<const std::nested_exception*>(&ex);
    // A null nested_ptr must not reach rethrow_exception. Depth starts at 0, so at most 16 causes
    // are listed.
    if (!nested || !nested->nested_ptr() || depth >= 16) return;
    try {
        std::rethrow_exception(nested->nested_ptr());
    } catch (const std::exception& inner) {
        out.push_back({TypeName(inner), inner.what()});
        CollectCauses(inner, out, depth + 1);
    } catch (...) {
        // A cause of another type has no what() to read, so the chain ends here.
        out.push_back({"unknown", ""});
    }
}
}  // namespace

void FirebaseCrashlyticsPlatform::LogException(const std::exception& ex) {
    std::vector<fb::ExceptionCause> causes;
    CollectCauses(ex, causes, 0);
    fb::Crashlytics::RecordException(TypeName(ex), ex.what(), causes);
}

void FirebaseCrashlyticsPlatform::SetUserId(const std::string& id) { fb::Crashlytics::SetUserId(id); }

}  // namespace lm
