#pragma once
// The main window's pictures, drawn in code: the link lights, the output-column faces, the wall
// cells, the window boxes with their input badges, the freeze mark, the mute and gain markers, and
// the layout pictures.  A layout's picture is read from the "images" folder beside the program when
// one is installed there; otherwise it is drawn from the layout's window rectangles.  Also the
// back colour of a control, which the window uses to mark selected and flashed buttons.
#include <QColor>
#include <QPixmap>
#include <QSize>

class QWidget;

namespace MainPictures {

/// The back colour of the window area (the shape behind the windows and the wall preview).
inline const QColor kWindowAreaColor(0x83, 0x86, 0x84);

enum class Light { Green, Gray, Red, Blue };

/// A round link light of the given size in pixels.
QPixmap LinkLight(Light light, int size = 16);

/// The output column's face of an output on its own (false) or of a video wall (true).
QPixmap OutputMode(bool wall, const QSize &size);

/// A wall cell: group 0 is an output outside the current wall, 1..4 the wall groups; rotation 0 a
/// landscape display, 90 a portrait one, 180 any other rotation (drawn upside down).  A cell of
/// group 0 is only outlined on the window area's colour, in which its number is written unseen.
QPixmap Cell(int group, int rotation);

/// The picture of a window box (windows 1..4 get their own shades).
QPixmap WindowFace(int window);
/// The round badge under a window's input number.
QPixmap Badge(int size);
/// The freeze mark.
QPixmap FreezeMark(int size);
/// Loudspeaker faces of the mute buttons.
QPixmap Speaker(bool muted, int size);
/// The gain marker: grey, green (just sent), or the grey marker pointing up.
enum class Tick { Gray, Green, GrayUp };
QPixmap GainTick(Tick tick, const QSize &size);

/// The picture of layout `index` of gLayouts: "images/<Image>" (small: "images/small-<Image>") of
/// the program folder when it can be read, else drawn from the layout's windows.  A null picture
/// for index 0.
QPixmap LayoutPicture(int index, bool small, const QSize &size);

/// The back colour of a button or a panel control.
QColor BackColor(const QWidget *control);
void setBackColor(QWidget *control, const QColor &color);
/// The fore (text) colour of a label.
QColor ForeColor(const QWidget *control);
void setForeColor(QWidget *control, const QColor &color);

} // namespace MainPictures
