/*
 * Runs the modal dialog that saves or loads a numbered slot, which is a scenario, a route preset
 * or an OSD mode. The constructor builds and places the controls, fits the captions, then fills
 * the slot list and shows the name of the selected slot. Confirming renames the slot when saving,
 * calls the matching callback in SaveLoadActions and closes the dialog; cancelling only closes it.
 * Names come from the caller's callbacks if given, else from the settings store if there is one.
 * The caller's SaveLoadMemory carries the last scenario and route preset from one dialog to the
 * next.
 */
#include "switcher/wall/save_load_dialog.h"

#include "switcher/files/language_table.h"
#include "switcher/files/settings_store.h"
#include "switcher/link/send_command.h"
#include "switcher/toolkit/gui_resources.h"
#include "switcher/toolkit/icon_table.h"

#include "platform/caption_fit.h"
#include "platform/designed_fonts.h"
#include "platform/dialogs.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

namespace {

// The dialog constructed last, or null. It is set at the end of construction and cleared by that
// dialog's own destructor.
QPointer<SaveLoadDialog> gOpenDialog;

// Keys into the language table, not the texts shown; they are looked up through text().
struct KindTexts {
    const char *saveTitle;
    const char *loadTitle;
    const char *idLabel;
    const char *nameLabel;
};

KindTexts TextsOf(SaveLoadKind kind) {
    switch (kind) {
    case SaveLoadKind::Scenario:
        return {"String_SaveScene", "String_LoadScene", "String_TVWALL_SCENE_ID", "String_TVWALL_SCENE_NAME"};
    case SaveLoadKind::RoutePreset:
        return {"String_Route_SaveMode",
                "String_Route_LoadMode",
                "String_TVWALL_RouteMode_ID",
                "String_TVWALL_RouteMode_NAME"};
    // The OSD case leaves the switch for the return below it, so every path returns a value.
    case SaveLoadKind::OsdMode:
        break;
    }
    return {"String_OSD_SaveMode",
            "String_OSD_LoadMode",
            "String_TVWALL_OSDMode_ID",
            "String_TVWALL_OSDMode_NAME"};
}

// The layout's sizes are of the whole dialog window; Qt sizes the area inside its frame and caption.
constexpr int kFrameWidth = 2 * 3;
constexpr int kFrameHeight = 23 + 2 * 3;

} // namespace

// Places the controls for a row height of r, in the order placeControls uses: ID label, name
// label, save or load, cancel, ID list, name field. With r = 20 the labels stand at y 30 and 65,
// their fields at 28 and 63, the buttons at 115, and the window is 436 by 217. The two arrays must
// keep the same order, or controls land in each other's places.
SaveLoadLayout CalcSaveLoadLayout(int r) {
    SaveLoadLayout layout;
    layout.controls[0] = QRect(65, 30, 80, r);
    layout.controls[1] = QRect(65, 30 + 15 + r, 80, r);
    layout.controls[2] = QRect(65, 2 * r + 75, 120, 30);
    layout.controls[3] = QRect(235, 2 * r + 75, 120, 30);
    layout.controls[4] = QRect(155, 28, 200, r);
    layout.controls[5] = QRect(155, 28 + 15 + r, 200, r);
    layout.window = QSize(436, 2 * r + 177);
    return layout;
}

QString GetSaveLoadItemName(const SettingsStore &store, int index, SaveLoadKind kind) {
    // Stored names count only once the configuration has been loaded. Until then a slot gets a
    // translated word and its number counted from 1, so index 0 ends in "1".
    if (store.gb_ConfigLoaded) {
        switch (kind) {
        case SaveLoadKind::Scenario:
            return store.names.GetScenarioName(index);
        case SaveLoadKind::RoutePreset:
            return store.names.GetRoutePresetName(index);
        case SaveLoadKind::OsdMode:
            return store.names.GetOsdModeName(index);
        }
    }
    const char *word = kind == SaveLoadKind::Scenario ? "String_Scene" : "String_Mode";
    return QStringLiteral("%1 %2").arg(store.language.text(QString::fromLatin1(word))).arg(index + 1);
}

