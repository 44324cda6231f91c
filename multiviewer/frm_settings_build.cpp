// frmSETTINGS: the window rebuilt for the selected model.  The left column stacks the preset and
// KVM rights under the fixed rows, the right column the frames of the parameters the model has;
// the window is as high as the taller column.
#include "multiviewer/frm_settings.h"

#include "multiviewer/main_globals.h"
#include "multiviewer/main_lookups.h"

#include "common/bas_tongue.h"

#include "platform/app_folders.h"
#include "platform/caption_fit.h"
#include "platform/screen_fit.h"

#include <QFileInfo>
#include <QPixmap>

namespace {

constexpr int kLeftColumnTop = 7740; // design top of FramePRESETS
constexpr int kButtonGap = 315;
constexpr int kStackGap = 120; // between the buttons stacked under "Настроить EDID..."'s row
constexpr int kBottomMargin = 735;
constexpr int kNameGap = 5;

// gMSG numbers of the end-user lists.
constexpr int kMsgAllVariants = 48; // 48..52: "Все варианты" .. "Без переключения раскладок"
constexpr int kMsgKeepKVM = 16; // "Не менять режим"
constexpr int kMsgAutoKVM = 17; // "Автовыбор KVM"
constexpr int kMsgWindow = 18;  // "Окно"

/// The model's picture: a plain file name in the "images" folder of the program; a name that
/// could reach outside that folder is not used.
QPixmap modelPicture(const QString &image) {
    if (image.isEmpty() || image.contains(QLatin1Char('/')) || image.contains(QLatin1Char('\\')) ||
        image == QLatin1String(".") || image == QLatin1String(".."))
        return {};
    const QString path = AppFolders::programFolder() + QStringLiteral("/images/") + image;
    return QFileInfo(path).isFile() ? QPixmap(path) : QPixmap();
}

} // namespace

void frmSETTINGS::PlaceFrame(QWidget *control, int &top, int visible) {
    Forms::setTop(control, top);
    control->setVisible(visible != 0);
    if (visible != 0)
        top += Forms::Height(control);
}

void frmSETTINGS::RebuildForModel() {
    showModelInfo();
    showUserRights();
    int leftTop = kLeftColumnTop;
    placeLeftColumn(leftTop);
    placeRightHead();
    fillInputList();
    int rightTop = Forms::Top(txtVERSION) + Forms::Height(txtVERSION);
    placeRightColumn(rightTop);
    // "Готово" stands in the third row of buttons, or under the stack when the stack reaches that
    // row: a stacked button widened for its caption would otherwise run into it.
    Forms::setTop(cmdDONE, qMax(Forms::Top(cmdEDID) + 2 * (Forms::Height(cmdEDID) + kStackGap), rightTop));
    leftTop = qMax(leftTop, Forms::Top(cmdDONE) + Forms::Height(cmdDONE));
    // The client's width as designed: the window's own may have a frame or a scroll bar.
    setClientSize(Forms::toTwips(Forms::DesignedClientSize(this).width()), leftTop + kBottomMargin);
    // The divider between the columns ends at the form's bottom edge.
    if (const std::optional<Forms::Control> divider = findControl(QStringLiteral("Line2")))
        divider->widget()->resize(divider->widget()->width(),
                                  Forms::DesignedClientSize(this).height() - divider->widget()->y());
    // The buttons may stand in other rows than before: each text gets its room anew.
    Forms::FitCaptions(this);
    StartReadBack(0);
}

void frmSETTINGS::showModelInfo() {
    const MAIN::DeviceModel &model = MAIN::CurrentModel();
    txtINFO->setPlainText(MAIN::SafeItem(model.LocalNames, MAIN::g().gTongueIndex));
    const QPixmap picture = modelPicture(model.Image);
    if (!picture.isNull())
        imgINFO->setPixmap(picture);
}

void frmSETTINGS::showUserRights() {
    const MAIN::Globals &s = MAIN::g();
    chkUSER_LAYOUTS->setChecked((s.gUserAllowAlterLayouts & 1) != 0);
    chkUSER_LAYOUTS_Click();
    lstUSER_SHOWL->clear();
    for (int k = 0; k < 5; ++k)
        MAIN::AddHiddenValueItem(
            *lstUSER_SHOWL, basTONGUE::gMSG(kMsgAllVariants + k), QString::number(3 - k));
    MAIN::SelectComboByValue(*lstUSER_SHOWL, QString::number(s.gUserLayoutVariants));
    lstUSER_SHOWL_Click();
    chkUSER_LOG->setChecked((s.gUserShowLog & 1) != 0);
    chkUSER_LOG_Click();
}

void frmSETTINGS::placeLeftColumn(int &leftTop) {
    const MAIN::Globals &s = MAIN::g();
    const MAIN::DeviceModel &model = MAIN::CurrentModel();
    if (model.Presets != 0) {
        chkUSER_ALTERPRESETS->setChecked((s.gUserAllowAlterPresets & 1) != 0);
        chkUSER_ALTERPRESETS_Click();
        chkUSER_FNPRESETS->setChecked((s.gUserAllowFNPresets & 1) != 0);
        chkUSER_FNPRESETS_Click();
        chkUSER_PRESETS->setChecked((s.gUserShowPresets & 1) != 0);
        chkUSER_PRESETS_Click();
    }
    PlaceFrame(FramePRESETS, leftTop, model.Presets);
    if (model.KVM != 0) {
        chkUSER_KVM->setChecked((s.gUserShowKVM & 1) != 0);
        chkUSER_KVM_Click();
        lstUSER_KVM->clear();
        MAIN::AddHiddenValueItem(*lstUSER_KVM, basTONGUE::gMSG(kMsgKeepKVM), QStringLiteral("NONE"));
        MAIN::AddHiddenValueItem(*lstUSER_KVM, basTONGUE::gMSG(kMsgAutoKVM), QStringLiteral("AUTO"));
        for (int w = 1; w <= 4; ++w)
            MAIN::AddHiddenValueItem(*lstUSER_KVM,
                                     basTONGUE::gMSG(kMsgWindow) + QStringLiteral(" %1").arg(w),
                                     QStringLiteral("WIN%1").arg(w));
        MAIN::SelectComboByValue(*lstUSER_KVM, s.gUserForceKVMMode);
        lstUSER_KVM_Click();
    }
    PlaceFrame(FrameKVM, leftTop, model.KVM);
}

