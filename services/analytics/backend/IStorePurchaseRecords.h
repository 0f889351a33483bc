#pragma once
// What the purchase analytics reads of the store facade: the records of the
// last purchase attempt.

#include <string>
#include <vector>

#include "monetisation/store/BuyProductSink.h"
#include "monetisation/store/BuyProductSource.h"

namespace lm {

class IStorePurchaseRecords {
public:
    virtual ~IStorePurchaseRecords() = default;
    // "none" when the attempt named no placement.
    virtual std::string GetLastPlacement() const = 0;
    virtual BuyProductSink GetLastSink() const = 0;
    virtual std::vector<BuyProductSource> GetLastSources() const = 0;
};

}  // namespace lm
