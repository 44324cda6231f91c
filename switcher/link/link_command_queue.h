#pragma once
// Plugs the command senders into the device links: each command goes to SendCommand of the link that
// carries commands, with its expected reply or its plain time-out.
#include "switcher/device/command_set.h"

class SwitcherLinks;

CommandSet::Queue LinkCommandQueue(SwitcherLinks &links);
