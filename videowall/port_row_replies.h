#pragma once
// What an output's reported board and format change in the program beside the Settings page's
// rows: the Video Wall page's screens of the output follow its record, and a fiber output on the
// rows the page shows has its signal read (the signal form only: a plain status read would report
// the fiber board again, and its row would read it again without end).  The page does this as it shows a row;
// while it waits to be built (it draws every row from the port tables when it is made), the reply
// dispatcher's row hooks do it for the rows a page made now would show, the first row page of each side.
//
// User-interface thread only.
class VideoWallApp;

/// The output's board type was reported: its screens take it; with its row shown and a type list
/// to show, a fiber output has its signal read and the screens take the output's format.
void OutputTypeReported(VideoWallApp &app, int port, bool rowShown);
/// The output's format was reported: its screens take it.
void OutputFormatReported(VideoWallApp &app, int port);
/// The output's signal was reported: with its row shown, the screens of a fiber or HDMI-direct
/// output take its format.
void OutputSignalReported(VideoWallApp &app, int port, bool rowShown);

/// The dispatcher's row hooks while no Settings page is built (at start and when the page goes).
void PlugWaitingSettingsRows(VideoWallApp &app);
/// What making the Settings page does to the program as it draws its rows (the input lists made
/// fixed, each output of the first row page on the wall's screens): the reply that finds the page
/// waiting, the first after each page build, does it in its place.
void ShowWaitingSettingsRows(VideoWallApp &app);
