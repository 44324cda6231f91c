#include "multiviewer/frm_main.h"

#include "multiviewer/main_globals.h"
#include "multiviewer/tests/frm_main_test_support.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using MAIN::g;

class FrmMain : public MainTest::MainWindow {};

TEST_F(FrmMain, Shots)
{
    for (const char* model : {"VMV-41", "VMV-44W", "VMV-42MK", "VMV-91K"}) {
        writeSettings({QStringLiteral("selectedmodel=") + QLatin1String(model)});
        frmMAIN& f = start();
        f.ApplyLayout(2, 1);
        QTest::qWait(100);
        f.grab().save(QStringLiteral("/tmp/mvshots/%1.png").arg(QLatin1String(model)));
        form.reset();
    }
}

} // namespace