void frmSETTINGS::placeRightHead() {
    const MAIN::DeviceModel &model = MAIN::CurrentModel();
    cmdCOMMSETUP->setVisible(model.ComBauds.size() > 2);
    if (!cmdCOMMSETUP->isHidden()) {
        // The button takes the width its caption needs in the language in use (the status box
        // beside it keeps a third of the row); the box stands after it.  It starts from its design
        // place: fitted before the row was built, it may have grown to the left, up to the divider.
        Forms::setLeft(cmdCOMMSETUP, Forms::Left(labSETUP));
        Forms::setWidth(cmdCOMMSETUP, kBigButtonWidth);
        Forms::WidenForCaption(cmdCOMMSETUP, labSETUP->width() * 2 / 3);
        Forms::setLeft(txtSTATE, Forms::Left(cmdCOMMSETUP) + Forms::Width(cmdCOMMSETUP) + 100);
        Forms::setWidth(txtSTATE, Forms::Width(labSETUP) - Forms::Width(cmdCOMMSETUP) - 100);
    } else {
        Forms::setLeft(txtSTATE, Forms::Left(labSETUP));
        Forms::setWidth(txtSTATE, Forms::Width(labSETUP));
    }
    txtVERSION->clear();
    ReadBack.ShownVersion.clear();
}

void frmSETTINGS::fillInputList() {
    const MAIN::DeviceModel &model = MAIN::CurrentModel();
    lstINPUTS->clear();
    for (int n = 1; n <= model.inputCount(); ++n)
        lstINPUTS->addItem(model.DefaultInputNames.at(n) + QString(kNameGap, QLatin1Char(' ')) +
                           MAIN::GetInputName(n, 0));
    if (lstINPUTS->count() == 0) {
        txtINPUT->clear();
        txtINPUT->setEnabled(false);
        return;
    }
    lstINPUTS->setCurrentIndex(0);
    lstINPUTS_Click();
}

void frmSETTINGS::fillOutputList() {
    const int outputs = MAIN::CurrentModel().outputCount();
    lstOUTPUTS->clear();
    for (int n = 1; n <= outputs; ++n)
        lstOUTPUTS->addItem(QString::number(n) + QString(kNameGap, QLatin1Char(' ')) +
                            MAIN::GetOutputName(n));
    if (lstOUTPUTS->count() == 0)
        return;
    lstOUTPUTS->setCurrentIndex(0);
    lstOUTPUTS_Click();
}

void frmSETTINGS::placeRightColumn(int &top) {
    const MAIN::DeviceModel &model = MAIN::CurrentModel();
    fillParamLists();
    fillOutputList();
    const bool longReach = model.outputCount() >= 1 && model.Outputs.at(1).HDBaseT == QLatin1String("L");
    PlaceFrame(FrameINPUTS, top, 1);
    PlaceFrame(FrameIN_INFO, top, 1);
    PlaceFrame(FrameAUDIO_EMB.frame, top, model.AudioSelectLR);
    PlaceFrame(FrameOUTPUTS, top, model.outputCount() >= 2 ? 1 : 0);
    PlaceFrame(FrameRESOLUTION.frame, top, 1);
    ShowUserResolution();
    PlaceFrame(FrameUSERRESO, top, model.UserResolutionSupport);
    PlaceFrame(FrameVKA.frame, top, 1);
    PlaceFrame(FrameHDCP.frame, top, 1);
    PlaceFrame(FrameROT.frame, top, model.OutputRotations.size() > 1 ? 1 : 0);
    PlaceFrame(FrameITC.frame, top, 1);
    PlaceFrame(FrameAUTOSW.frame, top, model.AutoSwitchSupport);
    PlaceFrame(Frame4K.frame, top, model.Alt4KSupport);
    PlaceFrame(FrameHDBT.frame, top, longReach ? 1 : 0);
    PlaceFrame(FrameRS232.frame, top, model.RS232Support);
    top += kButtonGap;
    Forms::setTop(cmdEDID, top);
    // Back to their design width: a row they shared with another button may have narrowed them.
    for (QPushButton *button : {cmdPIP, cmdVW, cmdKVMSETUP})
        Forms::setWidth(button, kBigButtonWidth);
    // The stacked buttons keep a gap between them, so that their outlines stay apart.
    for (const auto &[button, shown] : {std::pair<QPushButton *, bool>{cmdPIP, model.PIPUserModes != 0},
                                        {cmdVW, model.VideoWallSupport != 0},
                                        {cmdKVMSETUP, model.KVM >= 2 || model.KVMToHDBT != 0}}) {
        PlaceFrame(button, top, shown ? 1 : 0);
        if (shown)
            top += kStackGap;
    }
}