// The store supplies both the names and the language table.
SaveLoadDialog::SaveLoadDialog(SettingsStore &store,
                               const SaveLoadActions &actions,
                               SaveLoadMemory &memory,
                               bool save,
                               SaveLoadKind kind,
                               int osdParameter,
                               int rowHeight,
                               QWidget *owner)
    : SaveLoadDialog(&store, store.language, actions, memory, save, kind, osdParameter, rowHeight, owner) {}

// Form without a settings store: names and renames then rest on the callbacks in actions.names,
// and the OSD parameter is 0.
SaveLoadDialog::SaveLoadDialog(const LanguageTable &language,
                               const SaveLoadActions &actions,
                               SaveLoadMemory &memory,
                               bool save,
                               SaveLoadKind kind,
                               int rowHeight,
                               QWidget *owner)
    : SaveLoadDialog(nullptr, language, actions, memory, save, kind, 0, rowHeight, owner) {}

// Both public constructors end here; store may be null, so itemName and rename test it before use.
SaveLoadDialog::SaveLoadDialog(SettingsStore *store,
                               const LanguageTable &language,
                               const SaveLoadActions &actions,
                               SaveLoadMemory &memory,
                               bool save,
                               SaveLoadKind kind,
                               int osdParameter,
                               int rowHeight,
                               QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint), m_store(store), m_language(language),
      m_actions(actions), m_memory(memory), m_save(save), m_kind(kind), m_osdParameter(osdParameter),
      m_rowHeight(rowHeight) {
    setWindowTitle(text("String_Password_Authentication"));
    setWindowIcon(QIcon(DrawIconResource(kProgramIconId)));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kPageColour);
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    const QString family = m_actions.names.fontFamily;
    // Set before the captions are measured, since widenLabelColumn and FitCaptions depend on the
    // font in use.
    setFont(Forms::DesignedFont(family.isEmpty() ? QStringLiteral("Consolas") : family, 10));
    // These steps build on each other: placing needs the controls, and widening starts from the
    // geometry that placing gave them.
    createControls();
    placeControls();
    widenLabelColumn();
    // The captions are fitted before the ID list is filled: its entries are the user's names, which
    // it shows at its own width however long they are, shortened with "…" (whole in the list it drops
    // down).
    Forms::FitCaptions(this);
    fillIdList();
    gOpenDialog = this;
}

SaveLoadDialog::~SaveLoadDialog() {
    // A dialog opened later may have taken over the pointer, and destroying the earlier one must
    // not clear it.
    if (gOpenDialog == this)
        gOpenDialog = nullptr;
}

SaveLoadDialog *SaveLoadDialog::current() {
    return gOpenDialog;
}

