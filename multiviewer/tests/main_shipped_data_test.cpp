// The models and layouts files that ship beside the program (as copied into the build's bin/).
#include "multiviewer/main_globals.h"
#include "multiviewer/main_layouts.h"
#include "multiviewer/main_models.h"

#include "common/bas_tongue.h"

#include "platform/app_folders.h"

#include <QHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using MAIN::g;

// Loads the real files through LoadModels and BuildLayouts, so an entry added to them is checked
// without a change to the tests. The globals and the language state outlive a single test, so they
// are reset both before and after it.
class ShippedData : public ::testing::Test {
  protected:
    void SetUp() override {
        MAIN::ResetGlobals();
        basTONGUE::ResetState();
        // The empty entry at 0 makes EN language 1 and RU language 2, the numbers the tests pass
        // to LocalNames.value().
        basTONGUE::state().gTongueCodes = QStringList{QString(), QStringLiteral("EN"), QStringLiteral("RU")};
        AppFolders::setProgramFolder(QStringLiteral(VELTARO_PROGRAM_DIR));
        MAIN::LoadModels();
        MAIN::BuildLayouts();
    }
    void TearDown() override {
        AppFolders::setProgramFolder(QString());
        basTONGUE::ResetState();
        MAIN::ResetGlobals();
    }
};

TEST_F(ShippedData, ModelsAreComplete) {
    const auto &models = g().gModels;
    // Entry 0 is skipped by the loop below, so a size of 5 means four real models.
    ASSERT_GE(models.size(), 5);
    bool severalOutputsWithWall = false;
    bool microphonesAndKVM = false;
    for (int i = 1; i < models.size(); ++i) {
        const MAIN::DeviceModel &m = models.at(i);
        SCOPED_TRACE(m.Name.toStdString());
        EXPECT_TRUE(m.VersionQuery.split('|').contains("VERSION")); // the keep-alive waits for its reply
        EXPECT_TRUE(m.Id == 1 || m.Id == 2);
        // Compares two truth values, so it fails both ways: for Id 1 with several outputs and for
        // Id 2 with a single one.
        EXPECT_EQ(m.Id == 1, m.outputCount() == 1); // set 1 addresses no output
        EXPECT_FALSE(m.LocalNames.value(1).isEmpty());
        EXPECT_FALSE(m.LocalNames.value(2).isEmpty());
        ASSERT_GE(m.inputCount(), 1);
        for (int n = 1; n <= m.inputCount(); ++n) { // the simulator's routing reads the code's last digit
            // HDMI4 passes, while HDMI0 and HDMI10 fail: exactly one digit from 1 to 9 may follow
            // the capital letters.
            EXPECT_TRUE(QRegularExpression("^[A-Z]+[1-9]$").match(m.InputCodes.at(n)).hasMatch()) << n;
            // An input's name is the same in every language: no language's own letters.
            EXPECT_TRUE(QRegularExpression("^[ -~]+$").match(m.DefaultInputNames.at(n)).hasMatch())
                << m.DefaultInputNames.at(n).toStdString();
        }
        EXPECT_TRUE(m.ComBauds.contains(m.DefaultComBaud));
        // Gathered over the models and checked after the loop, so the two features may come from
        // different models.
        severalOutputsWithWall |= m.outputCount() > 1 && m.VideoWallSupport == 1;
        microphonesAndKVM |= m.MicsNumber > 0 && m.KVM > 0;
    }
    EXPECT_TRUE(models.at(1).outputCount() == 1);
    EXPECT_TRUE(severalOutputsWithWall);
    EXPECT_TRUE(microphonesAndKVM);
}

