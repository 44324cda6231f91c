#pragma once
// Form: the base of every window of the multiviewer and the extender, a thin stand-in for the
// forms runtime the programs are written for.  A form written on it reads like a classic form:
//
//     class frmEXAMPLE : public Forms::Form {
//     public:
//         explicit frmEXAMPLE(QWidget* owner = nullptr);
//         QLabel* labTOP = nullptr;
//         QPushButton* cmdOK = nullptr;
//         Forms::ControlArray<QCheckBox> chkOUT{"chkOUT"};
//         QTimer* Timer1 = nullptr;
//     protected:
//         void Form_Load() override;            // the form's Load event
//         void Form_Activate() override;        // Activate
//         void Form_Unload(bool& Cancel) override;
//     private:
//         void cmdOK_Click() { Unload(); }
//     };
//
//     frmEXAMPLE::frmEXAMPLE(QWidget* owner) : Form("frmEXAMPLE", owner)
//     {
//         setCaption("Example");
//         setClientSize(4800, 3600);                          // twips
//         labTOP = add<QLabel>("labTOP", {120, 120, 4500, 435});
//         cmdOK = add<QPushButton>("cmdOK", {3300, 2900, 1335, 435});
//         for (int i = 0; i < 4; ++i)
//             add(chkOUT, i, {120, 700 + 300 * i, 1500, 255});
//         Timer1 = addTimer("Timer1", 1000);                  // runs while the form is loaded
//         setDefaultButton(cmdOK);
//         connect(cmdOK, &QPushButton::clicked, this, &frmEXAMPLE::cmdOK_Click);
//     }
//
// The constructor plays the form's design time: it creates the controls (in the order of the form's
// controls collection, which is the order the language template lists them) and sets their design
// values.  Everything the form does in its events goes in the Form_* overrides.
//
// Life cycle, as in a forms runtime:
// - Load(): runs Form_Load once; the window stays hidden (the language template loads forms this
//   way).  Show() and ShowModal() load first when needed.  After the Load event, and again before
//   the window shows, every text gets the room it needs (Forms::FitCaptions, caption_fit.h), and
//   a form larger than its screen's available area scrolls (Forms::FitToScreen, screen_fit.h).
// - Show(): shows the window without waiting.  ShowModal(): shows it modal to the application and
//   returns when it has been unloaded or hidden.  The first time a form is shown, its timers tick
//   only once the window has been drawn (first_drawn.h): the window comes before what they start.
// - Unload(): runs Form_Unload (which may cancel), stops the form's timers and hides the window.
//   The object and its controls stay: a form loaded again runs Form_Load again on the same
//   controls.  The close box and Escape (with a cancel button) go the same way.
// - Activate: Form_Activate runs when the form is shown (before ShowModal waits, as forms
//   expect: a window manager may activate late or not at all) and again each time the window
//   becomes the active window after having lost that.
// Deleting a form is its owner's business; from inside an event or a wait use
// Forms::deleteAfterWaits (do_events.h), never a plain delete.
//
// All of it is for the user-interface thread only.
#include "platform/control_array.h"
#include "platform/form_control.h"
#include "platform/twips.h"

#include <QDialog>
#include <QList>
#include <QPointer>

#include <optional>
#include <vector>

class QMenu;
class QPushButton;
class QTimer;

namespace Forms {

enum class BorderStyle {
    Sizable,     ///< resizable frame with minimise and maximise buttons (main windows)
    FixedSingle, ///< fixed size, close button only (dialogs)
};

class Form : public QDialog {
    Q_OBJECT
  public:
    /// name: the form's own name (frmMAIN ...), used by the language files.
    explicit Form(const QString &name, QWidget *owner = nullptr);
    ~Form() override;

    QString Name() const { return objectName(); }
    /// The window caption, with CR LF line breaks as the forms hold them.
    QString Caption() const;
    void setCaption(const QString &caption);
    QString Tag() const { return Forms::Tag(this); }
    void setTag(const QString &tag) { Forms::setTag(this, tag); }