// Each control gets the dialog as its parent, which deletes it, so the class needs no cleanup of
// its own.
void SaveLoadDialog::createControls() {
    const KindTexts texts = TextsOf(m_kind);
    m_idLabel = new QLabel(text(texts.idLabel), this);
    m_nameLabel = new QLabel(text(texts.nameLabel), this);
    m_saveLoad = new QPushButton(text(m_save ? "String_Save" : "String_Load"), this);
    m_saveLoad->setDefault(true);
    m_cancel = new QPushButton(text("String_Cancel"), this);
    m_idList = new ElidingComboBox(this);
    // The leading :: names the widget class; inside this class plain NameEdit is the control ID
    // used below.
    m_nameEdit = new ::NameEdit(this);
    m_nameEdit->setMaxLength(kSaveLoadNameLength);
    // Paired by position with the array of controls that follows, so a new control needs an entry
    // in both and a higher loop bound.
    const int ids[] = {IdLabel, NameLabel, SaveLoadButton, CancelButton, IdList, NameEdit};
    QWidget *controls[] = {m_idLabel, m_nameLabel, m_saveLoad, m_cancel, m_idList, m_nameEdit};
    for (int i = 0; i < 6; ++i)
        controls[i]->setProperty("controlId", ids[i]);

    setWindowTitle(text(m_save ? texts.saveTitle : texts.loadTitle));
    // In load mode the name only shows the slot's name: painted as a static text on white.
    m_nameEdit->setEnabled(m_save);
    QPalette editPalette = m_nameEdit->palette();
    editPalette.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
    editPalette.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    m_nameEdit->setPalette(editPalette);

    // The activated signal comes only from a choice made by the user, not from setCurrentIndex;
    // that is why fillIdList shows the first name itself.
    connect(m_idList, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            showName(itemName(index));
    });
    connect(m_saveLoad, &QPushButton::clicked, this, &SaveLoadDialog::onSaveLoad);
    // Ends with the same result code as onSaveLoad, so the code does not tell a cancelled dialog
    // from a completed one.
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(0); });
    // The key is kept from every other program while the dialog is open.
    auto *swallow = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5), this);
    // No slot is connected, so the key press is taken and does nothing. This context limits that
    // to the time when the dialog's window is active.
    swallow->setContext(Qt::WindowShortcut);
}

void SaveLoadDialog::placeControls() {
    // A layout callback from the caller replaces the built-in one and must follow the same order
    // of controls.
    const SaveLoadLayout layout =
        m_actions.names.layout ? m_actions.names.layout(m_rowHeight) : CalcSaveLoadLayout(m_rowHeight);
    QWidget *controls[] = {m_idLabel, m_nameLabel, m_saveLoad, m_cancel, m_idList, m_nameEdit};
    for (int i = 0; i < 6; ++i)
        controls[i]->setGeometry(layout.controls[std::size_t(i)]);
    // With a row height of 20 the built-in window of 436 by 217 leaves an inner area of 430 by
    // 188.
    const QSize client(layout.window.width() - kFrameWidth, layout.window.height() - kFrameHeight);
    setFixedSize(client);
    // Centred by the size of the whole window, because move() places the frame and not the inner
    // area. On a screen 1920 wide, a window of 436 starts 742 from the left edge. Without a screen
    // the position is left to the system.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.left() + (area.width() - layout.window.width()) / 2,
             area.top() + (area.height() - layout.window.height()) / 2);
    }
}

// The two labels stand in a column left of the fields, at the layout's distance from them.  A
// caption wider than the column (a translation, a wider installed font) widens the column on its
// left, both labels alike and keeping that distance from the window's edge: the captions fitted
// afterwards would grow towards their fields, up to the few pixels a label keeps from any field,
// and "Scenario Name" would seem to run into its field while "Scenario ID" stands clear of its own.
void SaveLoadDialog::widenLabelColumn() {
    const QRect column = m_idLabel->geometry();
    // QRect::right() is the last pixel inside, hence the + 1. In the built-in layout the gap is
    // 155 - 145 = 10.
    const int gap = m_idList->x() - (column.right() + 1);
    int extra = 0;
    for (const QLabel *label : {m_idLabel, m_nameLabel}) {
        const Forms::TextFit fit = Forms::MeasureText(label);
        extra = std::max(extra, fit.needed - fit.available);
    }
    // Growth stops where the labels would come closer to the window's edge than the gap. In the
    // built-in layout that is 65 - 10 = 55: 20 missing pixels widen the column by 20, 80 only by
    // 55. The inner max keeps the upper bound from falling below 0, which std::clamp does not
    // allow.
    const int grow = std::clamp(extra, 0, std::max(0, column.left() - std::max(0, gap)));
    for (QLabel *label : {m_idLabel, m_nameLabel})
        label->setGeometry(label->geometry().adjusted(-grow, 0, 0, 0));
}

