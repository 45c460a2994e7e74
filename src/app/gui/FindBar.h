#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

// The find bar under the tree: the text to find, the count of matches and
// the filter. It reports what the engineer asks for; the window finds.
// Enter and F3 ask for the next match, with Shift for the previous one; the
// first Esc clears the text and the filter, the next one closes the bar.
class FindBar : public QWidget
{
    Q_OBJECT
public:
    explicit FindBar(QWidget *parent = nullptr);

    // Shows the bar, its text selected for typing over.
    void open();
    // "k of n" with the selected match's number, or that nothing matches;
    // the text box takes the look's error colours then.
    void showCount(int number, int count);

    QLineEdit *Edit_find;
    QLabel *Label_find_count;
    QCheckBox *CheckBox_find_filter;

signals:
    void nextRequested();
    void previousRequested();
    void closed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showMatchColours();

    bool m_unmatched = false;
};
