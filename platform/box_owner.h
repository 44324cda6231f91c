#pragma once
// Where a box of a program opens.  A box owned by a window that lies under an open modal dialog
// would open beneath that dialog (always so under one that stays on top), and the dialog would
// then wait for a box nobody sees: every box therefore opens over the topmost modal dialog, unless
// its owner lies inside that dialog already.  The dialogs of dialogs.h take their owner so; a box
// made by hand takes it through SetBoxOwner.
//
// User-interface thread only.
class QWidget;

namespace Forms {

class ScriptedDialogs;

/// The window a box opens over: the topmost modal dialog open now unless `owner` lies inside it,
/// else `owner`, else the active window.
QWidget *BoxOwner(QWidget *owner = nullptr);

/// Gives a box made by hand (one shown without waiting for it) the owner BoxOwner(owner); the box
/// stays on top as that window does.
void SetBoxOwner(QWidget *box, QWidget *owner);

/// While one exists, the dialogs of dialogs.h are shown even on the offscreen platform and no
/// script answers them: for a test that works a box as a person would, with its keys and buttons.
class ShownDialogs {
  public:
    ShownDialogs();
    ~ShownDialogs();
    ShownDialogs(const ShownDialogs &) = delete;
    ShownDialogs &operator=(const ShownDialogs &) = delete;

  private:
    ScriptedDialogs *m_script;
};

} // namespace Forms
