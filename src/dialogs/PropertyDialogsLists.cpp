// Property dialog dispatch for the list, tree, table, pre-set search box and tab control kinds.
#include "dialogs/PropertyDialogs.h"

#include "document/TFormData.h"

void PropertyDialogs::editList(int, int) {}
void PropertyDialogs::editTree(int, int) {}
void PropertyDialogs::editTable(int, int) {}
void PropertyDialogs::editWKen(int, int) {}
void PropertyDialogs::editTab(int, int) {}
