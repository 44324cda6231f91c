#pragma once
// Puts the Video Wall page into the video-wall program in place of its placeholder.
class VideoWallApp;

void InstallWallPage(VideoWallApp &app);
