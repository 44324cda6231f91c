#pragma once
// Shows a link's message box without blocking the caller.
#include "switcher/link/link_texts.h"

/// User-interface thread: shows message as a non-modal box that deletes itself when closed.
void ShowLinkMessageBox(const LinkMessage &message);
