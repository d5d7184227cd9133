// A page control (tabs over pages) for forms whose fields check their codes
// on exit: a page change that the user asks for first leaves the focused
// field of the current page as a real exit, and while that field's exit
// check refuses the page stays and the focus stays in the field.
//
// Every way the user has of changing the page is covered: a click or a
// double click on a tab, the wheel over the tabs, a tab's Alt+letter,
// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgUp and Ctrl+PgDown.  A change made by the
// code (setCurrentIndex) is not checked.  After an accepted change the focus
// goes to the first field of the new page.
//
// Usable from Designer: promote a QTabWidget to ui::PageControl (header
// ui/PageControl.h) and add its pages as usual.
//
//   auto *pgcDetalhe = new ui::PageControl(this);          // or from the .ui
//   pgcDetalhe->addTab(tbsGeral, tr("Geral"));
//   pgcDetalhe->addTab(tbsPisCofins, tr("PIS/COFINS"));
//   connect(pgcDetalhe, &ui::PageControl::pageRefused, ...); // optional
#pragma once

#include <QTabWidget>

namespace ui {

class PageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget *parent = nullptr);

    // Changes to page index as a tab click does: the focused field of the
    // current page is left first.  False when its check refused (the page
    // and the focus stay).
    bool requestPage(int index);

signals:
    // A page change was refused by the exit check of the focused field.
    void pageRefused(int requested);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool leaveCurrentPage();
    int pageForKey(const QKeyEvent *event) const;
    void focusFirstField();

    bool focusNewPage_ = false;
};

} // namespace ui
