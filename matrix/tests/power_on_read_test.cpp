// The power-on read on a clock the test turns: the wait after power-on reports, the answered-port
// table, the result line and the log's bytes, the switch off, and a log that cannot be written.
#include "matrix/power_on_read.h"
#include "matrix/tests/manual_power_on_clock.h"

#include "switcher/device/port_tables.h"
#include "switcher/files/settings_folders.h"

#include "testkit/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The read under test runs on a clock turned by hand and logs into temporary folders. The seams
// only record that they were called, with the clock's time, a count or the text, so a test can
// check what was asked for and when.
class PowerOnReadTest : public ::testing::Test {
  protected:
    PowerOnReadTest() : folders{m_user.path(), m_program.path()}, read(tables, folders) {
        auto owned = std::make_unique<ManualPowerOnClock>();
        // The raw pointer is taken before the move, because afterwards the unique_ptr is empty and
        // the read owns the clock.
        clock = owned.get();
        read.setClock(std::move(owned));
        read.seams.readAll = [this] { readsAt << clock->nowMs(); };
        read.seams.clearSendQueues = [this] { ++clears; };
        read.seams.showError = [this](const QString &text) { errors << text; };
        read.gb_PowerOnLog = true;
    }
    void advance(qint64 ms) { clock->advance(ms); }
    // A file that cannot be opened gives an empty array, so a missing log and an empty one look
    // alike to a test.
    QByteArray log() const {
        QFile file(read.logPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    /// A finished read where every port except these answered.
    void readWithSilent(const QList<int> &silentPositions) {
        read.HandlePowerOnAutoRead(1);
        advance(qint64(read.gi_PowerOnWaitSec) * 1000);
        for (int p = 0; p < tables.gi_InputNum + tables.gi_OutputNum; ++p)
            if (!silentPositions.contains(p))
                read.MarkPowerOnPortRead(p);
    }

    // Members are built in this order: folders needs the paths of both temporary folders, and read
    // needs tables and folders, so those must stay declared before it.
    QTemporaryDir m_user;
    QTemporaryDir m_program;
    SettingsFolders folders;
    PortTables tables;
    ManualPowerOnClock *clock = nullptr;
    PowerOnRead read;
    QList<qint64> readsAt;
    int clears = 0;
    QStringList errors;
};

} // namespace

TEST_F(PowerOnReadTest, AReportDuringTheWaitRestartsIt) {
    read.HandlePowerOnAutoRead(1);
    advance(5000);
    read.HandlePowerOnAutoRead(1);
    // Runs the clock to 45 s, past both 20 s and 25 s, so a first wait left running would show as
    // a second entry in readsAt.
    advance(40000);
    EXPECT_EQ(readsAt, QList<qint64>{25000}) << "one read, 20 s after the second report";
    EXPECT_EQ(clears, 2);
    EXPECT_TRUE(read.readActive());
    EXPECT_EQ(log(),
              "\r\r\n---->@2026-03-01,08:00:00: Power ON"
              "\r\r\n---->@2026-03-01,08:00:05: Power ON"
              "\r\r\n     @2026-03-01,08:00:25: Read Info...");
}

TEST_F(PowerOnReadTest, ResultNamesTheSilentPortsInputsFirst) {
    // Positions count the inputs first and from zero: with 8 inputs, 2 and 4 are IN-3 and IN-5,
    // while 8 is the first output, OUT-1.
    struct {
        QList<int> silent;
        const char *body;
    } const cases[] = {
        {{2, 4, 8}, " IN-3/5 NG! OUT-1 NG!"},
        {{}, " All Ports OK!"},
        {{9, 15}, " OUT-2/8 NG!"},
    };
    for (const auto &c : cases) {
        std::vector<bool> answered(16, true);
        for (int p : c.silent)
            answered[std::size_t(p)] = false;
        EXPECT_EQ(PowerOnRead::ResultBody(answered, 8, 8), c.body);
    }
    readWithSilent({2, 4, 8});
    read.WritePowerOnReadResult(false);
    EXPECT_TRUE(log().endsWith("\r\r\n     @2026-03-01,08:00:20:  IN-3/5 NG! OUT-1 NG!\r\r\n"))
        << log().toStdString();
}

TEST_F(PowerOnReadTest, ANewPowerOnWritesTheUnfinishedReadFirstAndAnExitCarriesItsMark) {
    readWithSilent({});
    // The clock still stands at 20 s, so the old read's result and the new report carry the same
    // time.
    read.HandlePowerOnAutoRead(1);
    EXPECT_FALSE(read.readActive());
    const QByteArray afterPowerOn = log();
    EXPECT_TRUE(afterPowerOn.endsWith(" All Ports OK!\r\r\n\r\r\n---->@2026-03-01,08:00:20: Power ON"))
        << afterPowerOn.toStdString();
    read.WritePowerOnReadResult(true);
    EXPECT_TRUE(log().endsWith(" All Ports OK! ***NOW EXIT APP*** \r\r\n"));
}

TEST_F(PowerOnReadTest, MarksBeyondTheTablesCountsAreDropped) {
    read.HandlePowerOnAutoRead(1);
    advance(20000);
    // The matrix grew after the read started; its answers reach beyond the table.
    tables.gi_InputNum = 16;
    tables.gi_OutputNum = 16;
    tables.AllocPortTables();
    // Positions 16 to 31 lie past the 8 + 8 ports the read started with, and the -1 below tries
    // the other end.
    for (int p = 0; p < 32; ++p)
        read.MarkPowerOnPortRead(p);
    read.MarkPowerOnPortRead(-1);
    read.WritePowerOnReadResult(false);
    EXPECT_TRUE(log().endsWith(" All Ports OK!\r\r\n"));
}

TEST_F(PowerOnReadTest, WithTheSwitchOffNothingIsWritten) {
    read.gb_PowerOnLog = false;
    EXPECT_FALSE(read.AppendPowerOnLog(QStringLiteral("x")));
    read.WritePowerOnReadResult(true);
    EXPECT_FALSE(QFile::exists(read.logPath()));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(PowerOnReadTest, AnUnopenableLogShowsTheBoxAndTheReadGoesOn) {
    // A folder that bears the log's name makes opening it as a file fail.
    ASSERT_TRUE(QDir(m_program.path()).mkdir(QString::fromLatin1(PowerOnRead::kLogFileName)));
    read.HandlePowerOnAutoRead(1);
    advance(20000);
    EXPECT_EQ(readsAt.size(), 1);
    // One box for the power-on line and one for the read line; the read itself still ran.
    EXPECT_EQ(errors, QStringList({"Save config file fail!", "Save config file fail!"}));
}
