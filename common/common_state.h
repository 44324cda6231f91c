#pragma once
// The module globals of the shared modules live in one state object per module (Qvo_add::state(),
// FileAPI::state(), IniFilesAPI::state(), TreeFile::state(), basTONGUE::state() ...), keeping the names the
// modules give them.  ResetCommonState puts all of them back to how a program starts, so that every test
// starts fresh.

/// Resets the state of every shared module (an open folder search is ended).
void ResetCommonState();
