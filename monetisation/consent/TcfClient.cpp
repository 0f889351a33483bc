/*
 * Builds the vendor list that the TC-string parser works from, either from a TcfScriptable, which
 * supplies purposes alone, or from JSON text. Both Initialize forms fill a fresh list and pass it
 * to SetModel, which replaces list and parser together. For JSON, purposes and features are read
 * first, because stacks and vendors name them by id and receive the matching records. Reading is
 * lenient: unusable fields turn into zero, empty text or no value, and the load is refused just
 * when the text is not a JSON object.
 */
#include "monetisation/consent/TcfClient.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>

#include "engine/core/Log.h"

namespace lm {
namespace {

using engine::Json;

// A JSON null counts as a missing member. The pointer leads into the collection, so it must not
// outlive it.
const Json* Member(const Json& collection, std::string_view key) {
    if (!collection.is_object()) return nullptr;
    auto it = collection.find(key);
    return it == collection.end() || it->is_null() ? nullptr : &*it;
}

// A member whose name matches without regard to case.
const Json* MemberAnyCase(const Json& record, std::string_view name) {
    if (!record.is_object()) return nullptr;
    for (auto it = record.begin(); it != record.end(); ++it) {
        const std::string& k = it.key();
        // The sizes are compared first because std::equal takes its length from the key alone and
        // would read past a shorter name.
        if (k.size() == name.size() &&
            std::equal(k.begin(), k.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return it->is_null() ? nullptr : &*it;
    }
    return nullptr;
}

// A type that cannot convert, such as a boolean, gives 0, which callers cannot tell from a stored
// 0; ForEachEntry therefore takes 0 as no id.
int ToInt(const Json& v) {
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        return i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max() ? 0 : static_cast<int>(i);
    }
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? 0 : static_cast<int>(u);
    }
    if (v.is_number_float()) {
        // Rounds halves away from zero, so 2.5 gives 3. The range is checked before the cast,
        // since casting a double that does not fit an int is undefined.
        const double d = std::round(v.get<double>());
        return std::isfinite(d) && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()
                   ? static_cast<int>(d)
                   : 0;
    }
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        int out = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // The whole string has to be a number: "12" gives 12, while "12px", " 12" and "+12" give
        // 0.
        return ec == std::errc() && end == s.data() + s.size() ? out : 0;
    }
    return 0;
}

std::string TextOf(const Json* v) { return v && v->is_string() ? v->get<std::string>() : std::string(); }
// Takes a real JSON boolean; 1 or "true" reads as false.
bool FlagOf(const Json* v) { return v && v->is_boolean() && v->get<bool>(); }

// The entries of a section keyed by id: each entry an object; its own id, else its key.
template <typename F>
void ForEachEntry(const Json& section, F&& f) {
    if (!section.is_object()) return;
    for (auto it = section.begin(); it != section.end(); ++it) {
        if (!it->is_object()) continue;
        int id = 0;
        if (const Json* own = MemberAnyCase(*it, "Id")) id = ToInt(*own);
        // The fallback also covers an own id that is zero, negative or unreadable. The key goes
        // through the string branch of ToInt, so "7" gives 7, and an entry with no positive id
        // either way is skipped.
        if (id <= 0) id = ToInt(Json(it.key()));
        if (id > 0) f(id, *it);
    }
}

// Unlike ToInt on a single value, this drops numeric strings and fractions: [1, "2", 3.5] gives
// just 1. Order and repeats are kept.
std::vector<int> IntArray(const Json* v) {
    std::vector<int> out;
    if (!v || !v->is_array()) return out;
    for (const auto& e : *v)
        if (e.is_number_integer() || e.is_number_unsigned()) out.push_back(ToInt(e));
    return out;
}

// The records of the ids the lookup has.
template <typename Collection>
Collection Resolve(const std::vector<int>& ids, const std::optional<Collection>& lookup) {
    Collection out;
    // Without a lookup the result is empty, and an id the lookup lacks is dropped silently, so a
    // stack or vendor may end up with fewer records than it named.
    if (!lookup) return out;
    for (int id : ids)
        if (auto it = lookup->find(id); it != lookup->end()) out.emplace(id, it->second);
    return out;
}

}  // namespace

TcfClient& TcfClient::I() {
    static TcfClient instance;
    return instance;
}

// The list must be complete by now, as it is shared as const from here on. The parser is given the
// member because the argument is empty after the move.
void TcfClient::SetModel(std::shared_ptr<const VendorList> list) {
    _vendorList = std::move(list);
    _tcStringParser = std::make_unique<engine::sdk::tcf::TcStringParser>(_vendorList);
}

void TcfClient::Initialize(const TcfScriptable& s) {
    auto list = std::make_shared<VendorList>();
    list->gvlSpecificationVersion = s.GvlSpecificationVersion;
    list->vendorListVersion = s.VendorListVersion;
    list->tcfPolicyVersion = s.TcfPolicyVersion;
    list->lastUpdatedMs = s.LastUpdated;
    PurposeCollection purposes;
    // Ids are taken as they stand, without the above-zero check the JSON path makes.
    for (const auto& p : s.Purposes) purposes.emplace(p.id, p);
    list->purposes = std::move(purposes);
    SetModel(std::move(list));
}

