// An SQL statement text with its bound values, in the order of the statement's "?" placeholders.
#pragma once

#include <QString>
#include <QVariantList>

struct SqlStatement {
    QString text;
    QVariantList values;
};
