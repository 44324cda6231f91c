#include "platform/program_start.h"

#include "platform/button_keys.h"
#include "platform/font_warm_up.h"
#include "platform/form_style.h"
#include "platform/malloc_arenas.h"
#include "platform/wheel_guard.h"

namespace Forms {

void BeforeApplicationObject() {
    LimitMallocArenas(); // first: a thread that has allocated keeps a heap of its own
}

void AfterApplicationObject(const QStringList &faces) {
    StartFontWarmUp(faces);
    UseFormStyle();
    PassWheelOverUnchosenControls();
    PassKeysOverUnchosenButtons();
}

} // namespace Forms
