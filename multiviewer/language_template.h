#pragma once
// The multiviewer's language template: every form of the program with its names, texts and tags,
// then the message catalogue, written as a language file without a code for a translator to fill
// in (basTONGUE's template).  The main window is written as it is; every other form is built for
// the template, loaded (its Load event translates it, as it does before any showing) and written.
// A form's device read-back starts only when the form is shown, so the export sends nothing.
//
// User-interface thread only.
#include "platform/form.h"

#include <functional>
#include <memory>
#include <vector>

class frmMAIN;

namespace LanguageTemplate {

/// Builds one form of the program (not loaded yet), owned by the caller.
using FormBuilder = std::function<std::unique_ptr<Forms::Form>(QWidget *owner)>;

/// The forms written after the main window, in the template's order.
const std::vector<FormBuilder> &Forms();

/// Writes the template of the main window and of Forms(), then the messages; basTONGUE's
/// EndTemplate then ends the program (the user settings are not saved).
void Export(frmMAIN *main);

} // namespace LanguageTemplate