// Number of slots listed when the caller supplies no items. A missing or negative count gives an
// empty list, and route presets are capped at kMaxRoutePresets.
int SaveLoadDialog::itemCount() const {
    switch (m_kind) {
    case SaveLoadKind::Scenario:
        return m_actions.scenarioCount ? std::max(0, m_actions.scenarioCount()) : 0;
    case SaveLoadKind::RoutePreset:
        return m_actions.presetCount ? std::clamp(m_actions.presetCount(), 0, kMaxRoutePresets) : 0;
    case SaveLoadKind::OsdMode:
        break;
    }
    return kOsdModeItems;
}

// The slot to select at opening. OSD modes have no remembered one and start at the first.
int SaveLoadDialog::preselection() const {
    switch (m_kind) {
    case SaveLoadKind::Scenario:
        return m_memory.lastScenario;
    case SaveLoadKind::RoutePreset:
        return m_memory.lastRoutePreset;
    case SaveLoadKind::OsdMode:
        break;
    }
    return 0;
}

void SaveLoadDialog::fillIdList() {
    int selected = 0;
    if (m_actions.names.items) {
        // Entries from the caller are taken as they are, and the first is selected whatever was
        // remembered.
        m_idList->addItems(m_actions.names.items());
    } else {
        const int count = itemCount();
        for (int i = 0; i < count; ++i)
            m_idList->addItem(QStringLiteral("%1  %2").arg(i + 1).arg(itemName(i)));
        // The remembered slot may lie beyond a list that has since become shorter: slot 7 of a
        // list of 5 falls back to 0.
        selected = preselection() < count ? preselection() : 0;
    }
    const int count = m_idList->count();
    m_idList->setMaxVisibleItems(std::max(10, m_idList->maxVisibleItems()));
    // An empty list has no current entry; onSaveLoad sees the -1 and closes without acting.
    m_idList->setCurrentIndex(count > 0 ? selected : -1);
    showName(count > 0 ? itemName(selected) : QString());
    m_nameEdit->setFocus();
}

// Replaces whatever stands in the field, so text typed for one slot is lost when another is
// picked.
void SaveLoadDialog::showName(const QString &name) {
    m_nameEdit->setText(name);
    // All of it selected, to be typed over, with the cursor at its start: a name longer than the
    // field shows its start, and the field taking the keyboard as the dialog opens keeps this
    // selection rather than selecting anew with the cursor at the end.
    m_nameEdit->setSelection(name.size(), -name.size());
}

// The name given to a slot saved with an empty name field: the translated word and the number
// counted from 1.
QString SaveLoadDialog::defaultName(const char *wordKey, int index) const {
    return QStringLiteral("%1 %2").arg(text(wordKey)).arg(index + 1);
}

QString SaveLoadDialog::itemName(int index) const {
    // The callback comes before the store; with neither, the name is empty.
    if (m_actions.names.slotName)
        return m_actions.names.slotName(index);
    return m_store ? GetSaveLoadItemName(*m_store, index, m_kind) : QString();
}

void SaveLoadDialog::rename(const QString &name, int index) {
    // Same order of preference as in itemName, though each callback is tested by itself. With
    // neither a callback nor a store the new name is dropped.
    if (m_actions.names.renameSlot) {
        m_actions.names.renameSlot(name, index);
        return;
    }
    if (!m_store)
        return;
    switch (m_kind) {
    case SaveLoadKind::Scenario:
        m_store->RenameScenario(name, index);
        break;
    case SaveLoadKind::RoutePreset:
        m_store->RenameRoutePreset(name, index);
        break;
    case SaveLoadKind::OsdMode:
        m_store->RenameOsdMode(name, index);
        break;
    }
}

QString SaveLoadDialog::text(const char *key) const {
    return m_language.text(QString::fromLatin1(key));
}

