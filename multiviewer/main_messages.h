#pragma once
// The message catalogue: numbered interface texts that the code sets at run time (link states,
// prompts, confirmations, list entries, tool tips), with Russian defaults that a language file's
// "MSG(n)" entries replace.  The texts live in the language module's gMSG (0..108); numbers 0, 69
// and 95..100 are never set.  Placeholders: "%1" (messages 28, 29) an input number, (message 94)
// the device's layout report; "$" (message 32) the selected model's number of outputs; why a file
// could not be read or written (101..108): "%1" the folder and "%2" the system's reason (101), "%1"
// a size in MiB (108).

namespace MAIN {

/// Hands every catalogue number with its default text to the language module (basTONGUE::SetMessage,
/// which takes the loaded language file's text when there is one, or collects the defaults while a
/// language template is written), in increasing order; then every "|" of gMSG 1..108 becomes CR LF.
void InitMessages();

} // namespace MAIN
