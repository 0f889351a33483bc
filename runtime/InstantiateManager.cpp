/*
 * Holds the process-wide pointer to the factory in use, which Initialize sets and Instance reads.
 */
#include "runtime/InstantiateManager.h"

#include <stdexcept>

namespace lm {
namespace {
InstantiateManager* g_instance = nullptr;
}

InstantiateManager::~InstantiateManager() {
    // Another factory may have taken over since; its pointer must survive this destructor.
    if (g_instance == this) g_instance = nullptr;
}

void InstantiateManager::Initialize() { g_instance = this; }

InstantiateManager& InstantiateManager::Instance() {
    if (!g_instance)
        throw std::logic_error(
            "[InstantiateManager] used before the root scope was built: there is no container to inject from");
    return *g_instance;
}

bool InstantiateManager::HasInstance() { return g_instance != nullptr; }

}  // namespace lm