    /// The controls collection in creation order; controls deleted meanwhile are left out.
    std::vector<Control> Controls() const;
    /// The control of that name and index (kNoIndex: not an array member), if any.
    std::optional<Control> findControl(const QString &name, int index = kNoIndex) const;

    bool isLoaded() const { return m_loaded; }
    void Load();
    void Show();
    void ShowModal();
    /// Returns false when Form_Unload cancelled.
    bool Unload();

    /// Called by the wheel hook once per wheel notch (basWHEELHOOK): key state, rotation
    /// (+120 away from the user, -120 towards), pointer position in screen pixels.  Does nothing
    /// unless a form overrides it.
    virtual void MouseWheel(int MouseKeys, int Rotation, int Xpos, int Ypos);

    /// Every loaded form, in load order (the forms runtime's collection of forms).
    static QList<Form *> LoadedForms();

    /// Sets the window's frame; FixedSingle also fixes the current size.
    void setBorderStyle(BorderStyle style);
    /// Size of the client area in twips (the designed sizes of forms are given this way).  A form
    /// larger than its screen's available area scrolls while it shows (screen_fit.h).
    void setClientSize(int widthTwips, int heightTwips);
    /// Where the form's controls live: the form, or its scrolled area while it scrolls.
    QWidget *clientArea();

  signals:
    void loaded();
    void unloaded();

  protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Unload(bool &Cancel) { Q_UNUSED(Cancel) }

    /// Creates a control of class W on the container (default: the form) and registers it.
    template <class W>
    W *add(const QString &name, const TwipsRect &where, QWidget *container = nullptr, int index = kNoIndex) {
        return add<W>(defaultKindOf<W>(), name, where, container, index);
    }
    /// The same with an explicit kind (Image and Shape, which share their Qt classes).
    template <class W>
    W *add(ControlKind kind,
           const QString &name,
           const TwipsRect &where,
           QWidget *container = nullptr,
           int index = kNoIndex) {
        auto *widget = new W(container ? container : clientArea());
        widget->setGeometry(toPixels(where));
        return adopt(kind, name, widget, index);
    }
    /// Creates element `index` of a control array.
    template <class W>
    W *add(ControlArray<W> &array, int index, const TwipsRect &where, QWidget *container = nullptr) {
        W *element = add<W>(array.Kind(), array.Name(), where, container, index);
        array.insert(index, element);
        return element;
    }
    /// Registers an object created elsewhere (a link object, a custom widget).
    template <class T> T *adopt(ControlKind kind, const QString &name, T *object, int index = kNoIndex) {
        registerControl(object, name, index, kind);
        return object;
    }
    /// A timer control; enabledAtLoad: it starts when the form loads (the timer's Enabled property).
    QTimer *addTimer(const QString &name, int intervalMs, bool enabledAtLoad = true, int index = kNoIndex);
    /// A pop-up menu of the form (a top-level menu of the form), registered as a menu control.
    QMenu *addPopupMenu(const QString &name, const QString &caption);
    /// An item of a menu; the caption "-" makes a separator.
    QAction *addMenuItem(QMenu *menu, const QString &name, const QString &caption, int index = kNoIndex);

    /// Enter presses the button that has the keyboard if the user chose it (button_keys.h), else
    /// the default button (none unless set); Escape presses the cancel button.
    void setDefaultButton(QPushButton *button);
    void setCancelButton(QPushButton *button);

    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

  private:
    void registerControl(QObject *object, const QString &name, int index, ControlKind kind);
    void fitForShow();
    void startTimersAtLoad();
    void holdTicksUntilDrawn();
    void stopTimers();

    std::vector<Control> m_controls;
    QPointer<QPushButton> m_cancelButton;
    bool m_loaded = false;
    bool m_activatedByShow = false; // Form_Activate ran at the show; the system's activation follows
    bool m_drawnOnce = false;       // shown once: its timers' ticks waited for the first paint
};

} // namespace Forms
