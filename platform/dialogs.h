#pragma once
// The standard dialogs of the forms runtime: message boxes, input boxes, file dialogs, and handing
// a document to the system's viewer.  Every form calls these, never QMessageBox & co. directly, so
// that a test can answer them: while a ScriptedDialogs object exists nothing is shown, each dialog
// takes the next scripted answer of its kind, and every request is recorded.
//
// Without a script on the offscreen platform (where no person could answer) a dialog is not shown
// either: it gives the answer of a person pressing Enter or Escape (the default button, an empty
// text, no file) and logs a warning, so a forgotten script fails a test instead of hanging it.
//
// User-interface thread only.
#include <QList>
#include <QRgb>
#include <QString>

#include <array>
#include <deque>
#include <functional>
#include <optional>

class QWidget;

namespace Forms {

enum class MsgButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgAnswer { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

/// A modal message box over `owner` (default: the active window).  defaultButton 1..3 is the
/// button Enter presses, counted from the left.
MsgAnswer MsgBox(const QString &prompt,
                 MsgButtons buttons = MsgButtons::Ok,
                 MsgIcon icon = MsgIcon::None,
                 const QString &title = {},
                 int defaultButton = 1,
                 QWidget *owner = nullptr);

/// MsgBox with an Ok button once the events waiting now have run: what a window finds while it
/// loads is told over the window, not before it.  Nothing is shown when the owner is gone by then.
void PostMsgBox(QWidget *owner, const QString &prompt, MsgIcon icon, const QString &title);

/// Asks for one line of text; the answer, or an empty text when the user cancels.
QString InputBox(const QString &prompt,
                 const QString &title = {},
                 const QString &defaultText = {},
                 QWidget *owner = nullptr);

struct FileDialogOptions {
    QString title;
    /// Filter as a forms program writes it: pairs "shown text|patterns", patterns separated by ";",
    /// e.g. "*.bin;*.edid|*.bin;*.edid" or "Text|*.txt|All|*.*".  The first pair is selected.
    QString filter;
    QString initialFolder;
    QString fileName;
    /// Open: the chosen file must exist.  Otherwise a new name may be typed.
    bool fileMustExist = false;
};

/// Open-file dialog: the chosen path, or an empty text on Cancel.
QString ShowOpen(const FileDialogOptions &options, QWidget *owner = nullptr);
/// Save-file dialog (asks nothing about replacing: the callers ask themselves).
QString ShowSave(const FileDialogOptions &options, QWidget *owner = nullptr);

/// The custom colours of a colour dialog.
using CustomColours = std::array<QRgb, 16>;

/// The colour dialog, fully open, any colour allowed, started at `initial` and centred on the
/// screen: the chosen colour, or nullopt on Cancel.  `custom` is shown as the dialog's custom
/// colours and comes back as the user left them (also on Cancel).
std::optional<QRgb> ChooseColour(QRgb initial, CustomColours &custom, QWidget *owner = nullptr);

/// Hands a document to the system's viewer for its type ("open" with the shell).  Returns whether
/// the hand-over worked; the viewer's own success is not known.
bool OpenDocument(const QString &path);

/// A dialog that was asked for, as recorded by ScriptedDialogs.
struct DialogRequest {
    enum class Kind { MessageBox, InputBox, OpenFile, SaveFile, OpenDocument, Colour };
    Kind kind;
    QString title;
    QString prompt; ///< message, input prompt, or the document path
    QString value;  ///< input box default, file dialog filter, colour dialog's start colour ("#rrggbb")
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    QList<QRgb> customColours{}; ///< colour dialog: the custom colours it was shown with
};

/// Answers dialogs in tests.  Answers of each kind are taken in order; a dialog whose kind has no
/// answer left gets what Enter/Escape would give (default button, empty text, no file).
class ScriptedDialogs {
  public:
    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    void answerMsgBox(MsgAnswer answer) { m_msgBoxAnswers.push_back(answer); }
    /// An input box answer; cancelling is answering an empty text.
    void answerInputBox(const QString &text) { m_inputAnswers.push_back(text); }
    /// A file dialog answer; cancelling is answering an empty path.
    void answerFileDialog(const QString &path) { m_fileAnswers.push_back(path); }

    /// A colour dialog answer: a colour, or nullopt for Cancel; customSlot >= 0 also stores
    /// customColour in that custom colour, as a user adding it in the dialog would.
    void answerColourDialog(std::optional<QRgb> colour, int customSlot = -1, QRgb customColour = 0) {
        m_colourAnswers.push_back({colour, customSlot, customColour});
    }

    const QList<DialogRequest> &requests() const { return m_requests; }

    /// The active script, or null (used by the dialog functions).
    static ScriptedDialogs *current();

    MsgAnswer takeMsgBox(const DialogRequest &request, MsgAnswer fallback);
    QString takeInputBox(const DialogRequest &request);
    QString takeFileDialog(const DialogRequest &request);
    std::optional<QRgb> takeColourDialog(const DialogRequest &request, CustomColours &custom);
    void record(const DialogRequest &request) {
        m_requests.append(request);
        if (m_whileShown)
            m_whileShown(request);
    }
    /// Called as each dialog is shown, while the window behind it still looks as the user sees it.
    void whileShown(std::function<void(const DialogRequest &)> look) { m_whileShown = std::move(look); }

  private:
    std::deque<MsgAnswer> m_msgBoxAnswers;
    std::deque<QString> m_inputAnswers;
    std::deque<QString> m_fileAnswers;
    struct ColourAnswer {
        std::optional<QRgb> colour;
        int customSlot;
        QRgb customColour;
    };
    std::deque<ColourAnswer> m_colourAnswers;
    QList<DialogRequest> m_requests;
    std::function<void(const DialogRequest &)> m_whileShown;
    ScriptedDialogs *m_previous;
};

} // namespace Forms
