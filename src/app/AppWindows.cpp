// The secondary windows of the program, created once at start in a fixed order and owned by the main window.
#include "app/AppWindows.h"

#include "app/TForm7.h"
#include "catalogui/FolderRegistration.h"
#include "catalogui/TForm2.h"
#include "catalogui/TForm3.h"
#include "catalogui/TForm4.h"
#include "catalogui/TForm5.h"
#include "catalogui/TForm6.h"
#include "catalogui/TForm8.h"
#include "catalogui/TForm8s.h"
#include "catalogui/TFormN1.h"
#include "dialogs/TForm10.h"
#include "dialogs/TForm11.h"
#include "dialogs/TForm12.h"
#include "dialogs/TForm13.h"
#include "dialogs/TForm14.h"
#include "dialogs/TForm15.h"
#include "dialogs/TForm16.h"
#include "dialogs/TForm9.h"
#include "dialogs/TFormK.h"
#include "dialogs/TFormP1.h"
#include "dialogs/TFormP2.h"
#include "dialogs/TFormP3.h"

// Each window is made with new and parented to owner, so Qt deletes them together with it. All
// windows are created before any of the links between them is set, because a link needs both
// windows to exist already.
void AppWindows::create(QWidget *owner)
{
    Form3 = new TForm3(owner);
    Form4 = new TForm4(owner);
    Form2 = new TForm2(owner);
    Form6 = new TForm6(owner);
    Form5 = new TForm5(owner);
    Form7 = new TForm7(owner);
    Form8s = new TForm8s(owner);
    Form14 = new TForm14(owner);
    Form12 = new TForm12(owner);
    FormP3 = new TFormP3(owner);
    Form9 = new TForm9(owner);
    Form11 = new TForm11(owner);
    FormK = new TFormK(owner);
    Form15 = new TForm15(owner);
    FormP1 = new TFormP1(owner);
    FormP2 = new TFormP2(owner);
    Form16 = new TForm16(owner);
    FormN1 = new TFormN1(owner);
    Form13 = new TForm13(owner);
    Form10 = new TForm10(owner);
    Form8 = new TForm8(owner);
    // Form4's links to Form5, Form6 and FormN1 are set only after its constructor has run. Until
    // this point they are null, so Form4's constructor cannot use them.
    Form4->Form5 = Form5;
    Form4->Form6 = Form6;
    Form4->FormN1 = FormN1;
    // The registration is made only after Form6 exists, because it receives Form6 right away.
    // Form4 can hold the registration only once it has been made, so the order of these three
    // lines matters.
    Registration = new FolderRegistration(owner);
    Registration->Form6 = Form6;
    Form4->Registration = Registration;
    // Both transform pickers open the tag picker from their tag text.
    Form8->Form6 = Form6;
    Form8s->Form6 = Form6;
}
