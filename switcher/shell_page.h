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
};

/// The page interface of a window, or null.
ShellPage *AsShellPage(QWidget *window);
