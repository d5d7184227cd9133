// The pieces the designed tool-bar strips of the tool-dialog bases share:
// the white panels, the buttons added to ToolBar1 (left of its closing
// spacer) and a body sized as it was designed.  Internal to the framework.
#pragma once

#include <ui/FormChrome.h>

#include <QBoxLayout>
#include <QWidget>

namespace framework::toolstrip {

inline constexpr int kHeight = 37;
inline constexpr int kButtonWidth = 70;

inline void paintWhite(QWidget *w) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// toolBarRow is the layout of ToolBar1; its last item is the spacer.
inline void addWidget(QBoxLayout *toolBarRow, QWidget *widget) {
    widget->setParent(toolBarRow->parentWidget());
    toolBarRow->insertWidget(toolBarRow->count() - 1, widget, 0, Qt::AlignTop);
    widget->show();
}

inline ui::SpeedButton *addButton(QBoxLayout *toolBarRow, const QString &objectName) {
    auto *button = new ui::SpeedButton(toolBarRow->parentWidget());
    button->setObjectName(objectName);
    button->setDesignWidth(kButtonWidth);
    addWidget(toolBarRow, button);
    return button;
}

// Puts body into bodyLayout and sizes form to the body's designed size plus
// the strip.
inline void setDesignedBody(QWidget *form, QBoxLayout *bodyLayout, QWidget *body) {
    const QSize designed = body->size();
    bodyLayout->addWidget(body, 1);
    form->resize(designed.width(), designed.height() + kHeight);
}

} // namespace framework::toolstrip
