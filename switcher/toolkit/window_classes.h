#pragma once
// The window classes of a switcher program: one class per page, named after the page's title in
// the language loaded at start-up, with a background brush and the function that makes the
// page's widget.  A program registers its table once at start-up; pages are then created by the
// class name their descriptor copied, so they are found whatever language is loaded later.
//
// Registering a class fails, as it does for the system's window classes, when its name is empty,
// longer than 255 characters or already taken (names compare without regard to case).  Only the
// main window's class decides whether the program can start.
//
// User-interface thread only.
#include "switcher/toolkit/page_registry.h"

#include <QColor>
#include <QHash>
#include <QString>

#include <functional>
#include <vector>

class LanguageTable;
class QWidget;

/// Makes a page's widget under parent (the main window's client area, or another page).
using WindowFactory = std::function<QWidget *(QWidget *parent)>;

/// One entry of a program's class table: the descriptor whose title names the class, its
/// background brush index and its widget maker (none for the main window's class, which the shell
/// makes itself).
struct WindowClass {
    int descriptor = 0;
    int brush = 0;
    WindowFactory create;
};

inline const QString kClassRegistrationError = QStringLiteral("Error: This program requires MS Windows 7.0+");

class WindowClassTable {
  public:
    /// The longest class name a class can be registered under.
    static constexpr int kMaxClassName = 255;
    /// The class-name buffer of a descriptor: 260 characters with the terminator.
    static constexpr int kClassNameBuffer = 260;

    /// Registers one class for the descriptor with that index; false, after the box
    /// kClassRegistrationError (caption: boxCaption, error icon), when the name is refused.
    bool RegisterOneClass(const QString &name,
                          int descriptor,
                          const QColor &background,
                          WindowFactory create,
                          const QString &boxCaption);

    /// Copies each class's title into its descriptor's class name and registers the classes in
    /// table order.  False only when the first class (the main window's) fails; a later failure
    /// shows the box and registration goes on.
    bool RegisterWindowClasses(std::vector<PageDescriptor> &descriptors,
                               const std::vector<WindowClass> &classes,
                               const std::vector<QColor> &brushes,
                               const LanguageTable &language,
                               const QString &boxCaption);

    bool isRegistered(const QString &name) const;

    /// Creates the window of a descriptor from its class: geometry from its rectangle, title in the
    /// current language, the class background; the window is stored in the descriptor.  Null when
    /// the class under its name is not its own (its registration failed) or makes no widget.
    QWidget *CreatePageWindow(std::vector<PageDescriptor> &descriptors,
                              int index,
                              QWidget *parent,
                              const LanguageTable &language) const;

  private:
    struct Entry {
        int descriptor = -1;
        QColor background;
        WindowFactory create;
    };
    QHash<QString, Entry> m_classes; // by lower-case name
};
