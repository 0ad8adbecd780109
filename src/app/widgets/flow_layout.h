#pragma once

#include <QLayout>
#include <QList>

namespace pk {

// Lays its widgets out left to right and starts a new line where the next
// one would not fit whole, so a narrow window shows every button of a long
// row on two lines instead of squeezing their texts. Its preferred size is
// one line.
class TFlowLayout final : public QLayout {
public:
    explicit TFlowLayout(QWidget *parent = nullptr, int spacing = 0);
    ~TFlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // The height the items take in a width; places them when asked.
    int arrange(const QRect &rect, bool place) const;

    QList<QLayoutItem *> m_items;
    int m_spacing;
};

} // namespace pk
