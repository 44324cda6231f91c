// frmMAIN and the device link: what the link shows on the window (the traffic line, the link light
// and its text), and the window's ways to the link module IO.
#include "multiviewer/frm_main.h"

#include "multiviewer/io.h"

#include "platform/picture_box.h"

#include <QLabel>
#include <QLineEdit>

namespace {

Forms::PictureBox *lampPicture(frmMAIN &form, LinkControls::Lamp lamp) {
    switch (lamp) {
    case LinkControls::Lamp::Green:
        return form.picLEDGreenBase;
    case LinkControls::Lamp::Red:
        return form.picLEDRedBase;
    case LinkControls::Lamp::Gray:
        return form.picLEDGrayBase;
    case LinkControls::Lamp::None:
        break;
    }
    return nullptr;
}

} // namespace

void frmMAIN::connectLink() {
    LinkControls &controls = IO::state().mainWindow;
    connect(&controls, &LinkControls::labXChanged, labX, &QLineEdit::setText);
    connect(&controls, &LinkControls::lampChanged, this, [this] { showLamp(); });
    labX->setText(controls.labX());
    showLamp();
}

void frmMAIN::showLamp() {
    const LinkControls &controls = IO::state().mainWindow;
    if (Forms::PictureBox *base = lampPicture(*this, controls.pictCOMM())) {
        pictCOMM->setPicture(base->Picture());
        txtCOMM->setText(controls.txtCOMM());
    }
}

void frmMAIN::SendCommandList(const QString &text, int quiet) {
    IO::SendCommandList(text, quiet);
}

void frmMAIN::setLinkState(int state) {
    IO::state().gLinkState = state;
}

int &frmMAIN::linkState() {
    return IO::state().gLinkState;
}

int &frmMAIN::awaitingVersion() {
    return IO::state().gAwaitingVersion;
}

QString &frmMAIN::replyMultiviewSync() {
    return IO::state().gReplyMultiviewSync;
}

QString &frmMAIN::replySlot(ReplySlot slot) {
    IO::State &s = IO::state();
    switch (slot) {
    case ReplySlot::Rotation:
        return s.gReplyRotation;
    case ReplySlot::TVWallInfo:
        return s.gReplyTVWallInfo;
    case ReplySlot::MatrixRoute:
        break;
    }
    return s.gReplyMatrixRoute;
}

void frmMAIN::CloseLink() {
    IO::CloseLink();
}

void frmMAIN::ShowLinkState() {
    IO::ShowLinkState();
    // The light may show the keep-alive's blue picture, which the link does not know of.
    showLamp();
}

void frmMAIN::SimInitTable() {
    IO::SimInitTable();
}
