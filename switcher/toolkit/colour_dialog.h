#pragma once
// The colour chooser of the OSD page's colour lists.
#include <cstdint>

class QWidget;

/// Shows the colour dialog fully open at `colour` (0x00BBGGRR), centred on the screen.  On OK the
/// chosen colour is written back and true returned; on Cancel the colour is unchanged.  The 16
/// custom colours start white and are kept, as the user leaves them, for the rest of the run.
bool ChooseColourDialog(std::uint32_t &colour, QWidget *owner = nullptr);
