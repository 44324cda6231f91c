// Every window of the multiviewer, for every shipped device model, lies inside a laptop's screen
// (1366 x 768): a dialog taller than that scrolls, and its lowest control can be scrolled into view.
#include "multiviewer/language_template.h"
#include "multiviewer/tests/frm_main_test_support.h"

#include "platform/screen_fit.h"
#include "testkit/fit_check.h"
#include "testkit/screen_child.h"

#include <QScrollArea>
#include <QTest>

namespace {

using MainTest::MainWindow;

constexpr QSize kLaptop{1366, 768};

// The shown control of the window's client area that starts lowest (the closing button of a
// dialog); a divider running down the whole window starts high.
QWidget *lowestControl(QWidget *window) {
    QWidget *lowest = nullptr;
    for (QWidget *control : Forms::ClientArea(window)->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!control->isHidden() && (!lowest || control->y() > lowest->y()))
            lowest = control;
    }
    return lowest;
}

// The defects of a shown window: outside the screen's available area, or a lowest control that
// cannot be scrolled into view.
QStringList screenDefects(Forms::Form &window, const QString &variant) {
    const QString name = window.Name() + QLatin1Char(' ') + variant;
    if (!QTest::qWaitForWindowExposed(&window))
        return {name + QStringLiteral(": not shown")};
    QStringList defects = FitCheck::BeyondScreen(&window, name);
    QWidget *lowest = lowestControl(&window);
    if (auto *area = window.findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly); area && lowest) {
        area->ensureWidgetVisible(lowest, 0, 0);
        const QRect shown(lowest->mapTo(area->viewport(), QPoint(0, 0)), lowest->size());
        if (!area->viewport()->rect().contains(shown))
            defects.append(name + QStringLiteral(": ") + lowest->objectName() +
                           QStringLiteral(" out of reach"));
    }
    return defects;
}

class MultiviewerOnALaptop : public MainWindow {};

TEST_F(MultiviewerOnALaptop, everyWindowOfEveryModelLiesInsideTheScreen) {
    if (!ScreenChild::On(kLaptop,
                         QStringLiteral("MultiviewerOnALaptop.everyWindowOfEveryModelLiesInsideTheScreen")))
        return;
    writeSettings({});
    start();
    QStringList models;
    for (int i = 1; i < MAIN::g().gModels.size(); ++i)
        models.append(MAIN::g().gModels.at(i).Name);
    ASSERT_FALSE(models.isEmpty());

    QStringList defects;
    int scrolled = 0;
    for (const QString &model : models) {
        form.reset();
        writeSettings({QStringLiteral("SelectedModel=") + model});
        frmMAIN &main = start();
        ASSERT_EQ(MAIN::CurrentModel().Name, model);
        defects += screenDefects(main, model);
        for (const LanguageTemplate::FormBuilder &build : LanguageTemplate::Forms()) {
            const std::unique_ptr<Forms::Form> dialog = build(&main);
            dialog->Show();
            defects += screenDefects(*dialog, model);
            scrolled += Forms::ClientArea(dialog.get()) != dialog.get();
            dialog->Unload();
        }
    }
    EXPECT_TRUE(defects.isEmpty()) << defects.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(scrolled, 0) << "the largest settings dialog is taller than the screen";
}

} // namespace
