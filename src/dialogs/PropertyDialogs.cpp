// Property dialog dispatch and the simple kinds: text, text with background, button, image, search box,
// panel, scroll box and group.
#include "dialogs/PropertyDialogs.h"

#include "document/TFormData.h"

void PropertyDialogs::open(int en)
{
    if (en < 0 || en >= m_doc.EntN)
        return;
    const int no = m_doc.Ent[en].no;
    switch (m_doc.Ent[en].tp) {
    case KindText: editText(en, no); break;
    case KindBText: editBText(en, no); break;
    case KindButton: editButton(en, no); break;
    case KindImage: editImage(en, no); break;
    case KindList: editList(en, no); break;
    case KindTree: editTree(en, no); break;
    case KindMat: editTable(en, no); break;
    case KindKen: editKen(en, no); break;
    case KindWKen: editWKen(en, no); break;
    case KindPanel: editPanel(en, no, false); break;
    case KindGroup: editGroup(en, no); break;
    case KindScroll: editPanel(en, no, true); break;
    case KindTab: editTab(en, no); break;
    default: break;
    }
}

void PropertyDialogs::editText(int, int) {}
void PropertyDialogs::editBText(int, int) {}
void PropertyDialogs::editButton(int, int) {}
void PropertyDialogs::editImage(int, int) {}
void PropertyDialogs::editKen(int, int) {}
void PropertyDialogs::editPanel(int, int, bool) {}
void PropertyDialogs::editGroup(int, int) {}
