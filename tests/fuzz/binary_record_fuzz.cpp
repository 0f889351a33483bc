// The engine's binary record reader, which reads saved records (the
// in-level progress) from files the player's device holds. The input is a
// program and its data: the first byte says how many operations follow (at
// most 32), each operation byte picks a read, and the rest is the bytes read.
//   - every read takes exactly its bytes or fails, and after one failure every
//     later read fails too;
//   - a list count is refused when the bytes left cannot hold that many items;
//   - what was read, written back with the writer, gives the bytes it was read from.

#include <variant>

#include "engine/serial/Binary.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using Value = std::variant<std::uint8_t, bool, std::uint16_t, std::uint32_t, std::int32_t, std::int64_t, float, double,
                           std::string, std::size_t>;

struct Read {
    Value value;
    std::size_t minItemBytes = 0;  // for counts
};

bool ReadOne(engine::BinaryReader& r, std::uint8_t op, Read& out) {
    switch (op % 10) {
        case 0: { std::uint8_t v = 0; return r.U8(v) && (out.value = v, true); }
        case 1: { bool v = false; return r.Bool(v) && (out.value = v, true); }
        case 2: { std::uint16_t v = 0; return r.U16(v) && (out.value = v, true); }
        case 3: { std::uint32_t v = 0; return r.U32(v) && (out.value = v, true); }
        case 4: { std::int32_t v = 0; return r.I32(v) && (out.value = v, true); }
        case 5: { std::int64_t v = 0; return r.I64(v) && (out.value = v, true); }
        case 6: { float v = 0; return r.F32(v) && (out.value = v, true); }
        case 7: { double v = 0; return r.F64(v) && (out.value = v, true); }
        case 8: { std::string v; return r.String(v) && (out.value = std::move(v), true); }
        default: {
            std::size_t n = 0;
            out.minItemBytes = op / 10;
            return r.Count(n, out.minItemBytes) && (out.value = n, true);
        }
    }
}

void WriteOne(engine::BinaryWriter& w, const Value& v) {
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::uint8_t>) w.U8(x);
            else if constexpr (std::is_same_v<T, bool>) w.Bool(x);
            else if constexpr (std::is_same_v<T, std::uint16_t>) w.U16(x);
            else if constexpr (std::is_same_v<T, std::uint32_t>) w.U32(x);
            else if constexpr (std::is_same_v<T, std::int32_t>) w.I32(x);
            else if constexpr (std::is_same_v<T, std::int64_t>) w.I64(x);
            else if constexpr (std::is_same_v<T, float>) w.F32(x);
            else if constexpr (std::is_same_v<T, double>) w.F64(x);
            else if constexpr (std::is_same_v<T, std::string>) w.String(x);
            else w.Count(x);
        },
        v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lmfuzz::Setup();
    if (size == 0) return 0;
    const std::size_t ops = std::min<std::size_t>(data[0] % 33, size - 1);
    const std::uint8_t* program = data + 1;
    const std::string_view bytes = lmfuzz::AsText(data + 1 + ops, size - 1 - ops);

    engine::BinaryReader r(bytes);
    engine::BinaryWriter w;
    bool failed = false;
    for (std::size_t i = 0; i < ops; ++i) {
        const std::size_t before = r.Remaining();
        Read one;
        const bool ok = ReadOne(r, program[i], one);
        if (failed) FUZZ_CHECK(!ok, "a read succeeds after one failed");
        if (!ok) {
            failed = true;
            FUZZ_CHECK(!r.Ok(), "a failed read leaves the reader good");
            continue;
        }
        FUZZ_CHECK(r.Ok() && r.Remaining() <= before, "a good read moves backwards or leaves the reader failed");
        if (const auto* count = std::get_if<std::size_t>(&one.value))
            FUZZ_CHECK(static_cast<std::uint64_t>(*count) * std::max<std::size_t>(one.minItemBytes, 1) <= r.Remaining(),
                       "a count of more items than the bytes left can hold");
        WriteOne(w, one.value);
        FUZZ_CHECK(w.Bytes().size() == bytes.size() - r.Remaining(), "a read took other than its bytes");
    }
    FUZZ_CHECK(w.Bytes() == bytes.substr(0, w.Bytes().size()), "what was read is not written back as the same bytes");
    FUZZ_CHECK(r.AtEnd() == (r.Remaining() == 0), "the reader's end and its bytes left disagree");
    return 0;
}
