// frmMAIN: the microphone panel redrawn from the model record when the device reports new values.
#include "multiviewer/frm_main.h"

#include "multiviewer/main_globals.h"

#include "common/qvo_add.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>

void frmMAIN::ShowMicState()
{
    const MAIN::DeviceModel& m = MAIN::CurrentModel();
    const int k = lstMIC->currentIndex() + 1;
    if (k < 1 || k >= m.MicOn.size() || k >= m.MicVolume.size())
        return;
    const int filling = FillingControls;
    FillingControls = -1;
    const int on = m.MicOn.at(k);
    const int gain = m.MicVolume.at(k);
    (on != 0 ? selMIC_ON : selMIC_OFF)->setChecked(true);
    txtMIC_GAIN->setText(QStringLiteral("%1 %").arg(2 * gain));
    // The marker's middle stands at the gain's height on the scale: 0 at the bottom, 50 at the top.
    const int scaleTop = Forms::Top(MIC_Scale);
    const int scaleHeight = Forms::Height(MIC_Scale);
    Forms::setTop(MIC_Tick, Qvo_add::ToLong(scaleTop + scaleHeight - Forms::Height(MIC_Tick) / 2.0 - scaleHeight * gain / 50.0));
    ShownMicOn = on;
    ShownMicGain = gain;
    lstDUCKING->setCurrentIndex(int(m.Duckings.indexOf(m.Ducking, 1)) - 1);
    ShownDucking = m.Ducking;
    FillingControls = filling;
}
