#pragma once
// The traffic box as the extender's window shows it (labX): a locked text box the user can select
// lines in and copy them while the device is polled.  While the user holds a selection in it, or
// the left mouse button is down in it, the box keeps what it shows; as soon as the selection is
// gone it shows the traffic as it then stands.  The keyboard going to another control of the
// window takes the selection away.  A text equal to the shown one changes nothing, so
// nothing is repainted; a different one replaces the whole text.
//
// User-interface thread only.
#include <QPlainTextEdit>
#include <QString>

class TrafficView : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit TrafficView(QWidget *parent = nullptr);

    /// Shows the traffic (lines ended by CR LF) now, or once the user lets go of the box.
    void showTraffic(const QString &text);

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

  private:
    bool userHoldsText() const;
    void showLatest();
    void followLeftButton(const QMouseEvent *event);

    QString m_latest;          // the traffic as it stands
    QString m_shown;           // the traffic the box shows
    bool m_leftButton = false; // down in the box: a selection may be under way
};
