#pragma once
// basDunce2: turns the texts that the programs keep in stored form (the About texts and the
// program title) into plain text.  The stored form is obfuscation, not secrecy: it only keeps
// those texts from standing in the binary as plain strings.
//
// Stored form: four hexadecimal digits per character of the ANSI code page (Windows-1251).  Of
// the 16-bit value of group i (counted from 0), bits 4..11 hold the character's byte XOR the key
// letter i (the key repeated; 0 without a key) XOR (29 i + 7) mod 256; the other bits are filler.
// A group with a non-hexadecimal digit gives "?"; an incomplete last group is ignored.
#include <QString>
#include <QStringView>

namespace basDunce2 {

struct State {
    QString gDecodeKey; ///< the key the About command sets before decoding; empty for the title
};
State &state();
void ResetState();

/// The plain text of a stored text, with the key in gDecodeKey.
QString DecodeText(QStringView stored);

/// The stored form of a plain text for a key (characters outside the code page become "?").
QString EncodeText(QStringView plain, QStringView key);

} // namespace basDunce2
