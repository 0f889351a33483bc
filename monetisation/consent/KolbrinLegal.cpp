#include "monetisation/consent/KolbrinLegal.h"

namespace lm {

bool KolbrinLegal::IsConsentRegion() { return false; }
bool KolbrinLegal::IsConsentNeed() { return false; }

}  // namespace lm
