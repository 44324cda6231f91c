#pragma once
// A drop-down list whose closed box shows an entry too wide for it shortened at its end with "…",
// where the style would cut it off at the box's edge, mid-letter.  The list it drops down shows
// every entry whole; the entry itself is never changed.
//
// User-interface thread only.
#include <QComboBox>

class QStyleOptionComboBox;

class ElidingComboBox : public QComboBox {
    Q_OBJECT
  public:
    using QComboBox::QComboBox;

    /// What the closed box shows now: the current entry whole, or its start with "…" while it is
    /// wider than the box's text field.
    QString shownText() const;
    /// Where the closed box draws its entry: inside its frame, left of its arrow.
    QRect textField() const;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QRect fieldOf(const QStyleOptionComboBox &option) const;
    /// The entry of the option as the closed box shows it.
    QString fitted(const QStyleOptionComboBox &option) const;
};