bool TcfClient::Initialize(const std::string& vendorsJson) {
    auto parsed = engine::ParseJson(vendorsJson);
    // Returning here leaves the earlier data, list and parser in use.
    if (!parsed || !parsed->is_object()) {
        engine::Log::Error("[TcfClient] the vendor list is not a JSON object");
        return false;
    }
    _data = std::move(*parsed);
    auto list = std::make_shared<VendorList>();
    list->gvlSpecificationVersion = ReadJsonNumber(_data, "gvlSpecificationVersion");
    list->vendorListVersion = ReadJsonNumber(_data, "vendorListVersion");
    list->tcfPolicyVersion = ReadJsonNumber(_data, "tcfPolicyVersion");
    // A bad date costs a warning and not the load. A number is turned into text first, so 20240115
    // arrives as "20240115" and is refused for its length.
    if (auto text = ReadJsonString(_data, "lastUpdated")) {
        if (auto ms = ParseDate(*text)) {
            list->lastUpdatedMs = *ms;
        } else {
            engine::Log::Warning("[TcfClient] the vendor list's lastUpdated '{}' is not a date", *text);
        }
    }
    list->purposes = ReadPurposes(_data, "purposes");
    list->specialPurposes = ReadPurposes(_data, "specialPurposes");
    list->features = ReadFeature(_data, "features");
    list->specialFeatures = ReadFeature(_data, "specialFeatures");
    // The lookup copies the collections just read, so this has to follow them; before that, each
    // id would resolve to nothing.
    list->stacks = ReadStacks(_data, "stacks", StackLookup{list->purposes, list->specialFeatures});
    list->vendors = ReadVendors(_data, "vendors",
                                VendorLookup{list->purposes, list->specialPurposes, list->features, list->specialFeatures});
    SetModel(std::move(list));
    return true;
}

int TcfClient::ReadJsonNumber(const Json& collection, std::string_view key) {
    const Json* v = Member(collection, key);
    return v ? ToInt(*v) : 0;
}

std::optional<std::string> TcfClient::ReadJsonString(const Json& collection, std::string_view key) {
    const Json* v = Member(collection, key);
    if (!v) return std::nullopt;
    // Other types come back as their JSON text, so the number 5 gives "5"; nullopt is kept for a
    // missing or null member.
    return v->is_string() ? v->get<std::string>() : v->dump();
}

std::vector<int> TcfClient::ReadJsonIntArray(const Json& collection, std::string_view key) {
    return IntArray(Member(collection, key));
}

std::optional<TcfClient::PurposeCollection> TcfClient::ReadPurposes(const Json& collection, std::string_view key) {
    const Json* section = Member(collection, key);
    // No section gives nullopt, while a section without usable entries, even one that is not an
    // object, gives an empty collection.
    if (!section) return std::nullopt;
    PurposeCollection out;
    ForEachEntry(*section, [&out](int id, const Json& entry) {
        Purpose p;
        p.id = id;
        // Field names match in any case here, so "rightToObject" serves as well as
        // "RightToObject"; stacks and vendors need their fields in the exact case, apart from the
        // id.
        p.name = TextOf(MemberAnyCase(entry, "Name"));
        p.consentable = FlagOf(MemberAnyCase(entry, "Consentable"));
        p.rightToObject = FlagOf(MemberAnyCase(entry, "RightToObject"));
        out.emplace(id, std::move(p));
    });
    return out;
}

std::optional<TcfClient::FeatureCollection> TcfClient::ReadFeature(const Json& collection, std::string_view key) {
    const Json* section = Member(collection, key);
    if (!section) return std::nullopt;
    FeatureCollection out;
    ForEachEntry(*section, [&out](int id, const Json& entry) {
        Feature f;
        f.id = id;
        f.name = TextOf(MemberAnyCase(entry, "Name"));
        f.description = TextOf(MemberAnyCase(entry, "Description"));
        f.descriptionLegal = TextOf(MemberAnyCase(entry, "DescriptionLegal"));
        out.emplace(id, std::move(f));
    });
    return out;
}

std::optional<std::map<int, TcfClient::Stack>> TcfClient::ReadStacks(const Json& collection, std::string_view key,
                                                                     const StackLookup& lookup) {
    const Json* section = Member(collection, key);
    if (!section) return std::nullopt;
    std::map<int, Stack> out;
    ForEachEntry(*section, [&](int id, const Json& entry) {
        Stack s;
        s.id = id;
        s.name = ReadJsonString(entry, "name").value_or("");
        s.description = ReadJsonString(entry, "description").value_or("");
        s.purposes = ReadPurposeCollection(ReadJsonIntArray(entry, "purposes"), lookup.Purposes);
        s.specialFeatures = ReadFeatureCollection(ReadJsonIntArray(entry, "specialFeatures"), lookup.SpecialFeatures);
        // When two entries resolve to the same id, emplace keeps the first one met and ignores the
        // other.
        out.emplace(id, std::move(s));
    });
    return out;
}

