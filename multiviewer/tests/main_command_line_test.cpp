/*
 * Checks how MAIN::ParseCommandLine turns the program's arguments into six global settings. Each
 * case of the table starts from reset globals, parses its arguments and compares the six values,
 * so a switch that also touches another setting is noticed. A further test parses twice in a row
 * to show that the parser restores the defaults itself.
 */
#include "multiviewer/main_command_line.h"

#include "multiviewer/main_globals.h"

#include <gtest/gtest.h>

namespace {

using MAIN::g;

// The cases fill this by position, so the order of the fields must match the braces in the table.
struct Expected {
    int setupMode = 1;
    int simulate = 0;
    QString language;
    QString iniPath;
    QString title;
    QString logPath;
};

void expectSwitches(const Expected &e) {
    EXPECT_EQ(g().gSetupMode, e.setupMode);
    EXPECT_EQ(g().gSimulate, e.simulate);
    EXPECT_EQ(g().gCmdLanguage, e.language);
    EXPECT_EQ(g().gCmdIniPath, e.iniPath);
    EXPECT_EQ(g().gCmdTitle, e.title);
    EXPECT_EQ(g().gLogPath, e.logPath);
}

// Blanks around a switch and its value are dropped, then one quote at each end of the value: from
// "Hall "2" the inner quote stays. Extra slashes or a colon before the letter are skipped, so
// "/:u" works like "/u". Unknown switches and bare slashes change nothing.
TEST(CommandLine, Switches) {
    struct Case {
        QStringList arguments;
        Expected expected;
    };
    // expected: setup mode, simulator, language, settings file, title, protocol log
    const Case cases[] = {
        {{}, {1, 0, "", "", "", ""}},
        {{"/L:en", "/S"}, {1, 1, "en", "", "", ""}},
        {{"/u", "/p:log.txt"}, {0, 0, "", "", "", "log.txt"}},
        {{"/i:/home/u/Veltaro/my.ini"}, {1, 0, "", "/home/u/Veltaro/my.ini", "", ""}},
        {{"/i:C:\\Data\\my.ini"}, {1, 0, "", "C:\\Data\\my.ini", "", ""}},
        {{"/t:\"Hall 2\""}, {1, 0, "", "", "Hall 2", ""}},
        {{"/t:Hall 2/3"}, {1, 0, "", "", "Hall 2/3", ""}}, // a value is taken whole, "/" included
        {{"/t:  \"Hall \"2\"  "}, {1, 0, "", "", "Hall \"2", ""}},
        {{"/t:\"unclosed"}, {1, 0, "", "", "unclosed", ""}},
        {{"/t:"}, {1, 0, "", "", "", ""}},
        {{"/t"}, {1, 0, "", "", "", ""}},
        {{"/x:1", "/debug", "/", "//", ""}, {1, 0, "", "", "", ""}},
        {{"s"}, {1, 1, "", "", "", ""}},       // the first argument may leave out the "/"
        {{"/u", "s"}, {0, 0, "", "", "", ""}}, // later words without "/" are no switches
        {{"//s", "/:u"}, {0, 1, "", "", "", ""}},
        {{"/l:en", "/l:RU"}, {1, 0, "RU", "", "", ""}}, // the later value wins
        {{" /p : trace.log "}, {1, 0, "", "", "", "trace.log"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        MAIN::ResetGlobals();
        MAIN::ParseCommandLine(c.arguments);
        expectSwitches(c.expected);
    }
}

TEST(CommandLine, EveryParseStartsFromTheDefaults) {
    MAIN::ResetGlobals();
    MAIN::ParseCommandLine({"/u", "/s", "/l:EN", "/i:x.ini", "/t:T", "/p:p.log"});
    // No reset in between: the values of the first call must be cleared by the parser itself.
    MAIN::ParseCommandLine({});
    expectSwitches({1, 0, "", "", "", ""});
}

} // namespace
