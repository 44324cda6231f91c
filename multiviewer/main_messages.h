#pragma once
// The message catalogue gMSG: numbered interface texts that the code sets at run time, with Russian
// defaults that a language file's "MSG(n)" entries replace.
#include <QString>

#include <functional>
#include <span>

namespace MAIN {

struct CatalogueMessage {
    int number;
    const char16_t* text;
};

/// The catalogue's numbers and default texts in increasing order (1..68, 70..90).  "|" stands for a
/// line break.
std::span<const CatalogueMessage> MessageDefaults();

/// Sets one catalogue entry: the language module's setter (the loaded language file's text for
/// "MSG(n)", else the default) or, while a language template is written, its collector.
using MessageSetter = std::function<void(int number, const QString& defaultText)>;

/// Hands every catalogue number with its default text to setMessage in increasing order, then turns
/// each "|" of gMSG into CR LF.
void InitMessages(const MessageSetter& setMessage);

} // namespace MAIN
