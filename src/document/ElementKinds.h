// One record per element kind: code, control-name prefix and name, the order of its values in a menu file, its
// slots in the document's control lists, how an element is created from its values, how its values are taken from
// its control and put back, and which transform a press on it runs.
#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>

class QWidget;
class TFormData;

// Where an element goes and how large it is, clamped when made (ElementProps::kMaxCoordinate), so that
// its corners, the page extent and the selection frame are computed without overflow whatever a file gave.
struct ElementPlace {
    ElementPlace(int left, int top, int width, int height);
    int x;
    int y;
    int w;
    int h;
};

// Every value an element of any kind can carry; each kind uses some of them.
struct ElementValues {
    int gno = 0; // transform number (kinds 1 to 4)
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int siz = 0;  // font size
    int col = 0;  // text colour
    int bcol = 0; // background colour
    int gl = 0;   // grid line width (table)
    int cols = 0; // column count (table)
    int rows = 0; // row count (table)
    int pos = 0;  // tab position code (tab control)
    int pages = 0;
    bool fit = false;  // picture stretched
    bool prp = false;  // picture keeps its proportions
    QString txt;       // caption (texts, button, group)
    QString exp;       // the hint: explanation, picture path, search condition or page captions
    QStringList lines; // list items, or the lines of a tree text
    bool operator==(const ElementValues &) const = default;
};

// The values of a menu file block, in file order.
enum class MenuField {
    Gno,
    X,
    Y,
    W,
    H,
    Siz,
    Col,
    BCol,
    GL,
    Cols,
    Rows,
    Pos,
    Pages,
    Fit,
    Prp,
    Txt,
    Exp,
    Lines,  // a count line, then that many lines
    Parent, // the name of the container the element lies in
    Cells,  // a table's column widths, row heights and cells, after its block
};

// A kind's list of controls in the document (EntText with EntTextN, ...), slot by slot.
struct KindSlots {
    // The control in slot no, or nullptr.
    QWidget *(*at)(const TFormData &doc, int no);
    // The slots in use.
    int (*count)(const TFormData &doc);
    // Forgets the last slot; its control is the caller's to delete.
    void (*dropLast)(TFormData &doc);
};

struct ElementKind {
    int code;
    const char16_t *prefix;
    const char16_t *name;
    std::initializer_list<MenuField> fields;
    // Whether other elements lie in it (panel, group, scroll box, tab control).
    bool holdsOthers;
    KindSlots controls;
    // Creates the element from its values in the selected container; the new row or -1.
    int (*create)(TFormData &doc, const ElementValues &v);
    // Takes what only this kind has from its control (the document takes the shared values).
    void (*capture)(const QWidget *control, ElementValues &v);
    // What the kind keeps beside its values: a table's column widths, row heights and cell texts (as the menu
    // file writes them after the block), a tab control's page captions (which the file leaves out); else none.
    QStringList (*extras)(const QWidget *control);
    // The inverse of capture and extras: gives control no the kind's own values and extras, changing only
    // what differs (the document sets the shared values, and the hint after this).
    void (*apply)(TFormData &doc, QWidget *control, int no, const ElementValues &v, const QStringList &extras);
    // The transform number that a press in display mode runs: the element's own, or the pressed entry's; 0
    // for none.
    int (*pressed)(const QWidget *control);
};

// The record of a kind code, or nullptr.
const ElementKind *elementKind(int code);
// Whether code is a kind that holds other elements.
bool holdsOthers(int code);
