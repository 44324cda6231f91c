#include "switcher/files/default_names.h"

#include "switcher/files/language_files.h"

QString WordName(const LanguageTable &language, const NamePlace &place) {
    QString name = language.text(place.word);
    if (place.secondWord != nullptr)
        name += u' ' + language.text(place.secondWord);
    return name + u' ' + QString::number(place.number);
}

NameLanguages::NameLanguages(const LanguageDefinition &definition, const SettingsFolders &folders)
    : m_english(definition), m_folders(folders) {}

bool NameLanguages::isDefaultName(const LanguageTable &inForce,
                                  const NamePlace &place,
                                  QStringView name) const {
    if (name == WordName(inForce, place) || name == WordName(m_english, place))
        return true;
    // A name that does not end in the place's number is no default in any language: most names the
    // user gave are told apart without a language file read.
    if (!name.endsWith(QString(u' ' + QString::number(place.number))))
        return false;
    for (const LanguageTable &language : files()) {
        if (name == WordName(language, place))
            return true;
    }
    return false;
}

const std::vector<LanguageTable> &NameLanguages::files() const {
    if (m_files)
        return *m_files;
    m_files.emplace();
    for (const QString &name : LanguageFiles::listLanguages(m_folders)) {
        LanguageTable language(m_english.definition());
        // A file that cannot be read words no name; choosing it tells the user why.
        if (LanguageFiles::read(LanguageFiles::findFile(m_folders, name), language))
            m_files->push_back(std::move(language));
    }
    return *m_files;
}
