#pragma once
// What a program built on the switcher shell brings: its windows (page registry and class table),
// its tab pages, the order in which pages are built, told about advanced mode and given new texts,
// its accelerator keys and commands, its timers, and the hooks where the shell reaches the
// program's own state.  Each switcher program fills one in its own folder with its own pages
// and classes.
#include "switcher/shell/shell_page.h"
#include "switcher/toolkit/page_registry.h"
#include "switcher/toolkit/window_classes.h"

#include "platform/ui_clock.h"

#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class MainWindow;
class QKeyEvent;
class QWheelEvent;
struct StoreMessage;

/// An accelerator of the main window: keys and the command id it sends.
struct Accelerator {
    QKeySequence keys;
    int command = 0;
};

/// A command of the main window (from an accelerator).
struct ShellCommand {
    int id = 0;
    std::function<void(MainWindow &)> run;
};

/// A timer of the main window, by id.  Started with the window when startWithWindow is set, else by
/// MainWindow::SetTimer; it repeats until killed (handlers kill one-shot timers themselves).
struct ShellTimer {
    int id = 0;
    int periodMs = 0;
    bool startWithWindow = false;
    std::function<void(MainWindow &)> expired;
};

/// One window the page build creates: the descriptor and the descriptor of its parent page (-1: the
/// main window's client area).
struct PageBuildStep {
    int descriptor = 0;
    int parentDescriptor = -1;
};

struct ShellHooks {
    /// The caption's title text (FormatCaptionTitle with the program's model table).
    std::function<QString()> captionTitle;
    /// The language combo's list and the index of the current language (-1: none).
    std::function<std::pair<QStringList, int>()> languageList;
    /// Loads a language: 0 failed, 1 loaded, 2 it was the current one already.
    std::function<int(const QString &language)> loadLanguage;
    /// After a new language was loaded and the pages took its texts.
    std::function<void()> languageLoaded;
    /// Before the pages are created: the port tables for the current matrix size.
    std::function<void()> allocPortTables;
    /// After the pages were created and told about advanced mode (the port panel's layout mode).
    std::function<void()> pagesBuilt;
    /// After advanced mode changed, before the pages are told.
    std::function<void(bool advanced)> advancedModeChanged;
    /// A tab change is about to happen: true refuses it (the program has told the user why).
    std::function<bool()> refuseTabChange;
    /// A tab page became the current page.
    std::function<void(int page)> tabPageShown;
    /// Keys and wheel turns that no control took: true when the program used them.
    std::function<bool(QKeyEvent *event)> forwardKey;
    std::function<bool(QWheelEvent *event)> forwardWheel;
    /// The end of the program, in this order (WM_DESTROY): before the save, the save, the quit.
    std::function<void()> beforeShutdown;
    std::function<void()> saveConfig;
    std::function<void()> quit;
};

