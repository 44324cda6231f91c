#pragma once
// PictureBox: the picture-box control of the forms.  It shows a picture and, over it, the lines of
// text printed into it; Cls clears the printed text and keeps the picture.
#include <QPixmap>
#include <QStringList>
#include <QWidget>

namespace Forms {

class PictureBox : public QWidget {
    Q_OBJECT
  public:
    explicit PictureBox(QWidget *parent = nullptr);

    QPixmap Picture() const { return m_picture; }
    /// Shows the picture; a picture that looks like the one drawn repaints nothing.
    void setPicture(const QPixmap &picture);

    /// Clears the printed text.
    void Cls();
    /// Prints one line below the lines printed before.
    void Print(const QString &text);
    /// The lines printed since the last Cls.
    QStringList PrintedLines() const { return m_lines; }

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QPixmap m_picture;
    QPixmap m_drawn; ///< the picture the last paint drew, or the next paint is to draw
    bool m_checkQueued = false;
    QStringList m_lines;
};

} // namespace Forms
