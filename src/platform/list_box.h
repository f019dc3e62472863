#pragma once
// A list box: raises Click on every change of the selection, by the user or by the program.
// ListIndex -1 means nothing is selected.
#include <QListView>
#include <QStringList>

class QStringListModel;

class ListBox final : public QListView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListBox)
public:
    explicit ListBox(QWidget* parent = nullptr);

    void AddItem(const QString& item);
    void AddItems(const QStringList& items);
    void Clear();
    int ListCount() const;
    QString List(int index) const;
    int ListIndex() const;
    void setListIndex(int index);

signals:
    void Click();

private:
    QStringListModel* mModel;
    int mIndex = -1;
};
