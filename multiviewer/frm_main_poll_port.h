/*
 * Passes each request of the poll machine on to one main window, so the machine works against
 * PollHost and not against the form. The reply and state accessors hand out references, so what
 * the machine writes through them lands in what the window itself returned, with no copying back.
 * The window makes the port at its first poll tick, passes it to Poll.Tick on each tick and keeps
 * it in m_pollPort.
 */
#pragma once
// The poll machine's view of the main window and the device link (used by frm_main*.cpp only).
#include "multiviewer/frm_main.h"

#include "platform/picture_box.h"

/// The poll machine's view of the window and the link.
class frmMAIN::PollPort : public PollHost {
  public:
    explicit PollPort(frmMAIN &form) : m_form(form) {}

    void SendCommandList(const QString &text, bool quiet) override {
        m_form.SendCommandList(text, quiet ? 1 : 0);
    }
    QString &gReplyMultiviewSync() override { return m_form.replyMultiviewSync(); }
    QString &gReplyRotation() override { return m_form.replySlot(ReplySlot::Rotation); }
    QString &gReplyTVWallInfo() override { return m_form.replySlot(ReplySlot::TVWallInfo); }
    QString &gReplyMatrixRoute() override { return m_form.replySlot(ReplySlot::MatrixRoute); }
    int &gAwaitingVersion() override { return m_form.awaitingVersion(); }
    int &gLinkState() override { return m_form.linkState(); }
    void ApplyLayout(int index, int noSend) override { m_form.ApplyLayout(index, noSend); }
    void TellUnreadLayoutReport() override { m_form.tellUnreadLayoutReport(); }
    void SelectOutput(int n) override { m_form.SelectOutput(n); }
    void ShowQueryLight() override { m_form.pictCOMM->setPicture(m_form.picLEDBlueBase->Picture()); }
    void RefreshPanels() override { m_form.refreshPolledPanels(); }
    void ShowLinkState() override {
        m_form.ShowLinkState();
        // isHidden tells whether the frame itself was hidden; it stays false when just a parent is
        // not on screen.
        if (m_form.FrameCOMM->isHidden())
            m_form.FrameCOMM->show();
    }

  private:
    // Not owned: the form owns this port.
    frmMAIN &m_form;
};
