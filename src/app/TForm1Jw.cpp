// Main window: Jw_cad window discovery, running a registered transform, and the settings command.
#include "TForm1.h"

#include "TFormData.h"

void TForm1::TimerStart()
{
    Timer1.stop();
    if (!Data || !Data->DispMode)
        return;
    JwNo = 0;
    Timer1.start(JwWari);
}

void TForm1::Timer1Timer()
{
    TimerStart();
}

QString TForm1::GetJwwKanren()
{
    return {};
}

void TForm1::RunBatFile(const QString &) {}

void TForm1::MnuSetClick() {}
