/*
 * Maps a shared control's id to the virtual member that the program's page implements.
 */
#include "switcher/pages/switch_page_base.h"

bool SwitchPageBase::OnSharedCommand(int id) {
    switch (id) {
    case FactoryReset:
        factoryReset();
        return true;
    case Connect:
        connectLink();
        return true;
    case Edid:
        openEdidWindow();
        return true;
    case FindViaLan:
        findViaLan();
        return true;
    case Rs232:
    case Network:
        // Both ids land here, so the id is tested again: 2005 gives kSerialLink (0), 2006
        // kNetworkLink (1).
        chooseLinkType(id == Rs232 ? kSerialLink : kNetworkLink);
        return true;
    case FindViaRs232:
        findViaRs232();
        return true;
    default:
        return false;
    }
}
