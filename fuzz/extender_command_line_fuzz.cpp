// The extender's command line: any arguments, one per input line.  The language taken comes from
// the arguments (those that follow a switch join its value with a blank), and parsing the same
// arguments again gives the same language.
#include "extender/bas_main.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList arguments = text.split(u'\n');
    basMAIN::ParseCommandLine(arguments);
    const QString language = basMAIN::state().gCmdLanguage;
    basMAIN::ParseCommandLine(arguments);
    if (basMAIN::state().gCmdLanguage != language ||
        (!language.isEmpty() && !arguments.join(u' ').contains(language)))
        std::abort();
    return 0;
}
