#pragma once
// One picture-in-picture user layout as the PIP editor handles it, in its three forms:
//
//   stored (gPIPUserMode):  "1,10 10 30 30 Camera"   flag 1 active / 0 not used, then x y w h and
//                                                     the description
//   list line:              "+  10 10 30 30 Camera"  "+  " active / "-  " not used
//   on the device:          "SET OUT2 MULTIVIEW PIP|SET OUT2 PIP USER 10 10 30 30"
//
// x, y (1-based) and w, h are whole percentages of the screen; x + w and y + h may reach 101, so
// that x = 1 and w = 100 fill the width.
#include <QString>

namespace PIPUserLayout {

struct Entry {
    bool Active = false;
    int PosX = 1;
    int PosY = 1;
    int SizeW = 20;
    int SizeH = 20;
    QString Descr;
};

/// Each value into 1..100, then the size cut so that the window ends at 101 at most.
void ClampRect(Entry &entry);

/// The list line of a stored entry; an entry without a layout shows "1 1 20 20".
QString ListLineFromStored(const QString &stored);

/// Reads a list line: first word "+" = active, then x, y, w, h (0 where no number stands) and the
/// description.  Not clamped.
Entry ParseListLine(const QString &line);

/// The list line of an entry.
QString ListLine(const Entry &entry);

/// The stored text of a list line.
QString StoredFromListLine(const QString &line);

/// The commands that try the layout on the device; targetOutput 0 addresses no output.
QString TryCommand(const Entry &entry, int targetOutput);

/// A length of the preview in twips as a percentage of the screen's length plus base (1 for a
/// position, 0 for a size), rounded to a whole number with halves to even.
int ToPercent(double twips, int screenTwips, int base);

} // namespace PIPUserLayout
