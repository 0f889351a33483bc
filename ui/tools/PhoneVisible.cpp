/*
 * Decides once, in Awake; nothing here switches the object back later.
 */
#include "ui/tools/PhoneVisible.h"

#include "ui/screen/Screen.h"

namespace lm {

void PhoneVisible::Awake() { GetObject().SetActive(!Screen::IsTablet()); }

}  // namespace lm
