#pragma once
// Device discovery and the network module in the video-wall program: the module's rules (the first
// device found is the one the start-up connects to, a write's statuses show until the Network
// Settings page closes, requests wait 500 ms and go out 5 times), the Network Settings page made
// by the shell, the network link's endpoint taken from it, and the end of the auto-connect.
//
// User-interface thread only.
#include "switcher/network/module_protocol.h"

#include <QString>

class NetworkSettingsPage;
class VideoWallApp;
struct VideoWallReplyHooks;

/// How long a module request waits for its answer and how often it is sent.
inline constexpr ModuleProtocol::RequestPolicy kVideoWallModulePolicy{500, 5};

/// A text the framework asks for: its key in this program's language, else the English default; the
/// framework names the program by the matrix program's key, which here is String_AppName.
QString VideoWallFrameworkText(const VideoWallApp &app, const QString &key, const QString &english);

/// Gives the app's NetworkModule this program's rules and plugs the Network Settings page in; called
/// once, after the module is made.
void InstallVideoWallNetwork(VideoWallApp &app);

/// The module settings a unit relays (reply 0x9A) fill the record in use.
void PlugVideoWallNetworkInto(VideoWallApp &app, VideoWallReplyHooks &hooks);

/// The Network Settings page while it exists, else null.
NetworkSettingsPage *VideoWallNetworkPage(const VideoWallApp &app);

/// Before the network link opens: the endpoint of the device selected in the list in use, with the
/// profile checked on the Network Settings page; without a selected device whose settings were read
/// (or with a work mode that has no endpoint) the endpoint set last stays.  Always true.
bool PrepareVideoWallEndpoint(VideoWallApp &app);
