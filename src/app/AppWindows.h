// The secondary windows of the program, created once at start in a fixed order and owned by the main window.
#pragma once

class QWidget;
class TForm2;
class TForm3;
class FolderRegistration;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class TForm8s;
class TForm9;
class TForm10;
class TForm11;
class TForm12;
class TForm13;
class TForm14;
class TForm15;
class TForm16;
class TFormK;
class TFormN1;
class TFormP1;
class TFormP2;
class TFormP3;

struct AppWindows {
    // Creates every window in the program's start-up order, each owned by owner.
    void create(QWidget *owner);

    TForm3 *Form3 = nullptr;
    TForm4 *Form4 = nullptr;
    FolderRegistration *Registration = nullptr;
    TForm2 *Form2 = nullptr;
    TForm6 *Form6 = nullptr;
    TForm5 *Form5 = nullptr;
    TForm7 *Form7 = nullptr;
    TForm8s *Form8s = nullptr;
    TForm14 *Form14 = nullptr;
    TForm12 *Form12 = nullptr;
    TFormP3 *FormP3 = nullptr;
    TForm9 *Form9 = nullptr;
    TForm11 *Form11 = nullptr;
    TFormK *FormK = nullptr;
    TForm15 *Form15 = nullptr;
    TFormP1 *FormP1 = nullptr;
    TFormP2 *FormP2 = nullptr;
    TForm16 *Form16 = nullptr;
    TFormN1 *FormN1 = nullptr;
    TForm13 *Form13 = nullptr;
    TForm10 *Form10 = nullptr;
    TForm8 *Form8 = nullptr;
};
