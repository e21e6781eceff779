// Colour swatch of the property dialogs: an opaque label painted in its colour; a click opens the colour chooser.
#pragma once

#include <QLabel>

class ColorSwatch : public QLabel
{
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget *parent = nullptr);

    // Colours in the menu's encoding (red in the low byte); a system colour is kept until another is chosen.
    int color() const { return m_color; }
    void setColor(int color);

public slots:
    // Opens the colour chooser preset with the swatch's colour; a confirmed choice becomes its colour.
    void chooseColor();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_color = 0;
};
