#include "platform/program_start.h"

#include "platform/font_warm_up.h"
#include "platform/form_style.h"
#include "platform/malloc_arenas.h"

#include <QtGlobal>

namespace Forms {

namespace {

// Read by the X platform when the application object opens its connection.
constexpr char kNoSharedMemory[] = "QT_XCB_NO_MITSHM";
bool noSharedMemorySetHere = false;

} // namespace

void SendRepaintsOverTheConnection() {
    if (qEnvironmentVariableIsSet(kNoSharedMemory))
        return; // the user's choice stands
    qputenv(kNoSharedMemory, "1");
    noSharedMemorySetHere = true;
}

void BeforeApplicationObject() {
    LimitMallocArenas(); // first: a thread that has allocated keeps a heap of its own
}

void AfterApplicationObject(const QStringList &faces) {
    if (noSharedMemorySetHere) {
        qunsetenv(kNoSharedMemory);
        noSharedMemorySetHere = false;
    }
    StartFontWarmUp(faces);
    UseFormStyle();
}

} // namespace Forms