std::optional<std::map<int, TcfClient::Vendor>> TcfClient::ReadVendors(const Json& collection, std::string_view key,
                                                                       const VendorLookup& lookup) {
    const Json* section = Member(collection, key);
    if (!section) return std::nullopt;
    std::map<int, Vendor> out;
    ForEachEntry(*section, [&](int id, const Json& entry) {
        Vendor v;
        v.id = id;
        v.name = ReadJsonString(entry, "name").value_or("");
        v.purposes = ReadPurposeCollection(ReadJsonIntArray(entry, "purposes"), lookup.Purposes);
        v.specialPurposes = ReadPurposeCollection(ReadJsonIntArray(entry, "specialPurposes"), lookup.SpecialPurposes);
        v.features = ReadFeatureCollection(ReadJsonIntArray(entry, "features"), lookup.Features);
        v.specialFeatures = ReadFeatureCollection(ReadJsonIntArray(entry, "specialFeatures"), lookup.SpecialFeatures);
        // A date that cannot be read is stored as no date, without the warning that lastUpdated
        // gets.
        if (auto text = ReadJsonString(entry, "deletedDate")) v.deletedDateMs = ParseDate(*text);
        v.overflow.httpGetLimit = ReadJsonNumber(entry, "httpGetLimit");
        out.emplace(id, std::move(v));
    });
    return out;
}

TcfClient::PurposeCollection TcfClient::ReadPurposeCollection(const std::vector<int>& ids,
                                                              const std::optional<PurposeCollection>& lookup) {
    return Resolve(ids, lookup);
}

TcfClient::FeatureCollection TcfClient::ReadFeatureCollection(const std::vector<int>& ids,
                                                              const std::optional<FeatureCollection>& lookup) {
    return Resolve(ids, lookup);
}

TcfClient::Purpose TcfClient::ReadPurpose(const Json& info) {
    Purpose p;
    p.id = ReadJsonNumber(info, "id");
    p.name = ReadJsonString(info, "name").value_or("");
    // Both flags are set without looking at info, whereas ReadPurposes reads them from the entry.
    p.consentable = true;
    p.rightToObject = true;
    return p;
}

// Gives milliseconds since 1970 in UTC, or nullopt when the text does not fit the pattern. A space
// may stand for the T, and a time without a zone is taken as UTC. For example,
// "2024-01-15T10:00:00+02:00" is 08:00 UTC and gives 1705305600000.
std::optional<std::int64_t> TcfClient::ParseDate(std::string_view text) {
    // yyyy-MM-ddTHH:mm:ss[.fff][Z|+hh:mm|-hh:mm]
    auto digits = [&text](std::size_t at, std::size_t n, int& out) {
        // Checked before any character is read, so a short text fails here.
        if (at + n > text.size()) return false;
        out = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int year, month, day, hour, minute, second;
    // The size test comes before the separators are indexed, and evaluation stops at the first
    // failure; the numbers are used only after all six were read.
    if (!digits(0, 4, year) || text.size() < 19 || text[4] != '-' || !digits(5, 2, month) || text[7] != '-' ||
        !digits(8, 2, day) || (text[10] != 'T' && text[10] != ' ') || !digits(11, 2, hour) || text[13] != ':' ||
        !digits(14, 2, minute) || text[16] != ':' || !digits(17, 2, second))
        return std::nullopt;
    // Second 60 is let through for leap seconds; timegm carries it into the next minute.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return std::nullopt;
    std::size_t at = 19;
    int millis = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        // Each digit weighs a tenth of the one before, so ".5" gives 500. After three digits the
        // scale is 0, so ".1239" is cut to 123; a point with no digit after it is refused.
        int scale = 100;
        const std::size_t start = at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
            millis += (text[at] - '0') * scale;
            scale /= 10;
            ++at;
        }
        if (at == start) return std::nullopt;
    }
    int offsetMinutes = 0;
    if (at < text.size()) {
        if (text[at] == 'Z' && at + 1 == text.size()) {
            // Z has to be the last character, and an offset has to fill exactly the last six, so
            // "+0200" without the colon is refused.
            at += 1;
        } else if ((text[at] == '+' || text[at] == '-') && text.size() == at + 6 && text[at + 3] == ':') {
            int oh, om;
            if (!digits(at + 1, 2, oh) || !digits(at + 4, 2, om) || oh > 23 || om > 59) return std::nullopt;
            // Positive means ahead of UTC and is subtracted at the end: "+02:00" gives 120,
            // "-05:30" gives -330.
            offsetMinutes = (oh * 60 + om) * (text[at] == '-' ? -1 : 1);
            at += 6;
        } else {
            return std::nullopt;
        }
    }
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // timegm reads the fields as UTC; mktime would shift the result by the device's time zone.
    const std::time_t seconds = timegm(&tm);
    // Widened to 64 bits before the multiplication, as present-day milliseconds do not fit in 32.
    return (static_cast<std::int64_t>(seconds) - offsetMinutes * 60) * 1000 + millis;
}

}  // namespace lm
