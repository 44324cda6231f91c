/*
 * Casts a window to its page interface; null gives null.
 */
#include "switcher/shell/shell_page.h"

#include <QWidget>

ShellPage *AsShellPage(QWidget *window) {
    return dynamic_cast<ShellPage *>(window);
}