// Does the work first and closes afterwards, so the callbacks run while current() still returns
// this dialog.
void SaveLoadDialog::onSaveLoad() {
    const int index = m_idList->currentIndex();
    if (index >= 0) {
        const QString name = m_nameEdit->text().left(kSaveLoadNameLength);
        switch (m_kind) {
        case SaveLoadKind::Scenario:
            runScenario(index, name);
            break;
        case SaveLoadKind::RoutePreset:
            runRoutePreset(index, name);
            break;
        case SaveLoadKind::OsdMode:
            runOsdMode(index, name);
            break;
        }
    }
    done(0);
}

// The name is taken by value so that an empty one can be replaced by the default; loading ignores
// it.
void SaveLoadDialog::runScenario(int index, QString name) {
    if (m_save) {
        if (name.isEmpty())
            name = defaultName("String_Scene", index);
        // Renamed before the callback runs, so a callback that looks up the slot's name finds the
        // new one.
        rename(name, index);
        if (m_actions.saveScenario)
            m_actions.saveScenario(index);
    } else {
        // The hold is requested before the scenario is loaded, so that it is already in place when
        // loading starts.
        if (m_actions.holdOsdTimeSync)
            m_actions.holdOsdTimeSync(5);
        if (m_actions.loadScenario)
            m_actions.loadScenario(index);
    }
    // Recorded after saving and loading alike, and even if no callback was set, so the next dialog
    // opens on this slot.
    m_memory.lastScenario = index;
}

void SaveLoadDialog::runRoutePreset(int index, QString name) {
    if (m_save) {
        if (name.isEmpty())
            name = defaultName("String_Mode", index);
        rename(name, index);
    }
    // Saving and recalling share one callback and differ in the request code; the index counts
    // from 0.
    if (m_actions.sendRequest)
        m_actions.sendRequest(m_save ? REQ_SAVE_PRESET : REQ_RECALL_PRESET, index);
    m_memory.lastRoutePreset = index;
}

void SaveLoadDialog::runOsdMode(int index, QString name) {
    if (m_save) {
        if (name.isEmpty())
            name = defaultName("String_Mode", index);
        rename(name, index);
    }
    // The second argument is true for loading and false for saving. No slot is recorded here, in
    // line with preselection().
    if (m_actions.sendOsdModeStore)
        m_actions.sendOsdModeStore(m_osdParameter, !m_save, index);
}

void SaveLoadDialog::keyPressEvent(QKeyEvent *event) {
    // The modifiers must match exactly, so a further key such as Alt sends the event on to the
    // base class.
    if (event->key() == Qt::Key_F1 && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        Forms::MsgBox(QStringLiteral("Enter the string"),
                      Forms::MsgButtons::Ok,
                      Forms::MsgIcon::None,
                      QStringLiteral("Ctrl+Shift+F1"));
        return;
    }
    // QDialog needs the remaining keys: Escape rejects the dialog, and Enter presses the default
    // button, here the save or load one.
    QDialog::keyPressEvent(event);
}

// Blocks until the dialog closes and returns 0 in every case. What the user did reaches the caller
// through the callbacks and the memory, which must outlive the call.
int ShowSaveLoadDialog(SettingsStore &store,
                       const SaveLoadActions &actions,
                       SaveLoadMemory &memory,
                       bool save,
                       SaveLoadKind kind,
                       int osdParameter,
                       int rowHeight,
                       QWidget *owner) {
    SaveLoadDialog dialog(store, actions, memory, save, kind, osdParameter, rowHeight, owner);
    dialog.exec();
    return 0;
}

// The same for a caller without a settings store; names come from actions.names.
int ShowSaveLoadDialog(const LanguageTable &language,
                       const SaveLoadActions &actions,
                       SaveLoadMemory &memory,
                       bool save,
                       SaveLoadKind kind,
                       int rowHeight,
                       QWidget *owner) {
    SaveLoadDialog dialog(language, actions, memory, save, kind, rowHeight, owner);
    dialog.exec();
    return 0;
}
