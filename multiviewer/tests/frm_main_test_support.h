#pragma once
// The main window started as the program starts it, on the shipped models and layouts, with a
// settings file of the test's own.
#include "multiviewer/frm_main.h"
#include "multiviewer/tests/main_test_support.h"
#include "multiviewer/vw_paint.h"
#include "multiviewer/window_state.h"

#include <QFile>
#include <QTimer>

#include <memory>

namespace MainTest {

class MainWindow : public FreshMain {
protected:
    void SetUp() override
    {
        FreshMain::SetUp();
        WindowState::ResetGlobals();
        VWPaint::ResetState();
        for (const char* name : {"Veltaro_Multi_multi.ini", "Veltaro_Multi_layouts.ini"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(VELTARO_SOURCE_DIR "/resources/") + QLatin1String(name),
                                    programFolder() + QLatin1Char('/') + QLatin1String(name)));
    }
    void TearDown() override
    {
        if (form) {
            form->Timer_POLL->stop();
            form.reset();
        }
        WindowState::ResetGlobals();
        FreshMain::TearDown();
    }
    QString settingsPath() const { return m_folder.path() + QStringLiteral("/Veltaro_Multi.ini"); }
    /// Writes the settings file the window reads: key=value lines.
    void writeSettings(const QStringList& lines) { writeFile(settingsPath(), utf8File(lines)); }
    /// Starts the window with the settings file and these further switches.
    frmMAIN& start(const QStringList& switches = {QStringLiteral("/s")})
    {
        form = std::make_unique<frmMAIN>();
        form->Arguments = QStringList{QStringLiteral("/i:") + settingsPath()} + switches;
        form->Show();
        return *form;
    }
    std::unique_ptr<frmMAIN> form;
};

} // namespace MainTest
