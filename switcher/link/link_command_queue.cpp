/*
 * Wraps SendCommand in a callable holding a reference: links must outlive it.
 */
#include "switcher/link/link_command_queue.h"

#include "switcher/link/switcher_links.h"

CommandSet::Queue LinkCommandQueue(SwitcherLinks &links) {
    return [&links](const DeviceCommand &c) { return links.SendCommand(c); };
}
