#include "common/common_state.h"

#include "common/qvo_add.h"

void ResetCommonState()
{
    Qvo_add::ResetState();
}
