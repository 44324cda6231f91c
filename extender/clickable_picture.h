#pragma once
// A picture box that acts as a button: a click with the left mouse button inside it raises
// clicked().  The About picture of the extender's window is one.
#include "platform/picture_box.h"

class ClickablePicture : public Forms::PictureBox {
    Q_OBJECT
  public:
    using Forms::PictureBox::PictureBox;

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
