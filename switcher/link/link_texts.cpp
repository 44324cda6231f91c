/*
 * Builds the texts of the link for one language by walking a table that pairs each language key
 * with the LinkTexts member it fills.
 */
#include "switcher/link/link_texts.h"

#include "switcher/files/language_table.h"

LinkTexts LanguageLinkTexts(const LanguageTable &language, const QString &appNameKey) {
    // Starts from the English defaults, so the members without a row below, such as
    // PortNotDetected, PortAccessDenied and CreateThreadError, stay English in every language.
    LinkTexts texts;
    // A row holds a pointer to a member, which lets one loop assign them all. A new member needs
    // its own row here, or it keeps its default whatever the language.
    const struct {
        const char *key;
        QString LinkTexts::*text;
    } keys[] = {
        {"String_Error_Code", &LinkTexts::String_Error_Code},
        {"Hint_ReadInfo", &LinkTexts::Hint_ReadInfo},
        {"Hint_DeviceResponseTimeout", &LinkTexts::Hint_DeviceResponseTimeout},
        {"Hint_PleaseSelectPort", &LinkTexts::Hint_PleaseSelectPort},
        {"Info_CreateSocketFailed", &LinkTexts::Info_CreateSocketFailed},
        {"Info_PC_tool_as", &LinkTexts::Info_PC_tool_as},
        {"String_TCP_Server", &LinkTexts::String_TCP_Server},
        {"String_UDP", &LinkTexts::String_UDP},
        {"Info_BindFailed", &LinkTexts::Info_BindFailed},
        {"Info_BindFailedHint", &LinkTexts::Info_BindFailedHint},
        {"Info_TCPClient_ConnectionFailed", &LinkTexts::Info_TCPClient_ConnectionFailed},
        {"Info_TCPServer_AcceptFailed", &LinkTexts::Info_TCPServer_AcceptFailed},
        {"Info_No_TCPConnection_from_Device", &LinkTexts::Info_No_TCPConnection_from_Device},
        {"Info_Send", &LinkTexts::Info_Send},
        {"Info_Sendto", &LinkTexts::Info_Sendto},
        {"Info_Network_failed", &LinkTexts::Info_Network_failed},
    };
    texts.String_AppNameMatrix = language.text(appNameKey);
    for (const auto &k : keys)
        texts.*k.text = language.text(QString::fromLatin1(k.key));
    return texts;
}
