#pragma once
// What the settings stores of both switcher programs share: config.ini read from its two copies
// with the password check, the OSD settings and password data it holds, the language table with
// its language files, the copies that could not be read, and the boxes the store shows.  Each
// program's store adds its own [USER-DATA] section, names table and way of writing config.ini.
// User-interface thread only.
#include "switcher/files/default_names.h"
#include "switcher/files/language_table.h"
#include "switcher/files/password_data.h"
#include "switcher/files/settings_folders.h"
#include "switcher/osd/osd_settings.h"

#include "platform/unread_files.h"

#include <QString>
#include <QStringList>

/// The program's words, in the language of the table, for what the file layer refused itself.
FileLayer::FailureWords FileFailureWords(const LanguageTable &language);

/// The box text for config.ini copies that could not be read: the program tells which, why, and
/// that it leaves those files as they are.
QString UnreadConfigText(const LanguageTable &language, const QList<FileFailure> &files);

/// The box text for settings files that could not be written: which and why.
QString UnsavedConfigText(const LanguageTable &language, const QList<FileFailure> &files);

struct StoreMessage {
    enum class Icon { Warning, Error };
    Icon icon;
    QString text;
    QString caption;
};

class ConfigStore {
  public:
    struct LanguageList {
        QStringList names;
        int selected = -1; ///< index of the current language, -1 when it is not listed
    };

    virtual ~ConfigStore() = default;
    ConfigStore(const ConfigStore &) = default;
    ConfigStore(ConfigStore &&) = default;
    ConfigStore &operator=(const ConfigStore &) = default;
    ConfigStore &operator=(ConfigStore &&) = default;

    /// Reads config.ini (the per-user copy, else the program-folder copy on top of it), checks the
    /// password data and chooses the language, which Qt's own texts (the buttons of message boxes,
    /// the file chooser) then follow.  False when the password data stays damaged
    /// ("Password file damaged!" is shown) or, with a per-user folder, its copy was not read.
    bool LoadConfig();

    /// The languages of both folders, English (the built-in texts) among them whether or not its
    /// file could be written, with the current one selected.
    LanguageList FillLanguageList() const;

    /// Switches to a listed language: 0 when its file cannot be read, 2 when it is the current
    /// language already (nothing is read), 1 when its texts were read (texts the file lacks keep
    /// theirs), Qt's own texts and the names the program made follow it.
    int LoadLanguageBySelection(const QString &language);

    /// The name the program gives a place in the language in force ("Output 3", "Пресет 2").
    QString defaultName(const NamePlace &place) const { return WordName(language, place); }
    /// Whether a stored or typed name is one the program makes for the place: exactly its default
    /// in the language in force, the built-in English or a language file the program offers.
    bool isDefaultName(const NamePlace &place, QStringView name) const {
        return m_nameLanguages.isDefaultName(language, place, name);
    }

    const SettingsFolders &folders() const { return m_folders; }

    OsdSettings osd;
    PasswordData passwords;
    LanguageTable language;
    /// Whether the names table holds what config.ini holds: the result of the config.ini read made
    /// last, set as well once the store has written config.ini (its names are then what a start
    /// would read).  Pages show the names table's names only while set.
    bool gb_ConfigLoaded = false;
    /// Chooses the language tried when config.ini names none that exists ("Русский" or "English").
    bool systemLanguageIsRussian = false;
    /// The copies of config.ini that were there but could not be read.
    UnreadFiles unreadFiles;

  protected:
    ConfigStore(const SettingsFolders &folders, const LanguageDefinition &definition);

    /// Reads one copy of config.ini into the store; true when it was read.
    virtual bool readConfig(const QString &path) = 0;
    /// After a read: takes the language config.ini names, or the one to use in its place.
    virtual void chooseLanguage() = 0;
    /// Shows a box through the program's hook (none while the hook is empty).
    virtual void show(StoreMessage::Icon icon, const QString &text, const QString &caption) const = 0;
    /// The program's name in the current language: the caption of the store's boxes.
    virtual QString appName() const = 0;
    /// Once the language is read at start: shows the copies of config.ini that could not be read
    /// and were not told yet, in one box, then the files the start could not write
    /// (noteUnsavedAtStart), in another.
    void tellFilesAtStart();
    /// A file the start could not write (config.ini on a first start, the English texts), told by
    /// tellFilesAtStart in the language then read; the same failure of the same file is told once
    /// in a run, however often the start's steps run again.
    void noteUnsavedAtStart(const FileFailure &file);
    /// Makes sure of the English file (LanguageFiles::ensureEnglish), noting a failure for the start.
    void ensureEnglishAtStart();
    /// The name of the language in use, as config.ini keeps it.
    virtual QString &currentLanguage() = 0;
    virtual const QString &currentLanguage() const = 0;
    /// After a change of language: the names table holds the names the program made in the new one.
    virtual void wordDefaultNames() = 0;

    SettingsFolders m_folders;

  private:
    NameLanguages m_nameLanguages;
    QList<FileFailure> m_unsavedAtStart; ///< noted in this run
    qsizetype m_unsavedTold = 0;         ///< how many of them were told
};
