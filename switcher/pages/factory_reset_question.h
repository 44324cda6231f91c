#pragma once
// What both switcher programs' Switch pages ask before a factory reset: while a screen of the wall
// is spliced the reset is refused with a box that says to cancel the splicing first; otherwise the
// user confirms it.  Both boxes carry the Switch page's caption.
//
// User-interface thread only.
class LanguageTable;
class QWidget;

/// Whether the factory reset may go ahead: false after the refusal (owned by page) or when the
/// user answered anything but Yes to the question (owned by questionOwner).
bool AskFactoryReset(const LanguageTable &language,
                     bool screenSpliced,
                     QWidget *page,
                     QWidget *questionOwner);
