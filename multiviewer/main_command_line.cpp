/*
 * Puts the command-line globals back to their defaults, then goes through the arguments in order
 * and lets each recognised switch overwrite its field. Because of the reset a second parse keeps
 * nothing of the first, and when a switch is given twice the later one wins.
 */
#include "multiviewer/main_command_line.h"

#include "multiviewer/main_globals.h"

#include "common/qvo_add.h"

namespace MAIN {

namespace {

void resetCommandLine(Globals &s) {
    s.gCmdIniPath.clear();
    s.gCmdTitle.clear();
    s.gCmdLanguage.clear();
    s.gSetupMode = 1;
    s.gSimulate = 0;
    s.gLogPath.clear();
}

/// One switch without its leading "/": the name up to the first ":" and the value after it.
void applySwitch(Globals &s, QString token) {
    while (token.startsWith(QLatin1Char(':')))
        token.remove(0, 1);
    // "i:/home/u/x.ini" splits at its first colon into key "i" and value "/home/u/x.ini"; a token
    // without a colon is all key, with an empty value.
    const qsizetype colon = token.indexOf(QLatin1Char(':'));
    const QString key = Qvo_add::Trim(colon < 0 ? token : token.left(colon)).toLower();
    const QString value =
        Qvo_add::Unquote(Qvo_add::Trim(colon < 0 ? QString() : token.mid(colon + 1)), false, u"\"");
    if (key == u"l")
        s.gCmdLanguage = value;
    else if (key == u"i")
        s.gCmdIniPath = value;
    else if (key == u"t")
        s.gCmdTitle = value;
    else if (key == u"u")
        s.gSetupMode = 0;
    else if (key == u"s")
        s.gSimulate = 1;
    else if (key == u"p")
        s.gLogPath = value;
}

} // namespace

void ParseCommandLine(const QStringList &arguments) {
    Globals &s = g();
    resetCommandLine(s);
    bool first = true;
    for (const QString &argument : arguments) {
        QString token = Qvo_add::Trim(argument);
        const bool isSwitch = token.startsWith(QLatin1Char('/'));
        if (isSwitch || first) {
            while (token.startsWith(QLatin1Char('/')))
                token.remove(0, 1);
            if (!token.isEmpty())
                applySwitch(s, token);
        }
        // Cleared even after an empty or unknown first argument, so a bare word in second place is
        // not read as a switch.
        first = false;
    }
}

} // namespace MAIN
