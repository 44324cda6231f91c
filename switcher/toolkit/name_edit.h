#pragma once
// A text box holding a name the user gives: a port's (a crosspoint header's, a name field of the
// video wall's Switch page) or a saved slot's (the Save/Load dialog's name field).  While it does not
// have the keyboard, a name wider than the box shows its start, shortened at its end with "…",
// rather than the part a text box scrolls to, placed as the box's alignment places a name that
// fits; a name that fits, and any name being typed, shows as in any text box.  Its text is always
// the whole name.  Pages made of control groups make it as the class kNameEditClass.
//
// User-interface thread only.
#include <QLineEdit>

/// The control class of the control groups (switcher/toolkit/control_groups.h) that makes a
/// NameEdit with the style bits of the class "Edit", framed only with the border bit;
/// RegisterNameEditClass adds it.
inline const QString kNameEditClass = QStringLiteral("NameEdit");
void RegisterNameEditClass();

class NameEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit NameEdit(QWidget *parent);

    /// What the box shows now: the whole name, or its start with "…" while it does not fit and
    /// the box does not have the keyboard.
    QString shownText() const;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    /// Where a text box draws its text: inside its frame, its text margins and its own margin.
    QRect textRoom() const;
};