struct ShellProgram {
    QString appNameKey;                      ///< language key of the program's name
    std::vector<PageDescriptor> descriptors; ///< descriptor 0 is the main window
    std::vector<WindowClass> classes;        ///< registration order; the first is the main window's
    std::vector<TabPage> tabPages;           ///< page numbers are indexes here
    int languagePage = 0;                    ///< the tab page on which the language list shows
    int followerDescriptor = -1; ///< a top-level page kept at the main window's right edge in advanced mode
    /// The follower shows exactly while advanced mode is on; closing it turns advanced mode off.
    bool followerShowsInAdvancedMode = false;
    /// Pages sized to the main window's client area below the tab strip; each never smaller than
    /// its minimum size, which holds its contents (the page area then scrolls it).  A page that
    /// scrolls its contents itself is one of these, so that its own scroll bars show.
    std::vector<int> clientSizedDescriptors;
    /// The main window's size follows the pages: it shows the largest tab page built with the
    /// window whole, within the screen's available area, until the user sizes the window.
    bool windowFitsPages = false;
    std::vector<int> destroyOrder;         ///< descriptors a page build destroys
    std::vector<PageBuildStep> buildOrder; ///< windows a page build creates
    /// Pages of the build order made only when first shown or first asked for (window()), with the
    /// windows inside them; until then the page does not exist (its hooks are empty).  A program
    /// lists pages that take what they show from the program's state when they are made.  A window
    /// inside a page may be listed too: it then waits on its own, its page built, until asked for,
    /// and is made hidden (the program shows it).
    std::vector<int> builtOnDemand;
    /// Pages of builtOnDemand that the device's replies do not build (BuildWaitingPages leaves them
    /// waiting): what a reply brings for them is kept in the program's state, and the page shows it
    /// from there when it is made.  Their windows stay unbuilt through a read-all the user does not
    /// watch on them.
    std::vector<int> filledFromState;
    /// The part of a page of filledFromState that lives while the page waits, by descriptor (set
    /// with the page's maker, setPageFactory): it stands in for the page in the calls a page build
    /// (Unplug), advanced mode and a language change make, so that it follows them as the page would.
    std::map<int, ShellPage *> pageStates;
    /// Pages of the build order that a page build makes only once the main window has been drawn:
    /// until its first paint they wait as the pages built on demand do, right after it they are
    /// made, before the work that follows the first paint, and from then on they are built with the
    /// window.  A program lists pages that are not shown at start but follow what happens from the
    /// first paint on.
    std::vector<int> builtAfterFirstPaint;
    std::vector<int> advancedModeOrder; ///< pages told about advanced mode, in order
    std::vector<int> textRefreshOrder;  ///< pages given new texts after a language change
    std::vector<Accelerator> accelerators;
    std::vector<ShellCommand> commands;
    std::vector<ShellTimer> timers;
    /// The time base of the main window's timers, its busy gate and the pages' clocks: the real one
    /// in a program; a test may put its own here before the main window is made.
    UiClock *clock = &UiClock::real();
    ShellHooks hooks;

    /// The window of a descriptor, or null; a page waiting to be built on demand is built first.
    QWidget *window(int descriptor) const;
    /// The page interface of a descriptor's window (window()), or null.
    ShellPage *page(int descriptor) const;
    /// The window of a descriptor while it exists: a page still waiting stays unbuilt (null).
    QWidget *builtWindow(int descriptor) const;
    /// Builds a waiting page and returns it (set by the main window while it has pages waiting).
    std::function<QWidget *(int descriptor)> buildWaitingPage;
    /// Replaces the maker of a window (before the main window is made; after followerDescriptor is
    /// set).  A window of its own that it makes, owned by the main window, fits the screen each
    /// time it shows (Forms::FitToScreenWhenShown), the follower excepted.
    void setPageFactory(int descriptor, WindowFactory factory);
    /// Replaces the maker of a page with one whose page keeps a part of itself while it waits
    /// (pageStates; a maker set without one leaves the page none).
    void setPageFactory(int descriptor, WindowFactory factory, ShellPage *state);
    /// The part of a page kept while it waits (pageStates), or null.
    ShellPage *pageState(int descriptor) const;
};

/// The shell's language list and language loading over a program's settings store (its
/// FillLanguageList and LoadLanguageBySelection).
template <typename Store> void PlugLanguageHooks(ShellHooks &hooks, Store &store) {
    hooks.languageList = [&store] {
        const auto list = store.FillLanguageList();
        return std::pair{list.names, list.selected};
    };
    hooks.loadLanguage = [&store](const QString &language) {
        return store.LoadLanguageBySelection(language);
    };
}

/// How a program's settings store tells the user something (its showMessage hook): a box with an
/// OK button over the window the user works in (the topmost modal dialog, else the active window),
/// with the error icon for a failure and the warning icon otherwise.  The box at the program's end
/// (config.ini could not be written) is one of these.
void ShowStoreMessage(const StoreMessage &message);

/// Re-applies the port panel's stored layout mode after a page build: the panel steps the mode
/// forward when it applies it, so the stored mode is stepped back first (mode 0, or anything
/// below, comes back as mode 0 after wrapping from 5).  Without a panel the mode is left alone.
void ReapplyLayoutMode(int32_t &mode, const std::function<void()> &applyLayoutMode);
