/*
 * Runs one test again in a child process whose desktop has the wanted size. On() and OnDisplay()
 * are called at the start of a test: they return true where the desktop already fits, otherwise
 * they start the child and return false so that the parent's copy of the test ends. In the child
 * the same test reaches the same call, and an environment variable tells it that it is the child.
 * Run() sets the size through an offscreen configuration file, RunOnDisplay() through a virtual X
 * server started by a shell script.
 */
#include "testkit/screen_child.h"

#include "testkit/started_processes.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ScreenChild {

namespace {

// Only the presence of these variables is tested, not their value. They are separate because the
// two kinds of child get their desktop in different ways.
constexpr const char *kChildMarker = "VELTARO_SCREEN_CHILD";
constexpr const char *kDisplayMarker = "VELTARO_DISPLAY_CHILD";

// Starts a virtual X display of the size (on the first free display number, which the server
// tells), then the window manager, waits until the window manager has taken the display, and runs
// the command there; everything it started goes with it.
constexpr const char *kDisplayScript = R"(
size=$1; shift
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
trap 'kill $wm $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$dir"' EXIT
for i in $(seq 400); do [ -s "$dir/display" ] && break; sleep 0.05; done
[ -s "$dir/display" ] || { echo "no X display started"; cat "$dir/xvfb.log"; exit 1; }
export DISPLAY=:$(head -n 1 "$dir/display")
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for i in $(seq 400); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
done
"$@"
)";

// Runs the test in a child process with the environment, its command line behind the wrapper's.
void runChild(const QString &testName, const QProcessEnvironment &env, const QStringList &wrapper) {
    // The wrapper comes first and gets the test program and its filter as trailing arguments; with
    // an empty wrapper the test program itself is the command.
    const QStringList command = wrapper + QStringList{QCoreApplication::applicationFilePath(),
                                                      QStringLiteral("--gtest_filter=") + testName};
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(command.first(), command.mid(1));
    // Allows five minutes, in milliseconds, for the whole child, the start of the display
    // included.
    ASSERT_TRUE(child.waitForFinished(300000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // An exit code of 0 is not enough: GoogleTest also exits with 0 when the filter matches no
    // test or the test skips itself. This line appears only when exactly one test ran and passed.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test."))) << output.toStdString();
}

} // namespace

bool InChild() {
    return qEnvironmentVariableIsSet(kChildMarker);
}

void Run(const QString &testName, const QSize &screen) {
    SKIP_WHERE_NO_PROCESS_CAN_START();
    // Lives until Run() returns, which is after the child has finished, so the configuration file
    // is there when the child reads it.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString config = folder.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2,)"
                              R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(screen.width())
                   .arg(screen.height())
                   .toUtf8());
    // Closing writes out what is still buffered; the child must find the whole file.
    file.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QLatin1String(kChildMarker), QStringLiteral("1"));
    runChild(testName, env, {});
}

bool On(const QSize &screen, const QString &testName) {
    if (QGuiApplication::primaryScreen()->availableGeometry().size() == screen)
        return true;
    // A child with the wrong size reports a failure instead of calling Run(), which would start
    // child after child without end.
    if (InChild())
        ADD_FAILURE() << "the screen configuration was not taken";
    else
        Run(testName, screen);
    return false;
}

void RunOnDisplay(const QString &testName, const QSize &screen) {
    SKIP_WHERE_NO_PROCESS_CAN_START();
    for (const char *tool : {"Xvfb", "openbox", "xprop"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QLatin1String(kDisplayMarker), QStringLiteral("1"));
    // The system libraries of the X11 platform (D-Bus among them) keep memory until the end.
    const QString sanitizer = env.value(QStringLiteral("ASAN_OPTIONS"));
    // Adds to options already set instead of replacing them: "a=1" becomes "a=1:detect_leaks=0".
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               sanitizer + (sanitizer.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
    // After -c and the script, sh takes the next word as $0, hence the second "sh". The size, such
    // as 1366x768, becomes $1; the script shifts it away and runs the remaining words, the test's
    // command line.
    runChild(testName,
             env,
             {QStringLiteral("sh"),
              QStringLiteral("-c"),
              QLatin1String(kDisplayScript),
              QStringLiteral("sh"),
              QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height())});
}

bool OnDisplay(const QSize &screen, const QString &testName) {
    // The marker is checked before the size: an ordinary desktop may happen to have the right size
    // and still lack the window manager the test relies on.
    if (!qEnvironmentVariableIsSet(kDisplayMarker)) {
        RunOnDisplay(testName, screen);
        return false;
    }
    if (QGuiApplication::primaryScreen()->availableGeometry().size() == screen)
        return true;
    ADD_FAILURE() << "the display is not the size asked for";
    return false;
}

} // namespace ScreenChild
