#pragma once
// The page registry of a switcher program: one PageDescriptor per window (the main window first),
// and the list of pages that can appear as tabs of the main tab control with the rule that says
// when each one does.  The program fills both tables; the shell reads them.
#include "switcher/toolkit/gui_utils.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class LanguageTable;
class QWidget;

/// One window of the program.
struct PageDescriptor {
    PageRect rect;            ///< default rectangle; pages are created with it
    QString titleKey;         ///< language key of the title and tab text; empty: fixedTitle
    QString fixedTitle;       ///< a title that no language changes ("GUI-CTRL-UI", "EDID" ...)
    int titleSkip = 0;        ///< leading characters of the title left out
    QPointer<QWidget> window; ///< set while the window exists
    QString className;        ///< copied from the title when the class is registered

    /// The window title in the current language.
    QString title(const LanguageTable &language) const;
};

/// A descriptor titled by a language key (leaving out `skip` leading characters of the title), and
/// one with a title no language changes.
PageDescriptor TitledPage(const char *key, int width, int height, int skip = 0);
PageDescriptor FixedPage(const char *title, int width, int height);

/// A page that can appear as a tab; shown decides, from advanced mode and the program's own state
/// (identified model, matrix size ...), whether it does now.
struct TabPage {
    int descriptor = 0;
    std::function<bool(bool advancedMode)> shown;
};

/// The page numbers (indexes of tabPages) shown as tabs now, in page order.
std::vector<int> TabsShown(const std::vector<TabPage> &tabPages, bool advancedMode);
