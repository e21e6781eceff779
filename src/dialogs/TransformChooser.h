// The transform picker as the property dialogs use it, and the "外部変形選択(&G)" button with its two check boxes.
#pragma once

#include <QString>
#include <optional>

class QCheckBox;
class QLineEdit;
class TForm8;

struct PickedTransform {
    int number = 0;
    QString name;        // GNAME
    QString explanation; // EXP
};

// Shows the picker on the catalog file; nothing when no transform was chosen.
std::optional<PickedTransform> pickTransform(TForm8 *picker, const QString &dbFile);

// Where a pick goes: the number into its field; the name and the explanation only into the fields whose
// check box is checked (a field without a check box is left alone).
struct TransformFields {
    QLineEdit *number = nullptr;
    QLineEdit *caption = nullptr;
    QCheckBox *takeName = nullptr;
    QLineEdit *explanation = nullptr;
    QCheckBox *takeExplanation = nullptr;
    // The caption a new element of the kind gets: still standing there, it becomes the chosen transform's name
    // whether or not takeName is ticked.
    QString defaultCaption = {};
};

// Runs the picker and puts its choice into the fields; false when nothing was chosen.
bool chooseTransform(TForm8 *picker, const QString &dbFile, const TransformFields &fields);
