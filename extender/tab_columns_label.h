#pragma once
// A label whose lines hold a tab: the part after the tab starts at the same place on every line,
// just right of the widest part before it.  A plain label puts it at the next fixed tab stop, so
// one slightly longer first part moves its line's second part a whole stop to the right.
#include <QLabel>

class TabColumnsLabel : public QLabel {
  public:
    using QLabel::QLabel;

    /// The tab stop the label's lines share, in pixels.
    int tabStop() const;

  protected:
    void paintEvent(QPaintEvent *event) override;
};
