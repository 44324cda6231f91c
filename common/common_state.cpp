/*
 * Puts the shared modules back to their starting state by calling their ResetState one after
 * another; the tongue module keeps the program settings it was configured with.
 */
#include "common/common_state.h"

#include "common/bas_dunce2.h"
#include "common/bas_tongue.h"
#include "common/com_port_detect.h"
#include "common/file_api.h"
#include "common/frm_about.h"
#include "common/ini_files_api.h"
#include "common/qvo_add.h"
#include "common/tree_file.h"
#include "common/windows_registry.h"

void ResetCommonState() {
    Qvo_add::ResetState();
    FileAPI::ResetState();
    IniFilesAPI::ResetState();
    TreeFile::ResetState();
    basTONGUE::ResetState();
    COMPortDetect::ResetState();
    Windows_Registry::ResetState();
    basDunce2::ResetState();
    AboutBox::ResetState();
}
