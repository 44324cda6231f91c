#pragma once
// The password data of config.ini: the digests `CryptInfo_User` and `CryptInfo_Admin`.
//
// The program computes their default values from the default user and administrator passwords.
// Those passwords are a setting, not part of the code's logic: their factory values can be
// replaced by the file "DefaultPasswords.ini" ([DEFAULT-PASSWORDS] with the keys "User" and
// "Admin"), read from the program folder and then from the per-user folder.  The program never
// writes that file, and a digest read from config.ini is kept as it stands.
#include "switcher/files/ini_store.h"
#include "switcher/files/settings_folders.h"

#include <QString>

#include <array>
#include <functional>

struct PasswordData {
    QString CryptInfo_User;
    QString CryptInfo_Admin;
};

struct DefaultPasswords {
    QString user;
    QString admin;
};

/// The keys of the two digests in [USER-DATA], in file order: `CryptInfo_User`, `CryptInfo_Admin`.
/// They are secrets: a file that holds them is its owner's alone.
std::array<IniKey, 2> passwordKeys(PasswordData &data);

/// SHA-1 over the password's UTF-16 little-endian units (no terminator), as 40 upper-case
/// hexadecimal characters.
QString passwordDigest(const QString &password);

/// The default passwords: the factory values, replaced by those of "DefaultPasswords.ini".
DefaultPasswords loadDefaultPasswords(const SettingsFolders &folders);

/// Sets both digests to the digests of the default passwords.
void InitDefaultPasswordDigests(PasswordData &data, const DefaultPasswords &passwords);

/// True when both digests hold exactly 40 characters; their content is not examined.
bool CheckPasswordData(const PasswordData &data);

/// Reads config.ini with `read`: the per-user copy, then, when that is missing or leaves the
/// password data damaged, the program-folder copy over what it gave.  `loaded` is the result of
/// the read made last; `damaged` runs when the password data stays damaged.  True when the
/// password data holds and, with a per-user folder, its copy was read.
bool ReadConfigCopies(const SettingsFolders &folders,
                      const QString &fileName,
                      const std::function<bool(const QString &path)> &read,
                      const PasswordData &data,
                      bool &loaded,
                      const std::function<void()> &damaged);
