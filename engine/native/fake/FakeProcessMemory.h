#pragma once
// Test stand-in for the process's memory: counters the test sets, and a
// record of the memory operations in the order they were asked for.

#include <string>
#include <vector>

#include "engine/native/ProcessMemory.h"

namespace engine::native {

class FakeProcessMemory : public IProcessMemory {
public:
    MemoryCounters counters;
    // "collect", "unload", "texture 4096x4096", "heap 31457280".
    std::vector<std::string> calls;

    MemoryCounters Read() override { return counters; }
    void CollectGarbage() override { calls.push_back("collect"); }
    void UnloadUnusedAssets() override { calls.push_back("unload"); }
    void AllocateTexture(int width, int height) override {
        calls.push_back("texture " + std::to_string(width) + "x" + std::to_string(height));
    }
    void AllocateHeap(std::size_t bytes) override { calls.push_back("heap " + std::to_string(bytes)); }
};

}  // namespace engine::native
