#pragma once
// What the shell asks of every page it creates.  A page widget implements this interface beside
// QWidget; the shell finds it with dynamic_cast, so a window that does not implement it (a plain
// widget) is simply left out of these calls.
//
// User-interface thread only.
class QWidget;

class ShellPage {
  public:
    virtual ~ShellPage() = default;

    /// Shows or hides the page's advanced controls.
    virtual void ApplyAdvancedMode(bool advanced) { (void)advanced; }
    /// Takes the current language's texts after a language change.
    virtual void RefreshTexts() {}
    /// A command from another window (the main window's accelerators, another page), with its
    /// parameter (-1 from the shell's auto-connect and language change, 255 from forwarded keys).
    virtual void Command(int id, int parameter) { (void)id, (void)parameter; }
    /// The page is being replaced: it lets go of every hook and signal through which the program
    /// reaches it, before its successor plugs in.  The page itself goes later, once control is
    /// back in the main loop (a box of its own may still be open).
    virtual void Unplug() {}
};

/// The page interface of a window, or null.
ShellPage *AsShellPage(QWidget *window);
