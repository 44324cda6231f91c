// The multiviewer's command line: any arguments, one per input line.  Every value taken comes
// from an argument, and parsing the same arguments again gives the same settings.
#include "multiviewer/main_command_line.h"
#include "multiviewer/main_globals.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <tuple>

namespace {

auto parsed(const QStringList &arguments) {
    MAIN::ResetGlobals();
    MAIN::ParseCommandLine(arguments);
    const MAIN::Globals &s = MAIN::g();
    return std::make_tuple(s.gCmdLanguage, s.gCmdIniPath, s.gCmdTitle, s.gLogPath, s.gSetupMode, s.gSimulate);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList arguments = text.split(u'\n');
    const auto first = parsed(arguments);
    if (parsed(arguments) != first)
        std::abort();
    for (const QString &value :
         {std::get<0>(first), std::get<1>(first), std::get<2>(first), std::get<3>(first)}) {
        if (!value.isEmpty() && !text.contains(value))
            std::abort();
    }
    return 0;
}
