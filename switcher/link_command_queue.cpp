#include "switcher/link_command_queue.h"

#include "switcher/switcher_links.h"

CommandSet::Queue LinkCommandQueue(SwitcherLinks &links) {
    return [&links](const DeviceCommand &c) {
        return links.SendCommand(c);
    };
}