/// The "MULTIVIEW-SYNC" text the built-in simulator reports after the layout's commands, starting
/// from its default table: the mode and two parameters of that mode (only "SINGLE" for SINGLE).
/// Without an output prefix it stores only MULTIVIEW and PIP settings.
QString simulatedSync(const QString &commands) {
    QHash<QString, QString> table{{"MULTIVIEW", "SINGLE"},
                                  {"PIP POS", "RightBottom"},
                                  {"PIP SIZE", "SMALL"},
                                  {"PBP ASPECT", "16:9"},
                                  {"PBP MODE", "1"},
                                  {"3xWIN ASPECT", "FULL"},
                                  {"3xWIN MODE", "1"},
                                  {"4xWIN ASPECT", "FULL"},
                                  {"4xWIN MODE", "1"}};
    for (const QString &command : commands.split('|')) {
        QStringList words = command.split(' ', Qt::SkipEmptyParts);
        if (words.size() < 3 || words.at(0) != u"SET")
            return "?";
        // At least three words were required above, so one is still left for takeLast() once SET
        // and OUT1 are gone.
        words.removeFirst();
        // "SET PBP MODE 2" without a prefix is passed over and the mode stays at its default 1,
        // whereas an unknown key after OUT1 ends in "?" below.
        if (words.first() == u"OUT1")
            words.removeFirst();
        else if (words.first() != u"MULTIVIEW" && words.first() != u"PIP")
            continue;
        const QString value = words.takeLast();
        const QString key = words.join(' ');
        // Without this check table[key] would quietly add a misspelt key, and the result would
        // still show the default.
        if (!table.contains(key))
            return "?";
        table[key] = value;
    }
    const QString mode = table.value("MULTIVIEW");
    if (mode == u"SINGLE")
        return mode;
    const QStringList params = mode == u"PIP" ? QStringList{"POS", "SIZE"} : QStringList{"ASPECT", "MODE"};
    // For example, "SET OUT1 MULTIVIEW PIP|SET OUT1 PIP POS LeftTop" gives "PIP LeftTop SMALL",
    // the size coming from the default table.
    return mode + ' ' + table.value(mode + ' ' + params[0]) + ' ' + table.value(mode + ' ' + params[1]);
}

TEST_F(ShippedData, LayoutsMatchTheSimulator) {
    const auto &layouts = g().gLayouts;
    ASSERT_GE(layouts.size(), 10);
    for (int i = 1; i < layouts.size(); ++i) {
        const MAIN::LayoutEntry &entry = layouts.at(i);
        SCOPED_TRACE(entry.Id.toStdString());
        // With a repeated id the search could give only one of the two indexes, so the other entry
        // would fail here.
        EXPECT_EQ(MAIN::FindLayout(entry.Id), i); // ids are unique
        EXPECT_EQ(entry.WinW[1] > 0, true);
        // The id's first character is the number of windows: "2-8-M" needs a width for windows 1
        // and 2 and none for 3 and 4.
        const int windows = entry.Id.left(1).toInt();
        for (int w = 1; w <= 4; ++w)
            EXPECT_EQ(entry.WinW[w] > 0, w <= windows) << w;
        EXPECT_FALSE(entry.LocalNames.value(1).isEmpty());
        EXPECT_FALSE(entry.LocalNames.value(2).isEmpty());
        EXPECT_FALSE(entry.Image.isEmpty());
        for (int set : {1, 2}) {
            // A copy, because replace() below changes the string in place.
            QString commands = entry.Commands[set];
            if (commands.isEmpty())
                continue;
            EXPECT_EQ(commands.contains("OUT%"), set == 2);
            EXPECT_EQ(simulatedSync(commands.replace("OUT%", "OUT1")), entry.SyncString) << set;
        }
    }
}

TEST_F(ShippedData, TheMainWindowsDefaultSlotsExistForEveryModel) {
    for (const char *id : {"1-1", "2-8-M", "3-3", "4-1"}) {
        const int index = MAIN::FindLayout(id);
        ASSERT_GT(index, 0) << id;
        // Both sets must be filled here, while LayoutsMatchTheSimulator lets a layout leave one
        // empty.
        for (int set : {1, 2})
            EXPECT_FALSE(g().gLayouts.at(index).Commands[set].isEmpty()) << id << " set " << set;
    }
}

} // namespace
