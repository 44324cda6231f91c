#pragma once
// The Save/Load dialog: saving and recalling numbered slots with the user's names for three pages:
// video-wall scenarios (Video Wall page), route presets (Switch page) and OSD modes (OSD page).  It
// shows the numbered names in an ID list and the chosen slot's name in an edit, each shortened with
// "…" where it is too wide for it (a name being typed shows whole); in save mode a new name may be
// typed, which goes into the names table and config.ini before the page's save runs.
//
// User-interface thread only.  One dialog at a time (modal).
#include "switcher/toolkit/eliding_combo_box.h"
#include "switcher/toolkit/name_edit.h"

#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class LanguageTable;
class QLabel;
class QPushButton;
class SettingsStore;

enum class SaveLoadKind { Scenario = 0, RoutePreset = 1, OsdMode = 2 };

/// The pixel layout of the dialog for a row height r (cyChar + 6): the six controls by id
/// (200 to 205) and the window's size.
struct SaveLoadLayout {
    std::array<QRect, 6> controls; ///< index = id - 200
    QSize window;
};
SaveLoadLayout CalcSaveLoadLayout(int rowHeight);

/// Where a program keeps its slots' names and how its dialog lists them, for a program whose names
/// are not in a SettingsStore (the video-wall program's Layout dialog).  With slotName set the
/// dialog uses these and needs no store; the first item is selected when it opens.
struct SaveLoadNames {
    /// The name shown for slot index (0-based).
    std::function<QString(int index)> slotName;
    /// Gives slot index its new name and saves config.ini.
    std::function<void(const QString &name, int index)> renameSlot;
    /// The ID list's items.
    std::function<QStringList()> items;
    /// The dialog's layout for the row height; empty: CalcSaveLoadLayout.
    std::function<SaveLoadLayout(int rowHeight)> layout;
    /// The dialog's font family; empty: the framework's.
    QString fontFamily;
};

/// What the dialog does besides renaming: the pages' and the link's parts.
struct SaveLoadActions {
    std::function<int()> scenarioCount; ///< the scenario count the device reported
    std::function<int()> presetCount;   ///< the route presets of the device model
    std::function<void(int index)> loadScenario;
    std::function<void(int index)> saveScenario;
    /// Holds the OSD clock's time sync back for that many more ticks.
    std::function<void(int ticks)> holdOsdTimeSync;
    std::function<bool(int id, int parameter)> sendRequest;
    std::function<bool(int target, bool recall, int mode)> sendOsdModeStore;
    /// The program's own names; empty: the settings store's names table.
    SaveLoadNames names;
};

/// The slots chosen last, kept for the run.
struct SaveLoadMemory {
    int lastScenario = 0;
    int lastRoutePreset = 0;
};

/// The name shown for a slot: the names table's once config.ini was read or written, else
/// "Scenario n" or "Preset n" in the current language.
QString GetSaveLoadItemName(const SettingsStore &store, int index, SaveLoadKind kind);

inline constexpr int kMaxRoutePresets = 35;
inline constexpr int kOsdModeItems = 8;
inline constexpr int kSaveLoadNameLength = 260;

class SaveLoadDialog : public QDialog {
    Q_OBJECT
  public:
    enum ControlId {
        IdLabel = 200,
        NameLabel = 201,
        SaveLoadButton = 202,
        CancelButton = 203,
        IdList = 204,
        NameEdit = 205
    };

    SaveLoadDialog(SettingsStore &store,
                   const SaveLoadActions &actions,
                   SaveLoadMemory &memory,
                   bool save,
                   SaveLoadKind kind,
                   int osdParameter,
                   int rowHeight,
                   QWidget *owner);
    /// A dialog with the program's own names (actions.names.slotName set) and texts.
    SaveLoadDialog(const LanguageTable &language,
                   const SaveLoadActions &actions,
                   SaveLoadMemory &memory,
                   bool save,
                   SaveLoadKind kind,
                   int rowHeight,
                   QWidget *owner);
    ~SaveLoadDialog() override;

    /// The dialog open now, or null (its owner for boxes shown while it is open).
    static SaveLoadDialog *current();

    ElidingComboBox *idList() const { return m_idList; }
    ::NameEdit *nameEdit() const { return m_nameEdit; }
    QPushButton *saveLoadButton() const { return m_saveLoad; }
    QPushButton *cancelButton() const { return m_cancel; }

  protected:
    void keyPressEvent(QKeyEvent *event) override;

  private:
    SaveLoadDialog(SettingsStore *store,
                   const LanguageTable &language,
                   const SaveLoadActions &actions,
                   SaveLoadMemory &memory,
                   bool save,
                   SaveLoadKind kind,
                   int osdParameter,
                   int rowHeight,
                   QWidget *owner);
    void createControls();
    void placeControls();
    void widenLabelColumn();
    void fillIdList();
    /// The name field shows this name from its start, all of it selected.
    void showName(const QString &name);
    int itemCount() const;
    int preselection() const;
    void onSaveLoad();
    void runScenario(int index, QString name);
    void runRoutePreset(int index, QString name);
    void runOsdMode(int index, QString name);
    QString defaultName(const char *wordKey, int index) const;
    QString itemName(int index) const;
    void rename(const QString &name, int index);
    QString text(const char *key) const;

    SettingsStore *m_store; ///< null for a dialog with its own names
    const LanguageTable &m_language;
    const SaveLoadActions &m_actions;
    SaveLoadMemory &m_memory;
    const bool m_save;
    const SaveLoadKind m_kind;
    const int m_osdParameter;
    const int m_rowHeight;
    QLabel *m_idLabel = nullptr;
    QLabel *m_nameLabel = nullptr;
    QPushButton *m_saveLoad = nullptr;
    QPushButton *m_cancel = nullptr;
    ElidingComboBox *m_idList = nullptr;
    ::NameEdit *m_nameEdit = nullptr;
};

/// ShowSaveLoadDialog: runs the dialog modally; 0 when it ends.
int ShowSaveLoadDialog(SettingsStore &store,
                       const SaveLoadActions &actions,
                       SaveLoadMemory &memory,
                       bool save,
                       SaveLoadKind kind,
                       int osdParameter,
                       int rowHeight,
                       QWidget *owner);
/// The same with the program's own names (actions.names.slotName set).
int ShowSaveLoadDialog(const LanguageTable &language,
                       const SaveLoadActions &actions,
                       SaveLoadMemory &memory,
                       bool save,
                       SaveLoadKind kind,
                       int rowHeight,
                       QWidget *owner);
