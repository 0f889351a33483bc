/*
 * Stores a catalogue entry as given and checks its product type only when GetProductType is
 * called.
 */
#include "monetisation/store/KolbrinBuilderProduct.h"

#include <stdexcept>
#include <utility>

namespace lm {

KolbrinBuilderProduct::KolbrinBuilderProduct(std::string id, KolbrinProductType kolbrinProductType,
                                             std::map<KolbrinIdsType, std::string> storeIds, float defaultPrice,
                                             std::string name, std::string description,
                                             KolbrinProductFuncType kolbrinProductFuncType)
    : Id(std::move(id)),
      ProductType(kolbrinProductType),
      StoreIds(std::move(storeIds)),
      ProductFuncType(kolbrinProductFuncType),
      DefaultPrice(defaultPrice),
      Name(std::move(name)),
      Description(std::move(description)) {}

// The ProductType field is public and an enum can hold any cast integer, so the range is tested on
// each read: 2 passes as Subscription, while 3 throws with the text "product type 3".
KolbrinProductType KolbrinBuilderProduct::GetProductType() const {
    const int v = static_cast<int>(ProductType);
    if (v < 0 || v > 2) throw std::out_of_range("product type " + std::to_string(v));
    return ProductType;
}

}  // namespace lm
