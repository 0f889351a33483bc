#pragma once
// Marks the mock-up banner's bar.

#include "engine/core/Object.h"

namespace lm {

class MockupAdsBanner : public engine::Component {};

}  // namespace lm
