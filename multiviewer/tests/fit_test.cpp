// Every window of the multiviewer, for every shipped device model and in every shipped language,
// shows each text whole, each entry of its lists whole once chosen, each control inside its window,
// and no text over another (testkit/fit_check.h).  The main window starts as the program starts it, and is
// checked again with the output's state read and with each layout slot's layout drawn; its About box opens
// from its button; the other forms are those of the language template, loaded as the program loads them.  A
// picture of each window is saved into the build tree (pictures/multiviewer).
#include "multiviewer/language_template.h"
#include "multiviewer/tests/fit_exceptions.h"
#include "multiviewer/tests/frm_main_test_support.h"

#include "testkit/fit_check.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QListView>
#include <QPushButton>

namespace {

using MainTest::MainWindow;

// The language files shipped in resources/ or a folder of it ("Veltaro Multiviewer_<code>.lng").
QFileInfoList shippedLanguageFiles() {
    const QString prefix = basTONGUE::multiviewerSettings().fileDescription + QLatin1Char('_');
    QFileInfoList files;
    QDirIterator it(QStringLiteral(VELTARO_SOURCE_DIR "/resources"),
                    {prefix + QStringLiteral("*.lng")},
                    QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QFileInfo(it.next()));
    return files;
}

// The languages to check: the built-in texts (no code) and each shipped file's code.
QStringList shippedLanguages() {
    QStringList codes{QString()};
    const qsizetype prefix = basTONGUE::multiviewerSettings().fileDescription.size() + 1;
    for (const QFileInfo &file : shippedLanguageFiles())
        codes.append(file.completeBaseName().mid(prefix).toUpper());
    return codes;
}

class MultiviewerFit : public MainWindow {
  protected:
    void SetUp() override {
        MainWindow::SetUp();
        for (const QFileInfo &file : shippedLanguageFiles())
            writeProgramFile(file.fileName().toUtf8().constData(), MainTest::readFile(file.filePath()));
    }

    /// Starts the main window with the model selected and the language chosen on the command line.
    frmMAIN &startWith(const QString &model, const QString &code) {
        form.reset();
        writeSettings({QStringLiteral("SelectedModel=") + model});
        QStringList switches{QStringLiteral("/s")};
        if (!code.isEmpty())
            switches.append(QStringLiteral("/l:") + code);
        return start(switches);
    }

    /// The main window with the output's state read, then with the layout of each slot drawn, as
    /// its button (Q, W, E, R) draws it.
    QStringList checkEveryLayout(frmMAIN &main, const QString &variant) {
        readBack();
        QStringList defects = check(&main, main.Name(), variant + QStringLiteral("_read"));
        for (int slot = 0; slot <= 3; ++slot) {
            QPushButton *button = main.cmdLAYOUT(slot);
            if (button->isHidden())
                continue;
            button->click();
            readBack();
            defects += check(&main, main.Name(), variant + QStringLiteral("_layout_") + button->text());
        }
        return defects;
    }

    /// The fit check of the window and of every entry of its lists, with its picture saved.
    static QStringList check(QWidget *window, const QString &name, const QString &variant) {
        FitCheck::SavePicture(window, QStringLiteral("multiviewer"), name + QLatin1Char('_') + variant);
        const QString named = QStringLiteral("%1 [%2]").arg(name, variant);
        return FitCheck::Check(window, named, kMultiviewerFitExceptions);
    }
};

TEST_F(MultiviewerFit, everyFormOfEveryModelInEveryLanguageShowsItsTextsWholeAndInsideItsWindow) {
    startWith(QString(), QString());
    QStringList models;
    for (int i = 1; i < MAIN::g().gModels.size(); ++i)
        models.append(MAIN::g().gModels.at(i).Name);
    ASSERT_FALSE(models.isEmpty());

    QStringList defects;
    for (const QString &code : shippedLanguages()) {
        for (const QString &model : models) {
            frmMAIN &main = startWith(model, code);
            ASSERT_EQ(MAIN::CurrentModel().Name, model);
            const QString variant =
                (code.isEmpty() ? QStringLiteral("built-in") : code) + QLatin1Char('_') + model;
            defects += check(&main, main.Name(), variant);
            defects += checkEveryLayout(main, variant);
            defects += FitCheck::CheckModal(
                [&] { main.cmdABOUT_Click(); },
                [&](QWidget *about) { return check(about, about->objectName(), variant); });
            for (const LanguageTemplate::FormBuilder &build : LanguageTemplate::Forms()) {
                const std::unique_ptr<Forms::Form> dialog = build(&main);
                dialog->Load();
                defects += check(dialog.get(), dialog->Name(), variant);
                dialog->Unload();
            }
        }
    }
    EXPECT_TRUE(defects.isEmpty()) << defects.size() << " defects:\n"
                                   << defects.join(QLatin1Char('\n')).toStdString();
}

// A list item that carries a hidden value shows only its visible text, in the box and in the
// pop-up, and the pop-up is no wider than that text needs.
TEST_F(MultiviewerFit, listsShowNoHiddenValueAndPopUpsFitTheirVisibleTexts) {
    frmMAIN &main = startWith(QStringLiteral("VMV-91K"), QString());
    std::vector<std::unique_ptr<Forms::Form>> dialogs;
    QList<QWidget *> windows{&main};
    for (const LanguageTemplate::FormBuilder &build : LanguageTemplate::Forms()) {
        dialogs.push_back(build(&main));
        dialogs.back()->Load();
        windows.append(dialogs.back().get());
    }
    const QString padding(20, QLatin1Char(' '));
    int lists = 0;
    for (QWidget *window : windows) {
        for (QComboBox *list : window->findChildren<QComboBox *>()) {
            if (list->count() == 0)
                continue;
            ++lists;
            int longest = 0;
            for (int i = 0; i < list->count(); ++i) {
                EXPECT_FALSE(list->itemText(i).contains(padding))
                    << FitCheck::ControlName(list).toStdString() << " item " << i << ": "
                    << list->itemText(i).toStdString();
                longest = std::max(longest, list->fontMetrics().horizontalAdvance(list->itemText(i)));
            }
            list->showPopup();
            const int popUp = list->view()->window()->width();
            list->hidePopup();
            // The pop-up takes the box's width, or what its longest text needs with a scroll bar.
            EXPECT_LE(popUp, std::max(list->width(), longest + 50))
                << FitCheck::ControlName(list).toStdString();
        }
    }
    EXPECT_GT(lists, 10);
}

} // namespace
