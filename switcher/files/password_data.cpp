/*
 * Makes the password digests held in config.ini and chooses between the copies of that file.
 * loadDefaultPasswords lays the settings files over the factory values, InitDefaultPasswordDigests
 * turns the outcome into digests, and passwordKeys lets an INI read replace those digests in
 * place. ReadConfigCopies judges what a read left behind through CheckPasswordData, by length
 * alone.
 */
#include "switcher/files/password_data.h"

#include "switcher/files/ini_store.h"

#include <QCryptographicHash>

#include <array>

namespace {

// SHA-1 gives 20 bytes, and each is written as two hexadecimal characters.
constexpr int kDigestLength = 40;

// Factory values of the setting, used when no "DefaultPasswords.ini" names others.
DefaultPasswords factoryPasswords() {
    return {QStringLiteral("582417"), QStringLiteral("730926")};
}

} // namespace

QString passwordDigest(const QString &password) {
    // The low byte goes first whatever the machine's byte order, so "A" (U+0041) is hashed as the
    // bytes 41 00.
    QByteArray littleEndian;
    littleEndian.reserve(password.size() * 2);
    for (const QChar c : password) {
        littleEndian.append(static_cast<char>(c.unicode() & 0xFF));
        littleEndian.append(static_cast<char>(c.unicode() >> 8));
    }
    return QString::fromLatin1(
        QCryptographicHash::hash(littleEndian, QCryptographicHash::Sha1).toHex().toUpper());
}

// The keys point into `data`, so it must outlive them.
std::array<IniKey, 2> passwordKeys(PasswordData &data) {
    return {{{QStringLiteral("CryptInfo_User"), nullptr, &data.CryptInfo_User, true},
             {QStringLiteral("CryptInfo_Admin"), nullptr, &data.CryptInfo_Admin, true}}};
}

DefaultPasswords loadDefaultPasswords(const SettingsFolders &folders) {
    DefaultPasswords passwords = factoryPasswords();
    std::array<IniSection, 1> sections{IniSection{QStringLiteral("[DEFAULT-PASSWORDS]"),
                                                  {},
                                                  {{QStringLiteral("User"), nullptr, &passwords.user},
                                                   {QStringLiteral("Admin"), nullptr, &passwords.admin}}}};
    const QString fileName = QStringLiteral("DefaultPasswords.ini");
    // Both reads fill the same two strings, so the order matters: a password named in the per-user
    // file replaces the program folder's.
    IniStore::ReadIniFile(folders.programFile(fileName), sections);
    IniStore::ReadIniFile(folders.userFile(fileName), sections);
    return passwords;
}

void InitDefaultPasswordDigests(PasswordData &data, const DefaultPasswords &passwords) {
    data.CryptInfo_User = passwordDigest(passwords.user);
    data.CryptInfo_Admin = passwordDigest(passwords.admin);
}

bool CheckPasswordData(const PasswordData &data) {
    return data.CryptInfo_Admin.size() == kDigestLength && data.CryptInfo_User.size() == kDigestLength;
}

bool ReadConfigCopies(const SettingsFolders &folders,
                      const QString &fileName,
                      const std::function<bool(const QString &path)> &read,
                      const PasswordData &data,
                      bool &loaded,
                      const std::function<void()> &damaged) {
    if (!folders.user.isEmpty()) {
        loaded = read(folders.userFile(fileName));
        // A copy that was read but left a digest of, say, 39 characters does not end the search.
        if (loaded && CheckPasswordData(data))
            return true;
    }
    loaded = read(folders.programFile(fileName));
    const bool intact = CheckPasswordData(data);
    if (!intact)
        damaged();
    return intact;
}
