// The store's file on the device, as the purchasing service reads it back at
// its start (engine::sdk::store::ParseStoreState).
//   - a file that is read holds only purchases with a product and an order
//     id, each at the time in milliseconds its entry gives;
//   - writing the state again reads back the same state, and writes the same
//     text once more.

#include <chrono>

#include "engine/json/Json.h"
#include "engine/sdk/PurchasingStandIn.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

namespace st = engine::sdk::store;

std::int64_t Ms(engine::Clock::TimePoint t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

// Whether the entry of the file is this purchase, at the time it gives.
bool Is(const engine::Json& entry, const st::PurchaseData& p) {
    if (!entry.is_object() || entry.value("product", engine::Json()) != p.storeSpecificId ||
        entry.value("order_id", engine::Json()) != p.orderId || entry.value("token", engine::Json()) != p.purchaseToken)
        return false;
    const auto time = entry.find("time_ms");
    if (time == entry.end()) return false;
    if (time->is_number_unsigned()) return Ms(p.purchaseTime) >= 0 && time->get<std::uint64_t>() == std::uint64_t(Ms(p.purchaseTime));
    return time->is_number_integer() && time->get<std::int64_t>() == Ms(p.purchaseTime);
}

// The purchases read from a list are entries of it, in their order.
void CheckList(const engine::Json& file, const char* key, const std::vector<st::PurchaseData>& read) {
    std::size_t next = 0;
    const auto list = file.find(key);
    if (list != file.end() && list->is_array())
        for (const auto& entry : *list)
            if (next < read.size() && Is(entry, read[next])) ++next;
    FUZZ_CHECK(next == read.size(),
               std::string("a purchase read that the file does not hold, or at another time, in ") + key);
    for (const auto& p : read)
        FUZZ_CHECK(!p.storeSpecificId.empty() && !p.orderId.empty(), "a purchase without a product or an order id");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lmfuzz::Setup();
    const std::string_view text = lmfuzz::AsText(data, size);
    const auto state = st::ParseStoreState(text);
    if (!state) return 0;
    const auto file = engine::Json::parse(text.begin(), text.end(), nullptr, false);
    FUZZ_CHECK(file.is_object(), "a store file read from text that is not a JSON object");
    CheckList(file, "owned", state->owned);
    CheckList(file, "unconfirmed", state->unconfirmed);

    const std::string written = st::SerializeStoreState(*state);
    const auto again = st::ParseStoreState(written);
    FUZZ_CHECK(again && *again == *state, "the store file written again reads back otherwise");
    FUZZ_CHECK(st::SerializeStoreState(*again) == written, "the store file written twice differs");
    return 0;
}
