/*
 * Decides once, in Awake; nothing here switches the object back later.
 */
#include "ui/tools/TabletVisible.h"

#include "ui/screen/Screen.h"

namespace lm {

void TabletVisible::Awake() { GetObject().SetActive(Screen::IsTablet()); }

}  // namespace lm
