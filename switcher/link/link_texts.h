#pragma once
// The texts the device link shows, with their English defaults, named by their language keys.  The
// program replaces them with the current language's texts; the video-wall program uses its own
// caption.
#include <QString>

class LanguageTable;

struct LinkTexts {
    QString String_AppNameMatrix = QStringLiteral("Matrix Switcher"); // caption of every box
    QString String_Error_Code = QStringLiteral("Error Code");
    QString Hint_ReadInfo = QStringLiteral("Reading");
    QString Hint_DeviceResponseTimeout = QStringLiteral("device response timeout");
    QString PortNotDetected = QStringLiteral("not detected!");
    QString PortAccessDenied = QStringLiteral("Access denied!");
    QString Hint_PleaseSelectPort = QStringLiteral("Please select COM port!"); // no port to open
    QString SettingNotSupported = QStringLiteral("not supported:");
    QString CreateThreadError = QStringLiteral("Create Thread Error");
    QString Info_CreateSocketFailed = QStringLiteral("creating of socket failed");
    QString Info_PC_tool_as = QStringLiteral("PC tool as");
    QString String_TCP_Server = QStringLiteral("TCP Server");
    QString String_UDP = QStringLiteral("UDP");
    QString Info_BindFailed = QStringLiteral("binding failed");
    QString Info_BindFailedHint = QStringLiteral("PC port may be in use, or PC IP address is incorrect");
    QString Info_TCPClient_ConnectionFailed = QStringLiteral("TCP client connection failed");
    QString Info_TCPServer_AcceptFailed = QStringLiteral("TCP Server: Accept failed");
    QString Info_No_TCPConnection_from_Device = QStringLiteral("TCP client mode, no connection from device");
    QString Info_Send = QStringLiteral("Send&()");
    QString Info_Sendto = QStringLiteral("Sendto()");
    QString Info_Network_failed = QStringLiteral("Network failed");
    QString NetworkConnectionClosed = QStringLiteral("Network connection closed");
};

/// A message box a worker or a link opener asks for; shown on the user-interface thread, never
/// awaited.
struct LinkMessage {
    enum class Icon { Information, Warning, Error };
    Icon icon = Icon::Information;
    QString caption;
    QString text;
};

/// The link texts of the current language: each text under its language key, the caption under
/// the program's name key.
LinkTexts LanguageLinkTexts(const LanguageTable &language, const QString &appNameKey);
