#include "common/common_state.h"

#include "common/file_api.h"
#include "common/ini_files_api.h"
#include "common/qvo_add.h"
#include "common/tree_file.h"

void ResetCommonState()
{
    Qvo_add::ResetState();
    FileAPI::ResetState();
    IniFilesAPI::ResetState();
    TreeFile::ResetState();
}
