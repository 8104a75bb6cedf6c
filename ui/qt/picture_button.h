#pragma once
#include <QAbstractButton>
#include <QPixmap>
#include <QString>

// An edition's button: its picture and nothing else. The picture is drawn from
// 3 px above and left of the corner so it covers the edge too, one pixel
// further right and down while pressed; the focus shows as a dotted rectangle
// 4 px inside the edge; the edition whose data is "Data" has a thin yellow
// line inside its bottom edge. Lengths are in the window's pixels; on a
// screen of higher density the picture drawn for it is used.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    // `picture` names the picture drawn at 207 x 108 (":/pav.png"); its
    // drawing at twice the size is beside it ("@2x").
    PictureButton(const QString& picture, QWidget* parent);

    QSize sizeHint() const override;

    // Drawn as the default button, which Enter presses.
    void SetDefaultLook(bool drawn);
    bool HasDefaultLook() const { return defaultLook_; }

    // Marked as the button whose data is "Data" now.
    void SetActive(bool active);
    bool IsActive() const { return active_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The drawing for the window's density, as ui::PictureScale chooses.
    const QPixmap& Drawing(int scale);

    QString picture_;
    QPixmap drawings_[2];  // 1x and 2x, loaded when first drawn
    bool active_ = false;
    bool defaultLook_ = false;
};
