/*
 * Finds a descriptor's window by index, giving null for an index outside the table.
 */
#include "switcher/shell_program.h"

#include <QWidget>

QWidget *ShellProgram::window(int descriptor) const {
    if (descriptor < 0 || descriptor >= int(descriptors.size()))
        return nullptr;
    return descriptors[std::size_t(descriptor)].window;
}
