#pragma once
// The image-format plug-ins of Qt, loaded ahead of need.
//
// The first picture read from a file or resource asks every installed image-format plug-in
// whether it knows the data, which loads them all (and the libraries they use).  In a window
// with group boxes that first read is the style's frame picture, during the window's first
// paint.  StartLoading lets a worker of the global thread pool pay for that while the window is
// being built; a read on the user-interface thread that comes first simply loads them itself.
namespace ImageFormats {

/// Starts loading the plug-ins in the background; does nothing without an application object or
/// when no worker is free.
void StartLoading();

} // namespace ImageFormats
