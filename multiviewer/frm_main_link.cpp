// frmMAIN and the device link.  Placeholder until the link module lands.
#include "multiviewer/frm_main.h"

#include "platform/picture_box.h"

#include <QLabel>
#include <QLineEdit>

namespace {
struct Link {
    int gLinkState = 1;
    int gAwaitingVersion = 0;
    QString sync, rotation, wallInfo, route;
};
Link& link()
{
    static Link l;
    return l;
}
} // namespace

void frmMAIN::connectLink() {}

void frmMAIN::SendCommandList(const QString& text, int quiet)
{
    if (quiet == 0)
        labX->setText(QString(text).replace(QLatin1Char('|'), QStringLiteral("; ")));
}

void frmMAIN::setLinkState(int state)
{
    link().gLinkState = state;
}

int& frmMAIN::linkState()
{
    return link().gLinkState;
}

int& frmMAIN::awaitingVersion()
{
    return link().gAwaitingVersion;
}

QString& frmMAIN::replyMultiviewSync()
{
    return link().sync;
}

QString& frmMAIN::replySlot(ReplySlot slot)
{
    switch (slot) {
    case ReplySlot::Rotation:
        return link().rotation;
    case ReplySlot::TVWallInfo:
        return link().wallInfo;
    case ReplySlot::MatrixRoute:
        break;
    }
    return link().route;
}

void frmMAIN::CloseLink()
{
    labX->clear();
    link().gLinkState = 1;
}

void frmMAIN::ShowLinkState()
{
    Forms::PictureBox* light = link().gLinkState == 0 ? picLEDGreenBase : link().gLinkState == 2 ? picLEDRedBase : picLEDGrayBase;
    pictCOMM->setPicture(light->Picture());
}

void frmMAIN::SimInitTable() {}
