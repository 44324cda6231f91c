#pragma once
// The program's command line: switches "/" + letter, with ":" and a value where one is taken.
//
//   /l:code  language          /i:file  settings file      /t:text  window title
//   /p:file  protocol log      /u       end-user mode      /s       simulator
//
// Arguments are read one at a time, so a value is everything after the first ":" of its argument and
// may hold "/" (a path such as /i:/home/u/x.ini).  Only the first argument may leave out the leading
// "/": the program started with the single word s runs the simulator.
#include <QStringList>

namespace MAIN {

/// Sets gSetupMode, gCmdLanguage, gCmdIniPath, gCmdTitle, gLogPath and gSimulate from the arguments
/// (without the program's own name).  Unknown switches and other words are ignored.
void ParseCommandLine(const QStringList &arguments);

} // namespace MAIN
