// The video-wall editor opened over the main window: the main window's poll, which reads the same
// reply slots, stands still while the editor is open and runs again afterwards.
#include "multiviewer/frm_vw_setup.h"

#include "multiviewer/tests/frm_main_test_support.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

using EditorOverMainWindow = MainTest::MainWindow;

TEST_F(EditorOverMainWindow, TheMainWindowsPollStandsStillWhileTheEditorIsOpen) {
    writeSettings({"selectedmodel=VMV-44W"});
    frmMAIN &f = start();
    f.Timer_POLL->start();
    bool editorShown = false;
    bool pollRunning = true;
    QTimer::singleShot(0, &f, [&] {
        for (Forms::Form *form : Forms::Form::LoadedForms()) {
            if (form->Name() != QLatin1String("frmVWSETUP"))
                continue;
            editorShown = form->isVisible();
            pollRunning = f.Timer_POLL->isActive();
            form->Unload();
        }
    });
    frmVWSETUP::ShowDialog(&f);
    EXPECT_TRUE(editorShown);
    EXPECT_FALSE(pollRunning);
    EXPECT_TRUE(f.Timer_POLL->isActive());

    // A poll that was stopped already stays stopped.
    f.Timer_POLL->stop();
    QTimer::singleShot(0, &f, [&] {
        for (Forms::Form *form : Forms::Form::LoadedForms()) {
            if (form->Name() == QLatin1String("frmVWSETUP"))
                form->Unload();
        }
    });
    frmVWSETUP::ShowDialog(&f);
    EXPECT_FALSE(f.Timer_POLL->isActive());
}

} // namespace
