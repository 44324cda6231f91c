/*
 * Turns a button id into a call of one of the page's plugged-in actions; the result tells the
 * caller whether the id was one of the shared ones.
 */
#include "switcher/pages/signal_page_buttons.h"

#include "switcher/device/port_tables.h"
#include "switcher/shell/shell_page.h"

bool OnSignalPageButton(int id, int parameter, const SignalPageButtonActions &actions) {
    using namespace SignalPageButton;
    if (id == actions.allOutputsToTypeId) {
        actions.allOutputsToType();
        return true;
    }
    if (id == actions.allOutputsToTypeId + 1) {
        actions.allOutputsToFormat();
        return true;
    }
    // With firstId 100, id 103 gives offset 3, AllInputsVga; an id below firstId gives a negative
    // offset and ends in default.
    const int offset = id - actions.firstId;
    switch (offset) {
    case ReadAllInputs:
    case ReadAllOutputs:
        actions.readAll(offset == ReadAllInputs);
        return true;
    case AllInputsDvi:
    case AllInputsVga:
    case AllOutputsDvi:
    case AllOutputsVga: {
        const bool isInput = offset == AllInputsDvi || offset == AllInputsVga;
        const bool dvi = offset == AllInputsDvi || offset == AllOutputsDvi;
        actions.setAllTypes(isInput, dvi ? (isInput ? BoardType::kDvi : BoardType::kHdmi) : BoardType::kVga);
        return true;
    }
    case AllInputOsdOn:
    case AllOutputImport:
    case SaveFactoryData:
        // Offsets 6, 7 and 8 become commands 1024, 1025 and 1026, so these three enumerators must
        // stay consecutive; without an OSD page nothing is sent, yet the id counts as handled.
        if (ShellPage *osd = actions.osdPage())
            osd->Command(kOsdCommandBase + offset - AllInputOsdOn, parameter);
        return true;
    case FactoryReset:
        if (ShellPage *switchPage = actions.switchPage())
            switchPage->Command(kSwitchFactoryReset, parameter);
        return true;
    case PreviousInputPage:
    case PreviousOutputPage:
    case NextInputPage:
    case NextOutputPage:
        actions.turnPage(id);
        return true;
    default:
        return false;
    }
}
