#pragma once
#include <QAbstractButton>
#include <QPixmap>

// An edition's button: its picture and nothing else. The picture is drawn from
// 3 px above and left of the corner so it covers the edge too, one pixel
// further right and down while pressed; the focus shows as a dotted rectangle
// 4 px inside the edge; the edition whose data is "Data" has a thin yellow
// line inside its bottom edge.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    PictureButton(const QPixmap& picture, QWidget* parent);

    QSize sizeHint() const override;

    // Marked as the button whose data is "Data" now.
    void SetActive(bool active);
    bool IsActive() const { return active_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
    bool active_ = false;
};
