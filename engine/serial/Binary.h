#pragma once
// A small fixed-schema binary format for records saved to disk.
//
//   file   := "LMBS" typeTag:u32 version:u16 payload
//   payload: the record's members in the order it writes them; integers and
//            floats little-endian, strings and byte blocks as u32 length + bytes,
//            lists as u32 count + items.
//
// The reader checks every length and count against the bytes left before it
// allocates; any mismatch makes the whole read fail, and Deserialize then
// answers the type's default.
//
// A record type provides:
//   static constexpr std::uint32_t kTypeTag;  static constexpr std::uint16_t kVersion;
//   void Write(engine::BinaryWriter&) const;  bool Read(engine::BinaryReader&);

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class BinaryWriter {
public:
    void U8(std::uint8_t v) { _out.push_back(static_cast<char>(v)); }
    void Bool(bool v) { U8(v ? 1 : 0); }
    void U16(std::uint16_t v) { Le(v); }
    void U32(std::uint32_t v) { Le(v); }
    void I32(std::int32_t v) { Le(static_cast<std::uint32_t>(v)); }
    void I64(std::int64_t v) { Le(static_cast<std::uint64_t>(v)); }
    void F32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        Le(bits);
    }
    void F64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        Le(bits);
    }
    void String(std::string_view s) {
        U32(static_cast<std::uint32_t>(s.size()));
        _out.append(s.data(), s.size());
    }
    void Count(std::size_t n) { U32(static_cast<std::uint32_t>(n)); }
    const std::string& Bytes() const { return _out; }
    std::string Take() { return std::move(_out); }

private:
    template <typename U>
    void Le(U v) {
        for (std::size_t i = 0; i < sizeof(U); ++i) _out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    std::string _out;
};

class BinaryReader {
public:
    explicit BinaryReader(std::string_view bytes) : _in(bytes) {}

    bool U8(std::uint8_t& v) {
        if (!Need(1)) return false;
        v = static_cast<std::uint8_t>(_in[_pos++]);
        return true;
    }
    bool Bool(bool& v) {
        std::uint8_t b = 0;
        if (!U8(b) || b > 1) return Fail();
        v = b == 1;
        return true;
    }
    bool U16(std::uint16_t& v) { return Le(v); }
    bool U32(std::uint32_t& v) { return Le(v); }
    bool I32(std::int32_t& v) {
        std::uint32_t u = 0;
        if (!Le(u)) return false;
        v = static_cast<std::int32_t>(u);
        return true;
    }
    bool I64(std::int64_t& v) {
        std::uint64_t u = 0;
        if (!Le(u)) return false;
        v = static_cast<std::int64_t>(u);
        return true;
    }
    bool F32(float& v) {
        std::uint32_t bits = 0;
        if (!Le(bits)) return false;
        std::memcpy(&v, &bits, 4);
        return true;
    }
    bool F64(double& v) {
        std::uint64_t bits = 0;
        if (!Le(bits)) return false;
        std::memcpy(&v, &bits, 8);
        return true;
    }
    bool String(std::string& s) {
        std::uint32_t n = 0;
        if (!U32(n) || !Need(n)) return Fail();
        s.assign(_in.data() + _pos, n);
        _pos += n;
        return true;
    }
    // A list count whose items take at least minItemBytes each: refused when
    // the bytes left cannot hold that many.
    bool Count(std::size_t& n, std::size_t minItemBytes = 1) {
        std::uint32_t c = 0;
        if (!U32(c)) return false;
        if (minItemBytes == 0) minItemBytes = 1;
        if (static_cast<std::uint64_t>(c) * minItemBytes > Remaining()) return Fail();
        n = c;
        return true;
    }
    std::size_t Remaining() const { return _in.size() - _pos; }
    bool Ok() const { return _ok; }
    bool AtEnd() const { return _pos == _in.size(); }

private:
    bool Need(std::size_t n) {
        if (!_ok || Remaining() < n) return Fail();
        return true;
    }
    bool Fail() {
        _ok = false;
        return false;
    }
    template <typename U>
    bool Le(U& v) {
        if (!Need(sizeof(U))) return false;
        U out = 0;
        for (std::size_t i = 0; i < sizeof(U); ++i)
            out |= static_cast<U>(static_cast<U>(static_cast<std::uint8_t>(_in[_pos + i])) << (8 * i));
        _pos += sizeof(U);
        v = out;
        return true;
    }
    std::string_view _in;
    std::size_t _pos = 0;
    bool _ok = true;
};

inline constexpr char kBinaryMagic[4] = {'L', 'M', 'B', 'S'};

template <typename T>
std::string Serialize(const T& value) {
    BinaryWriter w;
    for (char c : kBinaryMagic) w.U8(static_cast<std::uint8_t>(c));
    w.U32(T::kTypeTag);
    w.U16(T::kVersion);
    value.Write(w);
    return w.Take();
}

// The record, or nullopt when the bytes are not a whole, well-formed record of T.
template <typename T>
std::optional<T> TryDeserialize(std::string_view bytes) {
    BinaryReader r(bytes);
    for (char c : kBinaryMagic) {
        std::uint8_t b = 0;
        if (!r.U8(b) || b != static_cast<std::uint8_t>(c)) return std::nullopt;
    }
    std::uint32_t tag = 0;
    std::uint16_t version = 0;
    if (!r.U32(tag) || tag != T::kTypeTag || !r.U16(version) || version != T::kVersion) return std::nullopt;
    T value{};
    if (!value.Read(r) || !r.Ok() || !r.AtEnd()) return std::nullopt;
    return value;
}

// The record, or the type's default on any mismatch.
template <typename T>
T Deserialize(std::string_view bytes) {
    auto v = TryDeserialize<T>(bytes);
    return v ? std::move(*v) : T{};
}

}  // namespace engine
