// The value boxes of the Signal Settings and Picture Settings pages in the running program against
// the fake matrix over loopback TCP: they show what the device reported, and a user's click and
// keys change none of them.
#include "matrix/picture_page.h"

#include "matrix/tests/signal_test_support.h"

#include "testkit/user_input.h"

#include <functional>

namespace {

class ValueBoxTest : public SignalPageTest {
  protected:
    PicturePage &picture() { return *qobject_cast<PicturePage *>(app->window(MatrixWindow::Picture)); }
    QLineEdit *signalBox(int id) { return qobject_cast<QLineEdit *>(signal().control(id)); }
};

TEST_F(ValueBoxTest, TypingChangesNoValueBox) {
    connectToDevice(8, 8);
    activate();
    using S = SignalPage;
    using P = PicturePage;
    const struct {
        const char *name;
        int tab;
        std::function<QLineEdit *()> box;
    } boxes[] = {
        {"input 1's signal", MatrixTab::Signal, [&] { return signalBox(S::InputText1Id(0)); }},
        {"input 1's HDMI", MatrixTab::Signal, [&] { return signalBox(S::InputText2Id(0)); }},
        {"output 1's HDMI", MatrixTab::Signal, [&] { return signalBox(S::OutputText1Id(0)); }},
        {"output 1's signal", MatrixTab::Signal, [&] { return signalBox(S::OutputText2Id(0)); }},
        {"brightness", MatrixTab::Picture, [&] { return picture().valueEdit(0); }},
        {"sharpness", MatrixTab::Picture, [&] { return picture().valueEdit(P::kQualityBars - 1); }},
        {"input source", MatrixTab::Picture, [&] { return picture().sourceEdit(); }},
        {"H start", MatrixTab::Picture, [&] { return picture().valueEdit(P::kFirstPositionBar); }},
        {"V size", MatrixTab::Picture, [&] { return picture().valueEdit(P::kFirstPositionBar + 3); }},
    };

    // The Picture page shows output 1's values: its quality and, chosen for the position, its
    // position, each read from the device.
    clickTab(MatrixTab::Picture);
    ChooseListEntry(picture().list(P::PositionPortList), QStringLiteral("Output 1"));
    for (const int readAll : {P::QualityReadAll, P::FirstSetReadAll})
        click(picture().button(readAll));
    settle();

    int tab = -1;
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.name);
        if (b.tab != tab)
            clickTab(tab = b.tab);
        ExpectTypingChangesNothing(b.box());
    }
}

} // namespace
