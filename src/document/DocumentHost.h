// What the menu document needs from the window that hosts it (the main window implements it).
#pragma once

#include <QString>

class Catalog;
class QWidget;
class TForm6;

class DocumentHost
{
public:
    virtual ~DocumentHost() = default;
    // Runs catalog transform n: its registered file by RunBatFile. A catalog that cannot be read is told as
    // such, never taken for a transform without a file.
    virtual void RunTransform(int n) = 0;
    // Runs the registered file (batch transform in Jw_cad, or any other file with the shell).
    virtual void RunBatFile(const QString &path) = 0;
    // Opens the property dialog of an element control (edit mode); the document has selected it.
    virtual void OpenPropertyDialog(QWidget *control) = 0;
    // The main window's catalog connection that search boxes read; nullptr when there is none.
    virtual Catalog *mainCatalog() { return nullptr; }
    // The tag picker that search boxes fill and open; nullptr when there is none.
    virtual TForm6 *tagPicker() { return nullptr; }
    // Tells the user in the status bar, as of a search that could not run.
    virtual void showStatus(const QString &text) = 0;
};
