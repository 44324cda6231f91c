#include "multiviewer/main_command_line.h"

#include "multiviewer/main_globals.h"

#include <gtest/gtest.h>

namespace {

using MAIN::g;

struct Expected {
    int setupMode = 1;
    int simulate = 0;
    QString language;
    QString iniPath;
    QString title;
    QString logPath;
};

void expectSwitches(const Expected& e)
{
    EXPECT_EQ(g().gSetupMode, e.setupMode);
    EXPECT_EQ(g().gSimulate, e.simulate);
    EXPECT_EQ(g().gCmdLanguage, e.language);
    EXPECT_EQ(g().gCmdIniPath, e.iniPath);
    EXPECT_EQ(g().gCmdTitle, e.title);
    EXPECT_EQ(g().gLogPath, e.logPath);
}

TEST(CommandLine, Switches)
{
    struct Case {
        QStringList arguments;
        Expected expected;
    };
    const Case cases[] = {
        {{}, {}},
        {{"/L:en", "/S"}, {.simulate = 1, .language = "en"}},
        {{"/u", "/p:log.txt"}, {.setupMode = 0, .logPath = "log.txt"}},
        {{"/i:/home/u/Veltaro/my.ini"}, {.iniPath = "/home/u/Veltaro/my.ini"}},
        {{"/i:C:\\Data\\my.ini"}, {.iniPath = "C:\\Data\\my.ini"}},
        {{"/t:\"Hall 2\""}, {.title = "Hall 2"}},
        {{"/t:Hall 2/3"}, {.title = "Hall 2/3"}}, // a value is taken whole, "/" included
        {{"/t:  \"Hall \"2\"  "}, {.title = "Hall \"2"}},
        {{"/t:\"unclosed"}, {.title = "unclosed"}},
        {{"/t:"}, {}},
        {{"/t"}, {}},
        {{"/x:1", "/debug", "/", "//", ""}, {}},
        {{"s"}, {.simulate = 1}},                 // the first argument may leave out the "/"
        {{"/u", "s"}, {.setupMode = 0}},          // later words without "/" are no switches
        {{"//s", "/:u"}, {.setupMode = 0, .simulate = 1}},
        {{"/l:en", "/l:RU"}, {.language = "RU"}}, // the later value wins
        {{" /p : trace.log "}, {.logPath = "trace.log"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        MAIN::ResetGlobals();
        MAIN::ParseCommandLine(c.arguments);
        expectSwitches(c.expected);
    }
}

TEST(CommandLine, EveryParseStartsFromTheDefaults)
{
    MAIN::ResetGlobals();
    MAIN::ParseCommandLine({"/u", "/s", "/l:EN", "/i:x.ini", "/t:T", "/p:p.log"});
    MAIN::ParseCommandLine({});
    expectSwitches({});
}

} // namespace
