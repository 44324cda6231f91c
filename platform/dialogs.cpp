/*
 * Each dialog call meets the same gates in the same order: an active script answers it, otherwise
 * an offscreen run gets a fixed answer and a warning, and only then does a real Qt dialog run. The
 * gates read two globals, the current script and a count of ShownDialogs objects, which the
 * objects at the end of the file change when constructed and put back when destroyed. Those
 * objects therefore have to end in the reverse order of their creation. Qt types stay behind this
 * layer: button sets, icons and filters are translated on the way in, and the clicked button is
 * translated back on the way out.
 */
#include "platform/dialogs.h"

#include "platform/box_caption.h"
#include "platform/box_owner.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include <algorithm>
#include <utility>
#include <vector>

Q_LOGGING_CATEGORY(lcDialogs, "veltaro.platform.dialogs")

namespace Forms {

namespace {

// Not owned: a ScriptedDialogs object puts itself here and remembers the one before it, so nested
// scripts form a stack. Null means that no script answers.
ScriptedDialogs *gScript = nullptr;
// A count rather than a flag, so that nested ShownDialogs objects work. Above zero, dialogs really
// run even on the offscreen platform.
int gShownDialogs = 0;

// No person can answer on the offscreen platform: dialogs are answered as if Enter/Escape was hit.
bool nobodyCanAnswer() {
    return gShownDialogs == 0 && QGuiApplication::platformName() == QLatin1String("offscreen");
}

// The order is part of the result: defaultAnswer counts into it from 1, and showMessageBox takes
// the last entry for Escape when there is no Cancel.
std::vector<MsgAnswer> answersOf(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok:
        return {MsgAnswer::Ok};
    case MsgButtons::OkCancel:
        return {MsgAnswer::Ok, MsgAnswer::Cancel};
    case MsgButtons::AbortRetryIgnore:
        return {MsgAnswer::Abort, MsgAnswer::Retry, MsgAnswer::Ignore};
    case MsgButtons::YesNoCancel:
        return {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
    case MsgButtons::YesNo:
        return {MsgAnswer::Yes, MsgAnswer::No};
    case MsgButtons::RetryCancel:
        return {MsgAnswer::Retry, MsgAnswer::Cancel};
    }
    // Reached only by a value outside the enumeration. The list must never be empty, since both
    // callers take an element without checking.
    return {MsgAnswer::Ok};
}

MsgAnswer defaultAnswer(MsgButtons buttons, int defaultButton) {
    const std::vector<MsgAnswer> answers = answersOf(buttons);
    // An out-of-range button is clamped, not refused: for YesNo, 3 becomes 2 and then index 1,
    // which is No; 0 becomes 1 and then index 0, which is Yes.
    const int i = qBound(1, defaultButton, static_cast<int>(answers.size())) - 1;
    return answers[static_cast<size_t>(i)];
}

// Used both to add a box's buttons and to find the clicked one again, so no two answers may share
// a Qt button.
QMessageBox::StandardButton standardButton(MsgAnswer answer) {
    switch (answer) {
    case MsgAnswer::Ok:
        return QMessageBox::Ok;
    case MsgAnswer::Cancel:
        return QMessageBox::Cancel;
    case MsgAnswer::Abort:
        return QMessageBox::Abort;
    case MsgAnswer::Retry:
        return QMessageBox::Retry;
    case MsgAnswer::Ignore:
        return QMessageBox::Ignore;
    case MsgAnswer::Yes:
        return QMessageBox::Yes;
    case MsgAnswer::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon messageIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::None:
        return QMessageBox::NoIcon;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

QWidget *ownerOr(QWidget *owner) {
    return BoxOwner(owner);
}

QString titleOr(const QString &title) {
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

// A box that opens in answer to keys the user still holds (Alt+F4 closing the main window, which
// then says its settings could not be saved) would take the keys' repeat for itself: the window
// manager closes the window that now has the keyboard, the box, which vanishes unread.  While the
// modifier keys held as the box opened stay held, and no key has been pressed in the box since, a
// close of the box is ignored; its buttons, Enter and Escape answer it as ever.
class HeldKeysCloseGuard : public QObject {
  public:
    // Being a child of the box, the guard is deleted with it and needs no other owner.
    explicit HeldKeysCloseGuard(QWidget *box)
        : QObject(box), m_held(QGuiApplication::queryKeyboardModifiers()) {
        box->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (!static_cast<QKeyEvent *>(event)->isAutoRepeat())
                m_held = Qt::NoModifier; // a key pressed anew: the user acts on the box
            break;
        case QEvent::KeyRelease:
            // Masking can only take keys away, never add one. Opened with Ctrl+Alt held, the box
            // still refuses to close after Ctrl is released, because Alt remains; once Alt is up
            // too, a close goes through.
            m_held &= QGuiApplication::queryKeyboardModifiers();
            break;
        case QEvent::Close:
            // Asked again here because a key may have been released without the box receiving the
            // release event.
            m_held &= QGuiApplication::queryKeyboardModifiers();
            if (m_held != Qt::NoModifier) {
                // Both steps are needed: ignoring the event tells Qt that the close was refused,
                // and returning true keeps it from the box's own close handling, which could still
                // end the dialog.
                event->ignore();
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    Qt::KeyboardModifiers m_held;
};

MsgAnswer showMessageBox(const DialogRequest &request, int defaultButton, QWidget *owner) {
    // The box lives on the heap: the dialog it opens over may end while the box waits.
    QPointer<QMessageBox> box = new QMessageBox(
        messageIcon(request.icon), titleOr(request.title), request.prompt, QMessageBox::NoButton);
    SetBoxOwner(box, owner);
    new HeldKeysCloseGuard(box);
    const std::vector<MsgAnswer> answers = answersOf(request.buttons);
    for (MsgAnswer answer : answers)
        box->addButton(standardButton(answer));
    box->setDefaultButton(standardButton(defaultAnswer(request.buttons, defaultButton)));
    // Escape gives Cancel where there is one, else the only or last button, as forms programs expect.
    const bool hasCancel = std::find(answers.begin(), answers.end(), MsgAnswer::Cancel) != answers.end();
    // AbortRetryIgnore thus gives Ignore and YesNo gives No. The same value is returned when the
    // box is destroyed while it waits, or when no button was clicked.
    const MsgAnswer escape = hasCancel ? MsgAnswer::Cancel : answers.back();
    box->setEscapeButton(standardButton(escape));
    WidenBoxForCaption(box);
    // The box takes the keys once it shows: Enter and Escape answer it, not the window under it.
    QMetaObject::invokeMethod(
        box, [shown = box.data()] { shown->activateWindow(); }, Qt::QueuedConnection);
    // This runs a nested event loop in which the box can be deleted, so the pointer has to be
    // tested before anything is read from it.
    box->exec();
    if (box.isNull())
        return escape;
    QAbstractButton *clicked = box->clickedButton();
    MsgAnswer chosen = escape;
    for (MsgAnswer answer : answers) {
        if (clicked && clicked == box->button(standardButton(answer)))
            chosen = answer;
    }
    delete box.data();
    return chosen;
}

// "Text|*.a;*.b|All|*.*" -> "Text (*.a *.b);;All (*.*)"
QString qtFilter(const QString &designFilter) {
    const QStringList parts = designFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are taken in pairs, and a last text without patterns is dropped: "Text|*.txt|All"
    // gives only "Text (*.txt)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters.append(parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

QString showFileDialog(const FileDialogOptions &options, QFileDialog::AcceptMode mode, QWidget *owner) {
    QFileDialog dialog(ownerOr(owner), options.title, options.initialFolder, qtFilter(options.filter));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(options.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // In save mode Qt would otherwise ask about replacing an existing file, on top of the question
    // the callers ask.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!options.fileName.isEmpty())
        dialog.selectFile(options.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString fileDialog(const FileDialogOptions &options, DialogRequest::Kind kind, QWidget *owner) {
    // The prompt records the folder and name joined by a slash, so "/tmp" and "a.txt" are seen by
    // a script as "/tmp/a.txt". The filter is recorded as the caller wrote it, before qtFilter
    // changes it.
    DialogRequest request{
        kind, options.title, options.initialFolder + QLatin1Char('/') + options.fileName, options.filter};
    if (ScriptedDialogs *script = ScriptedDialogs::current())
        return script->takeFileDialog(request);
    if (nobodyCanAnswer()) {
        qCWarning(lcDialogs) << "file dialog unanswered:" << options.title;
        return {};
    }
    const auto mode =
        kind == DialogRequest::Kind::SaveFile ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen;
    return showFileDialog(options, mode, owner);
}

} // namespace

MsgAnswer MsgBox(const QString &prompt,
                 MsgButtons buttons,
                 MsgIcon icon,
                 const QString &title,
                 int defaultButton,
                 QWidget *owner) {
    // The title is recorded as given: an empty one stays empty for a script, and only a box really
    // shown gets the application name instead.
    const DialogRequest request{DialogRequest::Kind::MessageBox, title, prompt, {}, buttons, icon};
    const MsgAnswer fallback = defaultAnswer(buttons, defaultButton);
    if (ScriptedDialogs *script = ScriptedDialogs::current())
        return script->takeMsgBox(request, fallback);
    if (nobodyCanAnswer()) {
        qCWarning(lcDialogs) << "message box unanswered:" << title << prompt;
        return fallback;
    }
    return showMessageBox(request, defaultButton, owner);
}

void PostMsgBox(QWidget *owner, const QString &prompt, MsgIcon icon, const QString &title) {
    // The owner is also the context of the queued call, so it must not be null, and its
    // destruction cancels the call. The texts are captured by value because the caller's may be
    // gone by then. Whether a script answers is decided when the call runs, not when it is posted.
    QMetaObject::invokeMethod(
        owner,
        [owner, prompt, icon, title] { MsgBox(prompt, MsgButtons::Ok, icon, title, 1, owner); },
        Qt::QueuedConnection);
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText, QWidget *owner) {
    const DialogRequest request{DialogRequest::Kind::InputBox, title, prompt, defaultText};
    if (ScriptedDialogs *script = ScriptedDialogs::current())
        return script->takeInputBox(request);
    if (nobodyCanAnswer()) {
        qCWarning(lcDialogs) << "input box unanswered:" << title << prompt;
        return {};
    }
    // The box lives on the heap: the dialog it opens over may end while the box waits.
    QPointer<QInputDialog> box = new QInputDialog;
    SetBoxOwner(box, owner);
    box->setWindowTitle(titleOr(title));
    box->setLabelText(prompt);
    box->setTextValue(defaultText);
    WidenBoxForCaption(box);
    // Queued so that it runs inside the event loop of exec, when the box is up. With the box as
    // context, the call is dropped if the box is destroyed first.
    QMetaObject::invokeMethod(
        box, [shown = box.data()] { shown->activateWindow(); }, Qt::QueuedConnection);
    const bool accepted = box->exec() == QDialog::Accepted;
    if (box.isNull())
        return {};
    // Read before the box is deleted. Accepting an empty text and cancelling look the same to the
    // caller.
    const QString text = accepted ? box->textValue() : QString();
    delete box;
    return text;
}

QString ShowOpen(const FileDialogOptions &options, QWidget *owner) {
    return fileDialog(options, DialogRequest::Kind::OpenFile, owner);
}

QString ShowSave(const FileDialogOptions &options, QWidget *owner) {
    return fileDialog(options, DialogRequest::Kind::SaveFile, owner);
}

std::optional<QRgb> ChooseColour(QRgb initial, CustomColours &custom, QWidget *owner) {
    DialogRequest request{DialogRequest::Kind::Colour, {}, {}, QColor(initial).name()};
    // A copy taken before any answer can alter the caller's set, so the record keeps the colours
    // the dialog started with.
    request.customColours = QList<QRgb>(custom.begin(), custom.end());
    if (ScriptedDialogs *script = ScriptedDialogs::current())
        return script->takeColourDialog(request, custom);
    if (nobodyCanAnswer()) {
        qCWarning(lcDialogs) << "colour dialog unanswered";
        return std::nullopt;
    }
    // The custom colours of Qt's dialog are process-wide: this dialog's own set is put in and
    // taken back out around each run.
    for (int i = 0; i < int(custom.size()); ++i)
        QColorDialog::setCustomColor(i, QColor::fromRgb(custom[size_t(i)]));
    QColorDialog dialog(QColor::fromRgb(initial), ownerOr(owner));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // The size must be settled before centring. A 500 by 400 dialog on a free area of 1920 by 1080
    // at the origin has its centre at (249, 199) against (959, 539), so it moves to (710, 340).
    dialog.adjustSize();
    if (const QScreen *screen = dialog.screen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Has to stay ahead of the test for Cancel, or colours edited before cancelling would be lost.
    for (int i = 0; i < int(custom.size()); ++i)
        custom[size_t(i)] = QColorDialog::customColor(i).rgb();
    if (!accepted)
        return std::nullopt;
    return dialog.selectedColor().rgb();
}

bool OpenDocument(const QString &path) {
    if (ScriptedDialogs *script = ScriptedDialogs::current()) {
        // Only recorded, with the path as given; no answer is queued for this kind, so a script
        // always reports success.
        script->record({DialogRequest::Kind::OpenDocument, {}, path, {}});
        return true;
    }
    if (nobodyCanAnswer()) {
        qCWarning(lcDialogs) << "document not opened (no display):" << path;
        return false;
    }
    // A relative path is resolved against the current directory first, since a file URL needs the
    // full path.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

// Opens both gates: the script is set aside and the count rules out the offscreen answer. A script
// created during this object's life takes over again until it ends.
ShownDialogs::ShownDialogs() : m_script(std::exchange(gScript, nullptr)) {
    ++gShownDialogs;
}

ShownDialogs::~ShownDialogs() {
    --gShownDialogs;
    gScript = m_script;
}

ScriptedDialogs::ScriptedDialogs() : m_previous(std::exchange(gScript, this)) {}

// Restores without checking who is current. If an outer script ended before an inner one, the
// inner one would later put back a pointer to a destroyed object.
ScriptedDialogs::~ScriptedDialogs() {
    gScript = m_previous;
}

ScriptedDialogs *ScriptedDialogs::current() {
    return gScript;
}

MsgAnswer ScriptedDialogs::takeMsgBox(const DialogRequest &request, MsgAnswer fallback) {
    // Recording comes first, so a dialog without an answer is still listed, and the whileShown
    // callback it runs can queue the answer taken just below.
    record(request);
    if (m_msgBoxAnswers.empty())
        return fallback;
    const MsgAnswer answer = m_msgBoxAnswers.front();
    m_msgBoxAnswers.pop_front();
    return answer;
}

QString ScriptedDialogs::takeInputBox(const DialogRequest &request) {
    record(request);
    if (m_inputAnswers.empty())
        return {};
    QString answer = m_inputAnswers.front();
    m_inputAnswers.pop_front();
    return answer;
}

// Open and save dialogs share one queue, so their answers must be queued in the order the dialogs
// appear, whatever their kind.
QString ScriptedDialogs::takeFileDialog(const DialogRequest &request) {
    record(request);
    if (m_fileAnswers.empty())
        return {};
    QString answer = m_fileAnswers.front();
    m_fileAnswers.pop_front();
    return answer;
}

std::optional<QRgb> ScriptedDialogs::takeColourDialog(const DialogRequest &request, CustomColours &custom) {
    record(request);
    if (m_colourAnswers.empty())
        return std::nullopt;
    const ColourAnswer answer = m_colourAnswers.front();
    m_colourAnswers.pop_front();
    // Slots 0 to 15 are stored; the default of -1 or a slot of 16 changes nothing. This happens
    // even when the answer is Cancel, as in the real dialog.
    if (answer.customSlot >= 0 && answer.customSlot < int(custom.size()))
        custom[size_t(answer.customSlot)] = answer.customColour;
    return answer.colour;
}

} // namespace Forms
