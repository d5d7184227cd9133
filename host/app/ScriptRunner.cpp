/*
 * Plays a script of user actions and checks against the application's live Qt windows. parseScript
 * turns the text into steps and refuses a bad one before anything runs; start arms a timer, and
 * tick then takes the steps in order through runStep and act. Input that opens a modal window does
 * not return until it closes, so later ticks run nested inside earlier ones, and index_,
 * busyIndex_, answers_ and consumed_ carry the state between these levels. A mismatch is thrown as
 * Failure and ends the run with status 1. finish belongs after the event loop and gives the exit
 * status.
 */
#include "ScriptRunner.h"

#include "HostDb.h"
#include "ServerDb.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <iostream>

using hostscript::ScriptError;
using hostscript::Step;

namespace hostscript {

namespace {

// One row of the step table. minArgs and maxArgs count the words after the verb, both ends
// included; usage is the text shown when the count is outside them.
struct Verb {
    const char *name;
    int minArgs;
    int maxArgs;
    const char *usage;
};

// parseScript checks against this table while runStep and act compare the same spellings, so a new
// verb needs a row here and a branch there; with the row alone it parses and then fails at the end
// of runStep. The counts are also what lets the branches index s.args directly: cell has 4 and 4,
// so args[3] is there. The usage texts are read as UTF-8, the names as Latin-1.
const Verb kVerbs[] = {
    {"wait", 1, 2, "wait NOME [SEGUNDOS]"},
    {"click", 1, 1, "click NOME"},
    {"double-click", 1, 2, "double-click NOME [LINHA]"},
    {"key", 1, 1, "key SEQUÊNCIA"},
    {"type", 2, 2, "type NOME \"TEXTO\""},
    {"focus", 1, 1, "focus NOME"},
    {"row", 2, 2, "row NOME N"},
    {"cell", 4, 4, "cell NOME N \"COLUNA\" \"TEXTO\""},
    {"answer", 1, 2, "answer \"BOTÃO\" [\"TEXTO\"]"},
    {"expect-message", 1, 2, "expect-message \"TEXTO\" [BOTÃO]"},
    {"expect-no-message", 0, 0, "expect-no-message"},
    {"expect-focus", 1, 1, "expect-focus NOME"},
    {"expect-text", 2, 2, "expect-text NOME \"TEXTO\""},
    {"expect-enabled", 1, 1, "expect-enabled NOME"},
    {"expect-disabled", 1, 1, "expect-disabled NOME"},
    {"expect-visible", 1, 1, "expect-visible NOME"},
    {"expect-hidden", 1, 1, "expect-hidden NOME"},
    {"expect-readonly", 1, 1, "expect-readonly NOME"},
    {"expect-rows", 2, 2, "expect-rows NOME N"},
    {"expect-window", 1, 1, "expect-window NOME"},
    {"expect-no-window", 1, 1, "expect-no-window NOME"},
    {"sql", 1, 1, "sql \"COMANDO\""},
    {"expect-sql", 2, 2, "expect-sql \"COMANDO\" \"VALOR\""},
    {"shot", 1, 1, "shot ARQUIVO.png"},
    {"resize", 2, 2, "resize LARGURA ALTURA"},
    {"expect-usable", 0, 0, "expect-usable"},
    {"sleep", 1, 1, "sleep MS"},
};

// Exact, case-sensitive match. Null means an unknown verb, which parseScript reports with the line
// number.
const Verb *findVerb(const QString &name) {
    for (const Verb &v : kVerbs)
        if (name == QLatin1String(v.name))
            return &v;
    return nullptr;
}

// Splits at white space; a part in quotes is one word, which may hold spaces or be empty. A quote
// opens such a part at the start of a word and is plain text further in. Inside quotes a backslash
// escapes a quote or another backslash and stands for itself before anything else, so "a \"b\"
// c:\d" gives the single word a "b" c:\d.
QStringList splitWords(const QString &line, int lineNo) {
    QStringList words;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        while (i < n && line[i].isSpace())
            ++i;
        // White space at the end of the line must not add an empty word.
        if (i >= n)
            break;
        QString word;
        if (line[i] == u'"') {
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = line[i++];
                // The i < n test comes before line[i] is read: a backslash as the last character
                // is kept as text, and the missing quote is then reported below.
                if (c == u'\\' && i < n && (line[i] == u'"' || line[i] == u'\\')) {
                    word += line[i++];
                } else if (c == u'"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed)
                throw ScriptError{lineNo, QStringLiteral("aspas sem fechamento")};
            // Without this check "a"b would silently become two words, a and b.
            if (i < n && !line[i].isSpace())
                throw ScriptError{lineNo, QStringLiteral("falta um espaço depois das aspas")};
        } else {
            while (i < n && !line[i].isSpace())
                word += line[i++];
        }
        words << word;
    }
    return words;
}

// ok is read after toInt has set it. Text that is not a number, or one too large for an int, gives
// 0 with ok false, so the sign test alone would let "abc" through; "-1" converts well and fails on
// the sign.
bool isCount(const QString &s) {
    bool ok = false;
    return s.toInt(&ok) >= 0 && ok;
}

} // namespace

// Throws ScriptError at the first bad line, so a script is accepted whole or not run at all. The
// numbers of row, double-click, cell, expect-rows and sleep are checked here, and the code that
// runs these steps converts them without looking again.
QList<Step> parseScript(const QString &text) {
    QList<Step> steps;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Blank lines and comment lines are counted too, so the number is the one an editor shows,
        // starting at 1.
        const int lineNo = int(i + 1);
        // Trimming also takes off the carriage return that a file with Windows line endings leaves
        // before each split.
        const QString line = lines[i].trimmed();
        // A # starts a comment at the beginning of a line; after a verb it is ordinary text.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        QStringList words = splitWords(line, lineNo);
        Step step;
        step.line = lineNo;
        step.source = line;
        // There is a first word to take, since the trimmed line is not empty. A line holding just
        // "" gives one empty word, which findVerb does not know.
        step.verb = words.takeFirst();
        step.args = words;
        const Verb *verb = findVerb(step.verb);
        if (!verb)
            throw ScriptError{lineNo, QStringLiteral("passo desconhecido \"%1\"").arg(step.verb)};
        // Has to come before the checks below, which index args by position.
        if (step.args.size() < verb->minArgs || step.args.size() > verb->maxArgs)
            throw ScriptError{lineNo,
                              QStringLiteral("use: %1").arg(QString::fromUtf8(verb->usage))};
        // Checks one argument by position. Rows are numbered from 1 in a script, so a row asks for
        // positive; elsewhere 0 is a fair value.
        auto needCount = [&](int arg, bool positive) {
            if (!isCount(step.args[arg]) || (positive && step.args[arg].toInt() < 1))
                throw ScriptError{lineNo,
                                  QStringLiteral("\"%1\" não é um número %2")
                                      .arg(step.args[arg], positive ? QStringLiteral("de linha")
                                                                    : QStringLiteral("válido"))};
        };
        if (step.verb == QLatin1String("wait") && step.args.size() > 1) {
            bool ok = false;
            // A comma or a point may separate the decimals: "2,5" is read as 2.5. runStep repeats
            // this conversion when the step runs, so the two must accept the same forms.
            const double s = QString(step.args[1]).replace(u',', u'.').toDouble(&ok);
            if (!ok || s < 0)
                throw ScriptError{
                    lineNo, QStringLiteral("\"%1\" não é um tempo em segundos").arg(step.args[1])};
        } else if (step.verb == QLatin1String("row") ||
                   (step.verb == QLatin1String("double-click") && step.args.size() > 1)) {
            needCount(1, true);
        } else if (step.verb == QLatin1String("cell")) {
            // row 0: the column's title
            needCount(1, false);
            // A title can be clicked but holds no text to edit, so with row 0 the word "click"
            // passes on to the header branch of act and other text is refused while parsing.
            if (step.args[1].toInt() == 0 && step.args[3] != QLatin1String("click"))
                throw ScriptError{lineNo, QStringLiteral("o título de uma coluna só recebe click")};
        } else if (step.verb == QLatin1String("expect-rows") ||
                   step.verb == QLatin1String("sleep")) {
            // The number is the first argument of sleep but the second of expect-rows, after the
            // grid's name. Zero is valid for both: an empty grid is something a script may expect.
            needCount(step.verb == QLatin1String("sleep") ? 0 : 1, false);
        } else if (step.verb == QLatin1String("key")) {
            // PortableText keeps the key names independent of the language of the system. act
            // reads the sequence again in the same format.
            const QKeySequence seq =
                QKeySequence::fromString(step.args[0], QKeySequence::PortableText);
            bool ok = !seq.isEmpty();
            // One argument may hold several chords, as in "Ctrl+K, Ctrl+C". A name Qt does not
            // know turns up as Key_unknown inside a sequence that is not empty, so the chords are
            // looked at one by one.
            for (int k = 0; k < seq.count(); ++k)
                ok = ok && seq[k].key() != Qt::Key_unknown;
            if (!ok)
                throw ScriptError{
                    lineNo,
                    QStringLiteral("\"%1\" não é uma sequência de teclas").arg(step.args[0])};
        }
        steps << step;
    }
    return steps;
}

} // namespace hostscript

namespace {

using hostscript::Failure;

// The way a check reports a mismatch: it throws and does not come back, and [[noreturn]] lets
// functions with a result, such as needWidget or columnByTitle, end in it without a return. tick
// catches the Failure and ends the run.
[[noreturn]] void failWith(const QString &expected, const QString &found) {
    throw Failure{expected, found};
}

// The first wait: the module's first window (creation of the list, its
// first query) may take a while on a loaded machine.
constexpr qint64 kFirstWindowMs = 30000;
// Limit for a wait without a time, for expect-message, and for a busy step whose input does not
// return.
constexpr qint64 kDefaultWaitMs = 10000;
// The longest a step is held back by a window that keeps producing events.
constexpr qint64 kIdleCapMs = 2000;
// Pause between two ticks, and so the unit in which quiet is counted.
constexpr int kTickMs = 5;
// Ticks in a row without activity before a step may run: 3 ticks of 5 ms, so about 15 ms of quiet.
constexpr int kQuietTicks = 3;

QString quoted(const QString &s) {
    return u'"' + s + u'"';
}

// Text as shown: "&Novo" reads "Novo", "&&" is an ampersand.
QString shownText(const QString &s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // Taking the character after the ampersand covers both cases: for "&N" that is the N, for
        // "&&" the second ampersand. An ampersand at the very end has nothing after it and stays.
        if (s[i] == u'&' && i + 1 < s.size()) {
            out += s[++i];
            continue;
        }
        out += s[i];
    }
    return out;
}

// A name for failure texts: the object name, else the title in quotes, else the class. Null is
// accepted, so results such as activeModalWidget() can be passed straight in.
QString describe(const QWidget *w) {
    if (!w)
        return QStringLiteral("nenhum");
    if (!w->objectName().isEmpty())
        return w->objectName();
    if (!w->windowTitle().isEmpty())
        return quoted(w->windowTitle());
    return QString::fromLatin1(w->metaObject()->className());
}

// Visible windows, the active modal one first, then an open popup and the
// active window, then the others.
QList<QWidget *> orderedWindows() {
    // Searches take their first match from this list, so its order decides which window wins when
    // two hold the same name: with a modal dialog open over a list, a name that is visible in both
    // means the one in the dialog.
    QList<QWidget *> out;
    // Skips null, hidden widgets and windows already in the list, so a window that is both modal
    // and active appears once, at its first rank.
    auto add = [&](QWidget *w) {
        if (w && w->isWindow() && w->isVisible() && !out.contains(w))
            out << w;
    };
    add(QApplication::activeModalWidget());
    add(QApplication::activePopupWidget());
    add(QApplication::activeWindow());
    // The rest follow in the order Qt keeps them, which says nothing about which lies on top.
    const QWidgetList all = QApplication::topLevelWidgets();
    for (QWidget *w : all)
        add(w);
    return out;
}

// A widget by name: a visible one first; when visibleOnly is false, else
// the first one found in a visible window (or a hidden window).
QWidget *findWidget(const QString &name, bool visibleOnly = true) {
    // The windows are tried in rank order, and in each one the window's own name comes before
    // those of its children.
    const QList<QWidget *> windows = orderedWindows();
    for (QWidget *win : windows) {
        if (win->objectName() == name)
            return win;
        const QList<QWidget *> found = win->findChildren<QWidget *>(name);
        for (QWidget *w : found)
            if (w->isVisible())
                return w;
    }
    if (visibleOnly)
        return nullptr;
    // Reached when no visible widget has the name. A hidden child of a visible window is found
    // here, for example a page of a tab that is not selected.
    for (QWidget *win : windows) {
        const QList<QWidget *> found = win->findChildren<QWidget *>(name);
        if (!found.isEmpty())
            return found.first();
    }
    // orderedWindows leaves hidden windows out, so a closed but living window is looked up by its
    // own name here. Its children are not searched.
    const QWidgetList all = QApplication::topLevelWidgets();
    for (QWidget *w : all)
        if (w->isWindow() && w->objectName() == name)
            return w;
    return nullptr;
}

// Actions are not widgets, so findWidget does not see them. The first one by that name is returned
// whether or not it is visible or enabled; callers that care test that themselves.
QAction *findAction(const QString &name) {
    for (QWidget *win : orderedWindows()) {
        const QList<QAction *> found = win->findChildren<QAction *>(name);
        if (!found.isEmpty())
            return found.first();
    }
    return nullptr;
}

// A visible widget by name, or a failure that says what is there.
QWidget *needWidget(const QString &name) {
    if (QWidget *w = findWidget(name))
        return w;
    // The second, wider search serves the message alone: it tells a widget that is hidden from a
    // name that is not there. The function does not return null.
    if (findWidget(name, false))
        failWith(QStringLiteral("%1 visível").arg(name), QStringLiteral("%1 oculto").arg(name));
    failWith(QStringLiteral("um widget chamado %1").arg(name),
             QStringLiteral("nenhum nas janelas visíveis"));
}

// needWidget plus a check of the class, so the result can be used without a null test. The text in
// what completes the expected line, such as "uma grade".
template <class T> T *needKind(const QString &name, const char *what) {
    QWidget *w = needWidget(name);
    if (auto *t = qobject_cast<T *>(w))
        return t;
    failWith(QStringLiteral("%1 ser %2").arg(name, QString::fromUtf8(what)),
             QString::fromLatin1(w->metaObject()->className()));
}

// The window that owns w for input: a popup menu belongs to the window it
// opened from.
QWidget *ownerWindow(QWidget *w) {
    // The loop climbs through nested menus: a submenu leads to its menu and that to the window it
    // opened from. A popup without a parent is returned as it is, and null gives null.
    QWidget *win = w ? w->window() : nullptr;
    while (win && win->windowType() == Qt::Popup && win->parentWidget())
        win = win->parentWidget()->window();
    return win;
}

// Input into a window behind the active modal one goes nowhere.
void needNotBlocked(const QString &name, QWidget *w) {
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    // Climbing through the parents also admits a window opened from the modal one: for a dialog B
    // whose parent is the modal A, the walk goes from B to A and ends well. A null w finds nothing
    // and fails whenever a modal window is open.
    for (QWidget *p = ownerWindow(w); p; p = p->parentWidget())
        if (p == modal)
            return;
    failWith(QStringLiteral("%1 ao alcance do usuário").arg(name),
             QStringLiteral("bloqueado pela janela modal %1").arg(describe(modal)));
}

// isEnabled is also false when a parent is disabled, so a field inside a disabled panel fails here
// too.
void needEnabled(const QString &name, QWidget *w) {
    if (!w->isEnabled())
        failWith(QStringLiteral("%1 habilitado").arg(name), QStringLiteral("desabilitado"));
}

// A message box: Qt's own boxes, the input prompt, and the module's error
// dialog (F_Erro).
bool isMessageBox(const QWidget *w) {
    // Decides which windows are handled by answer and expect-message instead of counting as
    // windows of the module: tick passes over them when it looks for the first window. F_Erro is
    // recognised by its object name, so that name must stay as it is.
    return qobject_cast<const QMessageBox *>(w) || qobject_cast<const QInputDialog *>(w) ||
           (qobject_cast<const QDialog *>(w) && w->objectName() == QLatin1String("F_Erro"));
}

// Since the active modal window ranks first, the box on top is the one returned when a second box
// opens over another.
QWidget *visibleMessageBox() {
    for (QWidget *w : orderedWindows())
        if (isMessageBox(w))
            return w;
    return nullptr;
}

// The text that expect-message searches and that failures quote. A message box gives its text and,
// on a new line, the informative text; an input prompt its label, or its title when the label is
// empty. In other dialogs the visible labels come first, then the plain and the rich text editors,
// whatever their places on the screen.
QString boxText(QWidget *box) {
    if (auto *mb = qobject_cast<QMessageBox *>(box)) {
        QString t = mb->text();
        if (!mb->informativeText().isEmpty())
            t += u'\n' + mb->informativeText();
        return t;
    }
    if (auto *in = qobject_cast<QInputDialog *>(box))
        return in->labelText().isEmpty() ? in->windowTitle() : in->labelText();
    QStringList parts;
    for (QLabel *l : box->findChildren<QLabel *>())
        if (l->isVisible() && !l->text().isEmpty())
            parts << l->text();
    for (QPlainTextEdit *e : box->findChildren<QPlainTextEdit *>())
        if (e->isVisible())
            parts << e->toPlainText();
    for (QTextEdit *e : box->findChildren<QTextEdit *>())
        if (e->isVisible())
            parts << e->toPlainText();
    return parts.join(u'\n');
}

// Steps name a button by its caption, so buttons without one are left out, as are hidden ones.
QList<QAbstractButton *> boxButtons(QWidget *box) {
    QList<QAbstractButton *> out;
    for (QAbstractButton *b : box->findChildren<QAbstractButton *>())
        if (b->isVisible() && !b->text().isEmpty())
            out << b;
    return out;
}

// The button an expect-message without a button name presses: the one set on the message box, else
// a push button marked as default, else the sole button. Null when there are several and none is
// marked, which expectBox reports.
QAbstractButton *defaultButton(QWidget *box) {
    if (auto *mb = qobject_cast<QMessageBox *>(box))
        if (mb->defaultButton())
            return mb->defaultButton();
    const QList<QAbstractButton *> buttons = boxButtons(box);
    for (QAbstractButton *b : buttons)
        if (auto *p = qobject_cast<QPushButton *>(b); p && p->isDefault())
            return b;
    return buttons.size() == 1 ? buttons.first() : nullptr;
}

// Takes a copy because replace changes the string in place; box texts of several lines then fit on
// one line of the report.
QString oneLine(QString s) {
    return s.replace(u'\n', QLatin1String(" | "));
}

// The component a focused widget belongs to: the nearest named widget, so
// a compound widget's inner editor and a grid's cell editor count as the
// widget itself.
QWidget *focusedComponent() {
    // Names beginning with qt_ are those Qt gives its own inner widgets, such as the line editor
    // in a spin box, so the walk goes on to the parent. If nothing up the chain has a name the
    // focused widget itself is returned, which may be null.
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w;
    return QApplication::focusWidget();
}

// Where keys go: the open popup, the focused widget, else the focus of the
// active (modal) window.
QWidget *keyTarget() {
    // An open popup takes the keyboard while the focus stays with the widget under it, so it has
    // to be asked first.
    if (QWidget *p = QApplication::activePopupWidget())
        return p->focusWidget() ? p->focusWidget() : p;
    if (QWidget *f = QApplication::focusWidget())
        return f;
    QWidget *win = QApplication::activeModalWidget();
    if (!win)
        win = QApplication::activeWindow();
    // With no active window either, the first visible one is used; null comes back when no window
    // is visible.
    if (!win) {
        const QList<QWidget *> windows = orderedWindows();
        win = windows.isEmpty() ? nullptr : windows.first();
    }
    if (!win)
        return nullptr;
    return win->focusWidget() ? win->focusWidget() : win;
}

// Keys go to the focused widget of w's window when the application has
// none yet in it (a window not yet activated by the platform).
QWidget *keyTargetIn(QWidget *w) {
    // Does not return null, but the widget found is merely in the same window as w, perhaps
    // another field. The type step therefore checks where the focus is before it sends text.
    QWidget *f = QApplication::focusWidget();
    if (f && f->window() == w->window())
        return f;
    QWidget *wf = w->window()->focusWidget();
    return wf ? wf : w;
}

// stop is a reference to finished_, not a copy: sending a key can run nested ticks that end the
// run, and the loop has to see that before the next character. With within null the keys follow
// keyTarget.
void typeText(QWidget *within, const QString &text, const bool &stop) {
    for (const QChar c : text) {
        if (stop)
            return;
        // Looked up again for each character, because a key can move the focus: the first one
        // typed on a grid cell may open its editor, and the rest must go there.
        QWidget *target = within ? keyTargetIn(within) : keyTarget();
        if (!target)
            return;
        const QChar upper = c.toUpper();
        // Qt's key codes for Latin-1 letters equal the upper-case character: a becomes A, 0x41,
        // and ç becomes Ç, 0xC7. Anything from 0x100 on has no such code and goes as Key_unknown.
        // The character itself travels in the event's text, and that is what an editor inserts.
        const Qt::Key key = upper.unicode() < 0x100 ? Qt::Key(upper.unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, target, key, QString(c), Qt::NoModifier);
    }
}

// What expect-text compares, in full and with case. The first class that matches decides, so the
// special cases must stay ahead of the window title and the text property.
QString widgetText(QWidget *w) {
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
        return s->text();
    if (auto *e = qobject_cast<QPlainTextEdit *>(w))
        return e->toPlainText();
    if (auto *e = qobject_cast<QTextEdit *>(w))
        return e->toPlainText();
    // An ampersand in a label marks a shortcut only when the label has a buddy; otherwise it is
    // drawn, so it is kept in the text.
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->buddy() ? shownText(l->text()) : l->text();
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return shownText(b->text());
    // For a grid this is the current cell as displayed, and an empty text when there is no current
    // cell.
    if (auto *v = qobject_cast<QAbstractItemView *>(w)) {
        const QModelIndex i = v->currentIndex();
        return i.isValid() ? i.data(Qt::DisplayRole).toString() : QString();
    }
    // A group of radio buttons reads as the caption of the chosen one; with none checked, or no
    // radio buttons inside, as its title.
    if (auto *g = qobject_cast<QGroupBox *>(w)) {
        for (QRadioButton *r : g->findChildren<QRadioButton *>())
            if (r->isChecked())
                return shownText(r->text());
        return shownText(g->title());
    }
    if (w->isWindow())
        return w->windowTitle();
    // Lets other widget classes take part through a property called text; without one the step
    // fails and names the class.
    const QVariant text = w->property("text");
    if (text.isValid())
        return text.toString();
    failWith(QStringLiteral("%1 mostrar um texto").arg(w->objectName()),
             QString::fromLatin1(w->metaObject()->className()));
}

// No value means the widget has no such state, which expect-readonly reports differently from
// "editable". A grid counts as read-only when no user action starts editing in it.
std::optional<bool> readOnlyOf(QWidget *w) {
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->isReadOnly();
    if (auto *e = qobject_cast<QPlainTextEdit *>(w))
        return e->isReadOnly();
    if (auto *e = qobject_cast<QTextEdit *>(w))
        return e->isReadOnly();
    if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
        return s->isReadOnly();
    if (auto *v = qobject_cast<QAbstractItemView *>(w))
        return v->editTriggers() == QAbstractItemView::NoEditTriggers;
    const QVariant p = w->property("readOnly");
    if (p.isValid())
        return p.toBool();
    return std::nullopt;
}

// Rows hidden in a table view are left out: a model of 5 rows with 2 of them hidden gives 3. Other
// views count all rows under their root, and a view without a model has 0.
int shownRows(QAbstractItemView *v) {
    if (!v->model())
        return 0;
    const int n = v->model()->rowCount(v->rootIndex());
    auto *table = qobject_cast<QTableView *>(v);
    if (!table)
        return n;
    int shown = 0;
    for (int r = 0; r < n; ++r)
        shown += table->isRowHidden(r) ? 0 : 1;
    return shown;
}

// Hidden columns are known for table views; in other views all columns count as shown.
bool columnHidden(QAbstractItemView *v, int c) {
    if (auto *t = qobject_cast<QTableView *>(v))
        return t->isColumnHidden(c);
    return false;
}

QStringList columnTitles(QAbstractItemView *v) {
    QStringList titles;
    for (int c = 0; c < v->model()->columnCount(v->rootIndex()); ++c)
        if (!columnHidden(v, c))
            titles << quoted(shownText(v->model()->headerData(c, Qt::Horizontal).toString()));
    return titles;
}

// A cell's rectangle in the viewport, scrolled into view.
QRect cellRect(QAbstractItemView *v, const QModelIndex &i) {
    // Scrolling must come first, because visualRect is measured in viewport coordinates and
    // changes with it. An overlap with the viewport is enough, as a column may be wider than the
    // grid; a cell without a rectangle fails.
    v->scrollTo(i);
    const QRect r = v->visualRect(i);
    if (!r.isValid() || !v->viewport()->rect().intersects(r))
        failWith(QStringLiteral("a célula visível na grade %1").arg(v->objectName()),
                 QStringLiteral("fora da área visível"));
    return r;
}

// Where a click toggles the check box of a cell.
QPoint checkPoint(QAbstractItemView *v, const QModelIndex &i, const QRect &cell) {
    // Describes the cell to the style much as the item delegate does, so that the style answers
    // with the place where it draws the box. HasCheckIndicator is needed for that place to exist;
    // if the style still gives none, the middle of the cell is used.
    QStyleOptionViewItem opt;
    opt.initFrom(v);
    opt.rect = cell;
    opt.features = QStyleOptionViewItem::HasCheckIndicator;
    opt.checkState = Qt::CheckState(i.data(Qt::CheckStateRole).toInt());
    const QVariant align = i.data(Qt::TextAlignmentRole);
    if (align.isValid())
        opt.displayAlignment = Qt::Alignment(align.toInt());
    const QRect r = v->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, v);
    return r.isValid() ? r.center() : cell.center();
}

// Writes *error on failure and leaves it alone on success. An empty file is no error: it gives a
// script without steps.
QString readFile(const QString &name, QString *error) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("não foi possível ler o roteiro %1: %2").arg(name, f.errorString());
        return {};
    }
    return QString::fromUtf8(f.readAll());
}

// One shared object, built at the first call, so the option registered with the parser and the one
// asked for in fromOptions cannot drift apart.
const QCommandLineOption &scriptOption() {
    static const QCommandLineOption o(
        QStringLiteral("script"),
        QStringLiteral("Executar os passos do roteiro depois que a lista abrir e sair "
                       "(0: todos valeram, 1: um falhou)."),
        QStringLiteral("FILE"));
    return o;
}

const QCommandLineOption &quietOption() {
    static const QCommandLineOption o(QStringLiteral("quiet"),
                                      QStringLiteral("Não imprimir os passos do roteiro."));
    return o;
}

} // namespace

// ---- ScriptRunner --------------------------------------------------------------

void ScriptRunner::addOptions(QCommandLineParser &parser) {
    parser.addOptions(options());
}

QList<QCommandLineOption> ScriptRunner::options() {
    return {scriptOption(), quietOption()};
}

// Null has two meanings, told apart by *error: empty, the script option was not given; filled, the
// file could not be read or has a bad step. *error has to be empty on entry, since the test after
// readFile goes by its content.
std::unique_ptr<ScriptRunner> ScriptRunner::fromOptions(const QCommandLineParser &parser,
                                                        QString *error) {
    if (!parser.isSet(scriptOption()))
        return nullptr;
    const QString file = parser.value(scriptOption());
    const QString text = readFile(file, error);
    if (!error->isEmpty())
        return nullptr;
    try {
        return std::make_unique<ScriptRunner>(file, hostscript::parseScript(text),
                                              parser.isSet(quietOption()));
    } catch (const ScriptError &e) {
        *error = QStringLiteral("roteiro %1, linha %2: %3").arg(file).arg(e.line).arg(e.message);
        return nullptr;
    }
}

ScriptRunner::ScriptRunner(const QString &fileName, QList<Step> steps, bool quiet)
    : fileName_(fileName)
    , steps_(std::move(steps))
    , quiet_(quiet) {}

ScriptRunner::~ScriptRunner() {
    // qApp is null once the application object is gone, which can come before the runner's end.
    if (qApp)
        qApp->removeEventFilter(this);
}

// Progress lines pass through here and obey the quiet option. Failures are written to std::cerr by
// fail and finish, so they appear even in a quiet run.
void ScriptRunner::print(const QString &text) const {
    if (!quiet_)
        std::cout << text.toStdString() << std::endl;
}

// Meant to be called once the module has been tried. host is kept by address and must outlive the
// run. No step runs here: the first tick comes from the event loop. If the module did not load,
// the host's status bar text becomes the reason and no timer is started.
void ScriptRunner::start(HostWindow &host, const HostOptions &options,
                         std::shared_ptr<const sql::Routines> routines, bool moduleLoaded) {
    host_ = &host;
    options_ = options;
    routines_ = std::move(routines);
    started_ = true;
    print(QStringLiteral("Roteiro %1: %2 passos").arg(fileName_).arg(steps_.size()));
    if (!moduleLoaded) {
        fail({QStringLiteral("o módulo carregado"), host.statusBar()->currentMessage()}, nullptr);
        return;
    }
    // Installed on the application, the filter sees the events of all its objects, and that is
    // what the idle test in tick rests on.
    qApp->installEventFilter(this);
    // Until the first step begins, this clock measures the wait for the module's window.
    stepClock_.start();
    QTimer::singleShot(kTickMs, this, &ScriptRunner::tick);
}

// Call it after the event loop has ended. A run that already ended keeps its status. If the loop
// stopped by itself, that is a success when nothing is left over: no step to take, no input still
// running, no unused answer. Otherwise the host closed too early and the status is 1.
int ScriptRunner::finish() {
    // Example: the third of three steps clicks the button that closes the host. act moves index_
    // to 3 before sending the click, so 3 >= 3 holds here although tick had no chance to end the
    // run.
    if (!finished_ && started_ && index_ >= steps_.size() && busyIndex_ < 0 && answers_.isEmpty()) {
        // the last step closed the host itself
        finished_ = true;
        status_ = 0;
        print(QStringLiteral("Roteiro concluído: todos os passos valeram."));
    }
    if (!finished_) {
        finished_ = true;
        status_ = 1;
        std::cerr << "braxo-host: o host terminou antes do fim do roteiro "
                  << fileName_.toStdString() << std::endl;
    }
    session_.reset();
    return status_;
}

// Watches and never swallows: the result is false for all events. Those in the list can arrive
// while nothing is happening, the runner's own timers included; counting them would keep the
// program from ever looking idle.
bool ScriptRunner::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::Timer:
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::StyleAnimationUpdate:
    case QEvent::HoverMove:
    case QEvent::MouseMove:
    // objects made and dropped (the runner's own timers among them)
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
    case QEvent::ChildPolished:
        break;
    default:
        // Events for the runner itself say nothing about the windows under test.
        if (watched != this)
            activity_ = true;
    }
    return false;
}

// The first call decides the status; later ones, coming from outer levels as the nested loops
// unwind, change nothing. finished_ is set before exit because the input functions in act test it
// when they get control back.
void ScriptRunner::end(int status) {
    if (finished_)
        return;
    finished_ = true;
    status_ = status;
    qApp->removeEventFilter(this);
    // Leaves every event loop, those of modal windows and boxes included.
    QCoreApplication::exit(status);
}

// step is null when the failure belongs to no step, as with a module that did not load or a first
// window that did not open. Just the first failure is reported.
void ScriptRunner::fail(const Failure &failure, const Step *step) {
    if (finished_)
        return;
    std::cerr << "braxo-host: o roteiro " << fileName_.toStdString() << " falhou";
    if (step)
        std::cerr << " na linha " << step->line << ": " << step->source.toStdString();
    std::cerr << "\n  esperado: " << failure.expected.toStdString()
              << "\n  encontrado: " << failure.found.toStdString() << std::endl;
    end(1);
}

void ScriptRunner::beginStep(int index) {
    // Steps taken ahead while another one was busy are done already.
    while (index < steps_.size() && consumed_.contains(index))
        ++index;
    // index_ may now equal steps_.size(), which means that all steps are taken; tick then ends the
    // run. Clearing the quiet count makes the new step wait for idle afresh, and its time limits
    // start here.
    index_ = index;
    quietTicks_ = 0;
    stepClock_.restart();
    if (index_ >= steps_.size())
        return;
    const Step &s = steps_[index_];
    print(QStringLiteral("%1: %2").arg(s.line, 4).arg(s.source));
}

void ScriptRunner::stepDone() {
    beginStep(index_ + 1);
}

// One beat of the run, in a fixed order: boxes, a busy step, the idle wait, the first window, the
// end of the script, then the current step. It can be entered again from within itself while a
// step's input runs a modal loop, so members read before that input may have changed after it.
void ScriptRunner::tick() {
    if (finished_)
        return;
    // The next tick first: a step whose input opens a modal window does not
    // return before the window closes, and the steps after it run meanwhile.
    QTimer::singleShot(kTickMs, this, &ScriptRunner::tick);

    // As a window manager does: when the active window goes away (a box
    // answered, a form closed), the window on top becomes the active one.
    if (!QApplication::activeWindow()) {
        // The modal window has precedence because the others take no input while it is open.
        // Popups and tool tips are passed over as they do not become the active window.
        QWidget *top = QApplication::activeModalWidget();
        if (!top)
            for (QWidget *w : orderedWindows())
                if (w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip) {
                    top = w;
                    break;
                }
        if (top)
            top->activateWindow();
    }
    // Read and cleared on each tick, so it covers the events since the last one. A single event
    // starts the count again: quiet, quiet, event gives 1, 2, 0.
    const bool quiet = !activity_;
    activity_ = false;
    quietTicks_ = quiet ? quietTicks_ + 1 : 0;

    try {
        // Comes before the idle wait and the steps: an open box blocks what lies behind it, so it
        // is answered, or fails the run, first.
        if (handleMessageBoxes())
            return;
        // An outer tick is still inside this step's input. No other step may start until it
        // returns, apart from the box steps handled above; after 10 s the open window is named as
        // the cause.
        if (busyIndex_ >= 0) {
            if (busyClock_.elapsed() > kDefaultWaitMs)
                failWith(QStringLiteral("o passo terminado"),
                         QStringLiteral("a janela %1 continua aberta")
                             .arg(describe(QApplication::activeModalWidget())));
            return;
        }
        const qint64 elapsed = stepClock_.elapsed();
        // Every step waits for the event loop to go idle before it checks
        // (with a cap, for a window that never stops drawing).
        if (quietTicks_ < kQuietTicks && elapsed < kIdleCapMs)
            return;
        // Before the first step: the script begins with the first visible window that is neither
        // the host's nor a message box. Ticks go on looking until one shows or 30 s have passed.
        if (index_ < 0) {
            for (QWidget *w : orderedWindows()) {
                if (w != host_ && !isMessageBox(w)) {
                    print(QStringLiteral("Janela aberta: %1").arg(describe(w)));
                    beginStep(0);
                    break;
                }
            }
            if (index_ < 0 && elapsed > kFirstWindowMs)
                failWith(QStringLiteral("a lista aberta"),
                         QStringLiteral("nenhuma janela do módulo em %1 s").arg(elapsed / 1000));
            return;
        }
        if (index_ >= steps_.size()) {
            // A queued answer that met no box is a failure, so a script cannot pass while a
            // question it counted on was never asked.
            if (!answers_.isEmpty())
                failWith(QStringLiteral("uma caixa de mensagem para answer %1")
                             .arg(quoted(answers_.first())),
                         QStringLiteral("nenhuma apareceu"));
            print(QStringLiteral("Roteiro concluído: todos os passos valeram."));
            end(0);
            return;
        }
        // Input steps advance index_ themselves before they return, so the old value tells whether
        // anything is left to do. A click at 2 comes back with index_ at 3 or more and is left
        // alone; an expect-text at 2 comes back with index_ still 2 and is advanced here.
        const int index = index_;
        if (runStep(steps_[index], elapsed) == Outcome::Passed && index_ == index && !finished_)
            stepDone();
    } catch (const Failure &f) {
        // While input is running the failure belongs to the busy step. Before the first step and
        // after the last there is no step to name, hence null.
        const int at = busyIndex_ >= 0 ? busyIndex_ : index_;
        fail(f, at >= 0 && at < steps_.size() ? &steps_[at] : nullptr);
    }
}

// The text an `answer` step types into the input prompt, if it gives one.
std::optional<QString> ScriptRunner::answerText(const Step &step) {
    // No text is not the same as an empty one: answer "OK" leaves the prompt's content as it is,
    // answer "OK" "" clears it.
    if (step.args.size() < 2)
        return std::nullopt;
    return step.args[1];
}

// Fills in the text first, then presses the button whose caption matches without regard to case or
// shortcut mark, so "sim" finds "&Sim". A text given for a box that is not an input prompt fails
// the step, and so does an unknown button, with the captions on offer listed.
void ScriptRunner::answerBox(QWidget *box, const QString &button,
                             const std::optional<QString> &text) {
    if (text) {
        auto *in = qobject_cast<QInputDialog *>(box);
        QLineEdit *edit = in ? in->findChild<QLineEdit *>() : nullptr;
        if (!edit)
            failWith(QStringLiteral("uma caixa de entrada para o texto %1").arg(quoted(*text)),
                     QStringLiteral("a caixa %1 (%2)")
                         .arg(quoted(oneLine(boxText(box))), describe(box)));
        // Select all and Backspace remove the suggested value, so that the text replaces it and is
        // not added to it. Real key events go to the editor, as with a user.
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, *text);
        print(QStringLiteral("      caixa %1 recebe o texto %2")
                  .arg(quoted(oneLine(boxText(box))), quoted(*text)));
    }
    QAbstractButton *chosen = nullptr;
    QStringList names;
    for (QAbstractButton *b : boxButtons(box)) {
        names << quoted(shownText(b->text()));
        if (shownText(b->text()).compare(button, Qt::CaseInsensitive) == 0)
            chosen = b;
    }
    if (!chosen)
        failWith(QStringLiteral("um botão %1 na caixa %2")
                     .arg(quoted(button), quoted(oneLine(boxText(box)))),
                 names.isEmpty() ? QStringLiteral("nenhum botão")
                                 : names.join(QLatin1String(", ")));
    // Reported before the click, because the click closes the box and neither box nor chosen
    // should be used after it.
    print(QStringLiteral("      caixa %1 respondida com %2")
              .arg(quoted(oneLine(boxText(box))), quoted(shownText(chosen->text()))));
    QTest::mouseClick(chosen, Qt::LeftButton);
}

// expect-message "TEXT" [BUTTON] on a box that is showing.
void ScriptRunner::expectBox(QWidget *box, const QStringList &args) {
    // The expected text may be any part of the box's text, with case respected. Without a button
    // name the default button is pressed, so this step both checks and closes the box.
    const QString text = boxText(box);
    if (!text.contains(args[0]))
        failWith(QStringLiteral("uma caixa de mensagem com %1").arg(quoted(args[0])),
                 quoted(oneLine(text)));
    QString button;
    if (args.size() > 1)
        button = args[1];
    else if (QAbstractButton *b = defaultButton(box))
        button = shownText(b->text());
    else
        failWith(QStringLiteral("um botão padrão na caixa"), QStringLiteral("nenhum"));
    answerBox(box, button);
}

// Answers a box that is showing, by an `answer` given before it, by the
// steps that follow a busy step, or fails the run.  True when a box was there.
bool ScriptRunner::handleMessageBoxes() {
    // The result is true when the box was dealt with and the tick is over. False means no box, or
    // one that the current step will take in runStep. A box that nobody answers throws.
    QWidget *box = visibleMessageBox();
    if (!box)
        return false;
    if (busyIndex_ < 0 && index_ >= 0 && index_ < steps_.size()) {
        const QString &verb = steps_[index_].verb;
        // The current step takes the box itself.
        if (verb == QLatin1String("expect-message") || verb == QLatin1String("answer"))
            return false;
    }
    // The busy step cannot finish while the box is open, and the script's answer to it stands
    // after that step, so it has to be fetched ahead of its turn.
    if (busyIndex_ >= 0) {
        // A step whose input is still running: the steps right after it that
        // deal with boxes are taken now.
        int next = busyIndex_ + 1;
        while (next < steps_.size() && consumed_.contains(next))
            ++next;
        // An answer queued earlier goes first; the look ahead happens when there is none.
        if (next < steps_.size() && answers_.isEmpty()) {
            const Step &s = steps_[next];
            if (s.verb == QLatin1String("answer") || s.verb == QLatin1String("expect-message")) {
                // Marked before the box is answered, so that beginStep later skips the step. With
                // a type step at 5 and its answer at 6, consumed_ holds 6 and the run goes on at 7
                // when the typing returns.
                consumed_ << next;
                print(QStringLiteral("%1: %2").arg(s.line, 4).arg(s.source));
                try {
                    if (s.verb == QLatin1String("answer")) {
                        // Queued like any other answer, and then taken from the queue at the end
                        // of this method for the box that is showing.
                        answers_ << s.args[0];
                        answerTexts_ << answerText(s);
                    } else {
                        expectBox(box, s.args);
                        return true;
                    }
                } catch (const Failure &f) {
                    // Caught here so that the report names the box step; tick would name the busy
                    // one.
                    fail(f, &s);
                    return true;
                }
            }
        }
    }
    const QString text = boxText(box);
    if (answers_.isEmpty())
        failWith(QStringLiteral("nenhuma caixa de mensagem"),
                 QStringLiteral("a caixa %1 (%2)").arg(quoted(oneLine(text)), describe(box)));
    // Kept with the current step for expect-no-message. Boxes closed by expect-message are not
    // logged, as the script asked for those.
    boxLog_ << qMakePair(index_, text);
    // answers_ and answerTexts_ run in parallel: whatever adds to or takes from one must do the
    // same to the other.
    answerBox(box, answers_.takeFirst(), answerTexts_.takeFirst());
    return true;
}

// ---- the steps -------------------------------------------------------------------

namespace {

bool is(const Step &s, const char *verb) {
    return s.verb == QLatin1String(verb);
}

// A tab page clicked by its name: its tab in the tab bar.
QTabWidget *tabWidgetOf(QWidget *page) {
    // QTabWidget keeps its pages in a stacked widget of its own, so the page's parent is the stack
    // and the stack's parent the tab widget. Anything else, null included, gives null.
    auto *stack = page ? qobject_cast<QStackedWidget *>(page->parentWidget()) : nullptr;
    return stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
}

// The nearest widget among the parents; isWidgetType makes the static_cast valid. Null when the
// action belongs to no widget.
QWidget *ownerOf(const QAction *a) {
    for (QObject *p = a->parent(); p; p = p->parent())
        if (p->isWidgetType())
            return static_cast<QWidget *>(p);
    return nullptr;
}

// Where a user clicks a widget: the box of a check box or radio button, the
// middle of anything else.
QPoint clickPoint(QWidget *w) {
    // A check box stretched by its layout reacts on its box and caption but not on the empty space
    // after them, where its middle may lie. So the style is asked where the box is drawn. The
    // point is in the widget's own coordinates.
    auto *b = qobject_cast<QAbstractButton *>(w);
    const bool check = qobject_cast<QCheckBox *>(w) != nullptr;
    if (b && (check || qobject_cast<QRadioButton *>(w))) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        const QRect r = b->style()->subElementRect(
            check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &opt, b);
        if (r.isValid())
            return r.center();
    }
    return w->rect().center();
}

void activate(QWidget *w) {
    if (QApplication::activeWindow() != w->window())
        w->window()->activateWindow();
}

QAbstractItemView *needGrid(const QString &name) {
    return needKind<QAbstractItemView>(name, "uma grade");
}

// Rows count from 1 in a script and from 0 in the model: row 3 is model row 2, and 0 or a number
// beyond the last row fails. Hidden rows count here, although expect-rows leaves them out.
QModelIndex needRow(QAbstractItemView *v, const QString &name, int row, int column) {
    const int rows = v->model() ? v->model()->rowCount(v->rootIndex()) : 0;
    if (row < 1 || row > rows)
        failWith(QStringLiteral("a linha %1 na grade %2").arg(row).arg(name),
                 QStringLiteral("%1 linhas").arg(rows));
    return v->model()->index(row - 1, column, v->rootIndex());
}

// The column a row is clicked in: the current one, or the first shown one
// that is not a check box (a click there would tick it).
int rowClickColumn(QAbstractItemView *v) {
    const int current = v->currentIndex().column();
    const int n = v->model() ? v->model()->columnCount(v->rootIndex()) : 0;
    // Judges a column by the flags of its first row. Without a current cell the column is -1,
    // which the range test refuses.
    auto usable = [&](int c) {
        if (c < 0 || c >= n || columnHidden(v, c))
            return false;
        return !(v->model()->flags(v->model()->index(0, c, v->rootIndex())) &
                 Qt::ItemIsUserCheckable);
    };
    if (usable(current))
        return current;
    for (int c = 0; c < n; ++c)
        if (usable(c))
            return c;
    // When all shown columns are check boxes, the first of them has to do.
    for (int c = 0; c < n; ++c)
        if (!columnHidden(v, c))
            return c;
    return 0;
}

// Compares titles as shown, without shortcut marks and outer spaces. Hidden columns cannot be
// named, and of two equal titles the first is taken. The failure lists the titles there are.
int columnByTitle(QAbstractItemView *v, const QString &name, const QString &title) {
    const int n = v->model() ? v->model()->columnCount(v->rootIndex()) : 0;
    for (int c = 0; c < n; ++c)
        if (!columnHidden(v, c) &&
            shownText(v->model()->headerData(c, Qt::Horizontal).toString()).trimmed() ==
                title.trimmed())
            return c;
    failWith(QStringLiteral("uma coluna %1 na grade %2").arg(quoted(title), name),
             columnTitles(v).join(QLatin1String(", ")));
}

// The target of shot, resize and expect-usable. With a dialog open these act on the dialog, not on
// the window behind it.
QWidget *activeWindowForShot() {
    if (QWidget *m = QApplication::activeModalWidget())
        return m;
    if (QWidget *a = QApplication::activeWindow())
        return a;
    const QList<QWidget *> windows = orderedWindows();
    return windows.isEmpty() ? nullptr : windows.first();
}

// What keeps a window from being usable as it stands: the window beyond
// the screen's available area, a control its layout gives less than its
// minimum (a cut caption, a collapsed list) or that lies outside its parent
// or over another control of the same layout.
QStringList layoutProblems(QWidget *window) {
    // Collects all the problems instead of stopping at the first, so one run shows everything to
    // be mended; an empty list means the window is usable.
    QStringList problems;
    // frameGeometry includes the title bar and borders, so a window whose content fits but whose
    // frame does not is reported too.
    if (QScreen *screen = window->screen();
        screen && !screen->availableGeometry().contains(window->frameGeometry()))
        problems << QStringLiteral("janela %1x%2 em (%3,%4) fora da área %5x%6")
                        .arg(window->frameGeometry().width())
                        .arg(window->frameGeometry().height())
                        .arg(window->frameGeometry().x())
                        .arg(window->frameGeometry().y())
                        .arg(screen->availableGeometry().width())
                        .arg(screen->availableGeometry().height());
    const auto size = [](const QSize &s) {
        return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
    };
    // The search also returns the layouts of nested panels. Those of other windows, such as a
    // dialog that is a child of this one, are dropped by the window() test, and hidden panels are
    // not judged.
    for (QLayout *layout : window->findChildren<QLayout *>()) {
        QWidget *parent = layout->parentWidget();
        if (!parent || !parent->isVisible() || parent->window() != window)
            continue;
        QList<QWidget *> placed;
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem *item = layout->itemAt(i);
            // Null for spacers and nested layouts; the latter come up by themselves in the outer
            // loop.
            QWidget *c = item->widget();
            if (!c || !c->isVisible())
                continue;
            // The item's minimum and not the widget's own property: it includes the size hint that
            // the layout respects. A button 60 wide whose caption asks for 75 is reported.
            const QSize least = item->minimumSize();
            if (c->width() < least.width() || c->height() < least.height())
                problems << QStringLiteral("%1 com %2, menor que %3")
                                .arg(describe(c), size(c->size()), size(least));
            // Both rectangles are in the parent's coordinates, so they compare directly.
            if (!parent->rect().contains(c->geometry()))
                problems << QStringLiteral("%1 fora de %2").arg(describe(c), describe(parent));
            // Comparing with the controls placed before reports a pair once. Neighbours that touch
            // do not overlap: two controls 50 wide at x 0 and x 50 cover 0 to 49 and 50 to 99.
            for (QWidget *other : std::as_const(placed))
                if (other->geometry().intersects(c->geometry()))
                    problems << QStringLiteral("%1 sobre %2").arg(describe(c), describe(other));
            placed << c;
        }
    }
    return problems;
}

} // namespace

// Runs or checks one step. Passed ends it, Running asks to be called again on a later tick, and a
// mismatch throws. wait, sleep and expect-message can keep running; the other checks judge once,
// after the idle wait. elapsed is in milliseconds since the step began.
ScriptRunner::Outcome ScriptRunner::runStep(const Step &s, qint64 elapsed) {
    const QStringList &a = s.args;
    if (is(s, "click") || is(s, "double-click") || is(s, "key") || is(s, "type") ||
        is(s, "focus") || is(s, "row") || is(s, "cell")) {
        act(s);
        return Outcome::Passed;
    }
    if (is(s, "wait")) {
        // Seconds to milliseconds: "2,5" gives 2500.
        const qint64 limit = a.size() > 1
                                 ? qint64(QString(a[1]).replace(u',', u'.').toDouble() * 1000)
                                 : kDefaultWaitMs;
        // Looked for before the limit is tested, so a widget that shows up just in time passes,
        // and a wait of 0 still gets one look.
        if (findWidget(a[0]))
            return Outcome::Passed;
        if (elapsed >= limit)
            failWith(QStringLiteral("%1 visível").arg(a[0]),
                     QStringLiteral("nada com esse nome em %1 s").arg(double(limit) / 1000.0));
        return Outcome::Running;
    }
    // Counted from the beginning of the step, with the idle wait included and not added to it.
    if (is(s, "sleep"))
        return elapsed >= a[0].toLongLong() ? Outcome::Passed : Outcome::Running;
    if (is(s, "answer")) {
        // Passes at once and waits in the queue for the next box that handleMessageBoxes finds.
        // That allows the answer to stand before the step that raises the question.
        answers_ << a[0];
        answerTexts_ << answerText(s);
        return Outcome::Passed;
    }
    if (is(s, "expect-message")) {
        QWidget *box = visibleMessageBox();
        if (!box) {
            if (elapsed >= kDefaultWaitMs)
                failWith(QStringLiteral("uma caixa de mensagem com %1").arg(quoted(a[0])),
                         QStringLiteral("nenhuma em %1 s").arg(kDefaultWaitMs / 1000));
            return Outcome::Running;
        }
        expectBox(box, a);
        return Outcome::Passed;
    }
    if (is(s, "expect-no-message")) {
        if (QWidget *box = visibleMessageBox())
            failWith(QStringLiteral("nenhuma caixa de mensagem"), quoted(oneLine(boxText(box))));
        // Catches boxes that were answered meanwhile and are gone. A click at step 5 has already
        // moved index_ to 6 when its box shows, so the box is logged under 6; an expect-no-message
        // at 6 looks at entries from 5 on and fails.
        for (const auto &[at, text] : boxLog_)
            if (at >= index_ - 1)
                failWith(QStringLiteral("nenhuma caixa de mensagem"), quoted(oneLine(text)));
        return Outcome::Passed;
    }
    if (is(s, "expect-focus")) {
        QWidget *f = QApplication::focusWidget();
        QWidget *c = focusedComponent();
        // Either name will do: that of the focused widget itself or that of the component around
        // it.
        if ((f && f->objectName() == a[0]) || (c && c->objectName() == a[0]))
            return Outcome::Passed;
        failWith(QStringLiteral("o foco em %1").arg(a[0]), describe(c));
    }
    if (is(s, "expect-text")) {
        const QString shown = widgetText(needWidget(a[0]));
        if (shown != a[1])
            failWith(quoted(a[1]), quoted(shown));
        return Outcome::Passed;
    }
    if (is(s, "expect-enabled") || is(s, "expect-disabled")) {
        const bool want = is(s, "expect-enabled");
        bool enabled = false;
        // Hidden widgets can be checked too, and a widget goes before an action of the same name.
        // When neither exists, needWidget throws with the usual message, so enabled is not
        // compared unset.
        if (QWidget *w = findWidget(a[0], false))
            enabled = w->isEnabled();
        else if (QAction *act = findAction(a[0]))
            enabled = act->isEnabled();
        else
            needWidget(a[0]);
        if (enabled != want)
            failWith(QStringLiteral("%1 %2").arg(a[0], want ? QStringLiteral("habilitado")
                                                            : QStringLiteral("desabilitado")),
                     enabled ? QStringLiteral("habilitado") : QStringLiteral("desabilitado"));
        return Outcome::Passed;
    }
    if (is(s, "expect-visible") || is(s, "expect-hidden")) {
        const bool want = is(s, "expect-visible");
        bool visible = false;
        // The name must exist for expect-hidden to pass: a misspelt one fails instead of counting
        // as hidden.
        if (findWidget(a[0]))
            visible = true;
        else if (findWidget(a[0], false))
            visible = false;
        else if (QAction *act = findAction(a[0]))
            visible = act->isVisible();
        else
            failWith(QStringLiteral("%1 %2").arg(a[0], want ? QStringLiteral("visível")
                                                            : QStringLiteral("oculto")),
                     QStringLiteral("nenhum widget com esse nome"));
        if (visible != want)
            failWith(QStringLiteral("%1 %2").arg(a[0], want ? QStringLiteral("visível")
                                                            : QStringLiteral("oculto")),
                     visible ? QStringLiteral("visível") : QStringLiteral("oculto"));
        return Outcome::Passed;
    }
    if (is(s, "expect-readonly")) {
        QWidget *w = findWidget(a[0], false);
        // With nothing found by the wider search, needWidget throws, so w is not null below.
        if (!w)
            needWidget(a[0]);
        const std::optional<bool> ro = readOnlyOf(w);
        if (!ro)
            failWith(QStringLiteral("%1 somente leitura").arg(a[0]),
                     QStringLiteral("%1 não tem esse estado")
                         .arg(QString::fromLatin1(w->metaObject()->className())));
        if (!*ro)
            failWith(QStringLiteral("%1 somente leitura").arg(a[0]), QStringLiteral("editável"));
        return Outcome::Passed;
    }
    if (is(s, "expect-rows")) {
        const int rows = shownRows(needGrid(a[0]));
        if (rows != a[1].toInt())
            failWith(QStringLiteral("%1 linhas").arg(a[1]), QStringLiteral("%1 linhas").arg(rows));
        return Outcome::Passed;
    }
    if (is(s, "expect-window") || is(s, "expect-no-window")) {
        const bool want = is(s, "expect-window");
        bool open = false;
        // Looks at visible windows by object name; a name that none of them has counts as closed.
        for (QWidget *w : orderedWindows())
            open = open || w->objectName() == a[0];
        if (open != want)
            failWith(QStringLiteral("a janela %1 %2")
                         .arg(a[0], want ? QStringLiteral("aberta") : QStringLiteral("fechada")),
                     open ? QStringLiteral("aberta") : QStringLiteral("fechada"));
        return Outcome::Passed;
    }
    if (is(s, "sql") || is(s, "expect-sql")) {
        try {
            // Opened at the first sql step and kept for the following ones, apart from the host's
            // own session; a script without sql steps opens none. The form of databaseFile decides
            // between a server and a local file.
            if (!session_)
                session_ = sql::isServerConnection(options_.databaseFile)
                               ? std::unique_ptr<sql::Session>(hostdb::openServerHostSession(
                                     options_.databaseFile, options_.login, options_.company))
                               : hostdb::openHostSession(options_.databaseFile, routines_,
                                                         options_.login, options_.company);
            auto st = session_->prepare(a[0]);
            if (!st->isQuery()) {
                st->execute();
                if (is(s, "expect-sql"))
                    failWith(QStringLiteral("uma consulta com um valor"),
                             QStringLiteral("um comando sem linhas"));
                return Outcome::Passed;
            }
            QStringList names;
            for (int i = 0; i < st->columnCount(); ++i)
                names << st->column(i).name;
            QList<QStringList> rows;
            // All rows are read before anything is judged, so a failure can tell how many there
            // were.
            while (st->next()) {
                QStringList cells;
                for (int i = 0; i < st->columnCount(); ++i)
                    cells << hostdb::shellText(st->value(i));
                rows << cells;
            }
            if (is(s, "sql")) {
                print(QStringLiteral("      ") + names.join(u'\t'));
                for (const QStringList &r : rows)
                    print(QStringLiteral("      ") + r.join(u'\t'));
                return Outcome::Passed;
            }
            // expect-sql compares one value, so the result has to be one row of one column;
            // rows[0][0] below relies on it. The comparison is between texts, with the value as
            // shellText writes it.
            if (rows.size() != 1 || names.size() != 1)
                failWith(
                    QStringLiteral("um único valor"),
                    QStringLiteral("%1 linhas de %2 colunas").arg(rows.size()).arg(names.size()));
            if (rows[0][0] != a[1])
                failWith(quoted(a[1]), quoted(rows[0][0]));
            return Outcome::Passed;
        } catch (const sql::Error &e) {
            failWith(QStringLiteral("o comando executado"), e.text());
        }
    }
    if (is(s, "shot")) {
        QWidget *w = activeWindowForShot();
        if (!w)
            failWith(QStringLiteral("uma janela ativa"), QStringLiteral("nenhuma"));
        // A relative name is taken from the working directory. The image is written as PNG
        // whatever the ending of the name.
        const QString file = QFileInfo(a[0]).absoluteFilePath();
        if (!w->grab().save(file, "PNG"))
            failWith(QStringLiteral("a imagem salva em %1").arg(file),
                     QStringLiteral("não foi possível gravar o arquivo"));
        print(QStringLiteral("      imagem de %1: %2").arg(describe(w), file));
        return Outcome::Passed;
    }
    if (is(s, "resize")) {
        QWidget *w = activeWindowForShot();
        if (!w)
            failWith(QStringLiteral("uma janela ativa"), QStringLiteral("nenhuma"));
        w->resize(a[0].toInt(), a[1].toInt());
        // Prints the size the window has now, which may differ from the one asked for, since Qt
        // keeps it within the window's minimum and maximum.
        print(QStringLiteral("      %1: %2x%3").arg(describe(w)).arg(w->width()).arg(w->height()));
        return Outcome::Passed;
    }
    if (is(s, "expect-usable")) {
        QWidget *w = activeWindowForShot();
        if (!w)
            failWith(QStringLiteral("uma janela ativa"), QStringLiteral("nenhuma"));
        const QStringList problems = layoutProblems(w);
        if (!problems.isEmpty())
            failWith(QStringLiteral("%1 dentro da tela, com cada controle inteiro e sem "
                                    "sobreposições")
                         .arg(describe(w)),
                     problems.join(QStringLiteral("; ")));
        return Outcome::Passed;
    }
    failWith(QStringLiteral("um passo conhecido"), s.verb);
}

// The checks come first and throw while no input has been sent yet; then send or sendBusy delivers
// it. Targets are held in QPointer, because activating a window or an earlier part of the input
// can destroy a widget, and a vanished target is then skipped.
void ScriptRunner::act(const Step &s) {
    const QStringList &a = s.args;
    // Input that finishes the step as soon as it is sent: what it opens is
    // for the next steps.
    auto send = [this](const std::function<void()> &input) {
        // The order matters: with the two lines swapped, index_ would still point at the click
        // while its dialog is open, and the nested ticks would send the same click again.
        stepDone();
        input();
    };
    // Input that is one step with several parts: until it returns, boxes it
    // raises are answered by the steps right after it.
    auto sendBusy = [this](const std::function<void()> &input) {
        // While this is set, tick starts no further step and handleMessageBoxes may take box steps
        // ahead. index_ stays on the step until the input has returned.
        busyIndex_ = index_;
        busyClock_.start();
        input();
        // The run ended during the input; moving on would print and begin a step of a finished
        // script.
        if (finished_)
            return;
        busyIndex_ = -1;
        stepDone();
    };

    if (is(s, "click")) {
        // Hidden widgets are included because the page of an unselected tab is hidden, and
        // clicking a page by name means clicking its tab.
        QWidget *any = findWidget(a[0], false);
        if (QTabWidget *tabs = tabWidgetOf(any)) {
            const int i = tabs->indexOf(any);
            if (!tabs->isVisible())
                failWith(QStringLiteral("a aba %1 visível").arg(a[0]), QStringLiteral("oculta"));
            if (!tabs->isTabEnabled(i) || !tabs->isEnabled())
                failWith(QStringLiteral("a aba %1 habilitada").arg(a[0]),
                         QStringLiteral("desabilitada"));
            needNotBlocked(a[0], tabs);
            QTabBar *bar = tabs->tabBar();
            // In the coordinates of the tab bar, which is the widget that gets the click.
            const QPoint at = bar->tabRect(i).center();
            send([bar, at] { QTest::mouseClick(bar, Qt::LeftButton, {}, at); });
            return;
        }
        if (QWidget *w = findWidget(a[0])) {
            needEnabled(a[0], w);
            needNotBlocked(a[0], w);
            activate(w);
            QPointer<QWidget> target(w);
            const QPoint at = clickPoint(w);
            send([target, at] {
                if (target)
                    QTest::mouseClick(target, Qt::LeftButton, {}, at);
            });
            return;
        }
        // An action has no place of its own on the screen, so it is triggered instead of clicked.
        // That skips the checks a menu would make, hence the tests for visible and enabled. One
        // without an owning widget counts as blocked while a modal window is open.
        if (QAction *action = findAction(a[0])) {
            if (!action->isVisible())
                failWith(QStringLiteral("%1 visível").arg(a[0]), QStringLiteral("oculto"));
            if (!action->isEnabled())
                failWith(QStringLiteral("%1 habilitado").arg(a[0]), QStringLiteral("desabilitado"));
            needNotBlocked(a[0], ownerOf(action));
            QPointer<QAction> target(action);
            send([target] {
                if (target)
                    target->trigger();
            });
            return;
        }
        // Nothing could be clicked; needWidget throws and says whether the name is hidden or
        // absent.
        needWidget(a[0]);
    }
    if (is(s, "double-click")) {
        QWidget *w = needWidget(a[0]);
        needEnabled(a[0], w);
        needNotBlocked(a[0], w);
        QPointer<QWidget> target(w);
        QPoint at = clickPoint(w);
        auto *view = qobject_cast<QAbstractItemView *>(w);
        if (a.size() > 1) {
            if (!view)
                failWith(QStringLiteral("uma grade %1").arg(a[0]),
                         QString::fromLatin1(w->metaObject()->className()));
            // a row: where `row` clicks it
            const QModelIndex i = needRow(view, a[0], a[1].toInt(), rowClickColumn(view));
            const QRect r = cellRect(view, i);
            // Near the left edge but inside the cell: one 200 wide is hit at 24, one 30 wide at
            // 15, its middle.
            at = QPoint(r.left() + std::min(r.width() / 2, 24), r.center().y());
            // In an item view the viewport receives the mouse, and cellRect measures in its
            // coordinates.
            target = view->viewport();
        } else if (view) {
            target = view->viewport();
            at = target->rect().center();
        }
        activate(w);
        send([target, at] {
            if (target)
                QTest::mouseDClick(target, Qt::LeftButton, {}, at);
        });
        return;
    }
    if (is(s, "key")) {
        const QKeySequence seq = QKeySequence::fromString(a[0], QKeySequence::PortableText);
        if (!keyTarget())
            failWith(QStringLiteral("um widget com o foco"), QStringLiteral("nenhum"));
        send([this, seq] {
            // The target is looked up for each chord, since the one before may have opened a menu
            // or moved the focus, and the loop stops if it ended the run.
            for (int k = 0; k < seq.count() && !finished_; ++k)
                if (QWidget *target = keyTarget())
                    QTest::keyClick(target, seq[k].key(), seq[k].keyboardModifiers());
        });
        return;
    }
    if (is(s, "focus")) {
        QWidget *w = needWidget(a[0]);
        needEnabled(a[0], w);
        needNotBlocked(a[0], w);
        // setFocus on a widget with a proxy goes to the proxy, so the last one in the chain is
        // asked whether it accepts the focus.
        QWidget *taker = w;
        while (taker->focusProxy())
            taker = taker->focusProxy();
        // A widget reachable by Tab alone lacks this bit and fails, as does one without any focus
        // policy: the step stands for a click.
        if (!(taker->focusPolicy() & Qt::ClickFocus))
            failWith(QStringLiteral("%1 recebendo o foco").arg(a[0]),
                     QStringLiteral("não aceita o foco"));
        QPointer<QWidget> target(w);
        send([target] {
            if (!target)
                return;
            activate(target);
            target->setFocus(Qt::MouseFocusReason);
        });
        return;
    }
    if (is(s, "type")) {
        QWidget *w = needWidget(a[0]);
        needEnabled(a[0], w);
        needNotBlocked(a[0], w);
        // A click at the right end of the box: the text goes after what it holds.
        QWidget *clickOn = w;
        // The text of these widgets is edited by a line editor inside them. A combo box that is
        // not editable has none, and clickOn becomes null.
        if (qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w))
            clickOn = w->findChild<QLineEdit *>();
        QPoint at;
        if (auto *e = qobject_cast<QLineEdit *>(clickOn)) {
            // 4 pixels inside the right edge, at half height.
            at = QPoint(e->width() - 4, e->height() / 2);
        } else if (auto *area = qobject_cast<QAbstractScrollArea *>(w);
                   area && !qobject_cast<QAbstractItemView *>(w)) {
            // For text areas the bottom right corner of the viewport. Item views are kept out, as
            // a click there would choose a cell.
            clickOn = area->viewport();
            at = QPoint(clickOn->width() - 4, clickOn->height() - 4);
        } else {
            // No editor to click on: the input below sets the focus directly.
            clickOn = nullptr;
        }
        QPointer<QWidget> target(w), clicked(clickOn);
        const QString name = a[0], text = a[1];
        // Busy, because a character in the middle of the text may raise a box, and the rest must
        // be typed after that box is answered.
        sendBusy([this, target, clicked, at, name, text] {
            if (!target)
                return;
            activate(target);
            if (clicked)
                QTest::mouseClick(clicked, Qt::LeftButton, {}, at);
            else
                target->setFocus(Qt::MouseFocusReason);
            if (finished_ || !target)
                return;
            QWidget *f = keyTargetIn(target);
            // The focus has to be on the target or inside it. If the click was refused or the
            // focus jumped elsewhere, the text would land in another field, so the run fails
            // before the first character.
            if (f != target && !target->isAncestorOf(f)) {
                fail({QStringLiteral("o foco em %1").arg(name), describe(focusedComponent())},
                     &steps_[busyIndex_]);
                return;
            }
            typeText(target, text, finished_);
        });
        return;
    }
    if (is(s, "row")) {
        QAbstractItemView *v = needGrid(a[0]);
        needEnabled(a[0], v);
        needNotBlocked(a[0], v);
        // rowClickColumn keeps clear of check boxes, so choosing a row does not change its data.
        const QModelIndex i = needRow(v, a[0], a[1].toInt(), rowClickColumn(v));
        const QRect r = cellRect(v, i);
        const QPoint at(r.left() + std::min(r.width() / 2, 24), r.center().y());
        QPointer<QWidget> viewport(v->viewport());
        send([viewport, at] {
            if (viewport)
                QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        });
        return;
    }
    if (is(s, "cell")) {
        QAbstractItemView *v = needGrid(a[0]);
        needEnabled(a[0], v);
        needNotBlocked(a[0], v);
        const int column = columnByTitle(v, a[0], a[2]);
        // Row 0 means the column's title, which belongs to the header and not to a cell of the
        // model.
        if (a[1].toInt() == 0) {
            auto *table = qobject_cast<QTableView *>(v);
            if (!table)
                failWith(QStringLiteral("%1 com títulos de coluna").arg(a[0]),
                         QString::fromLatin1(v->metaObject()->className()));
            QHeaderView *header = table->horizontalHeader();
            if (!header->isVisible())
                failWith(QStringLiteral("os títulos da grade %1 visíveis").arg(a[0]),
                         QStringLiteral("ocultos"));
            // Brings the column into view first. The header scrolls sideways with the table, so
            // the position of the title is read after that.
            table->scrollTo(table->model()->index(0, column, table->rootIndex()));
            // The middle of the title: a section that begins at 120 and is 80 wide is clicked at
            // 160.
            const QPoint at(header->sectionViewportPosition(column) +
                                header->sectionSize(column) / 2,
                            header->viewport()->height() / 2);
            QPointer<QWidget> titles(header->viewport());
            send([titles, at] {
                if (titles)
                    QTest::mouseClick(titles, Qt::LeftButton, {}, at);
            });
            return;
        }
        const QModelIndex i = needRow(v, a[0], a[1].toInt(), column);
        const QRect r = cellRect(v, i);
        // Asked for this very cell, since a model may allow an edit in one row and not in another.
        const Qt::ItemFlags flags = v->model()->flags(i);
        QPointer<QWidget> viewport(v->viewport());
        if (a[3] == QLatin1String("click")) {
            // a check box is ticked where it is drawn; a button sits at the
            // right end of its cell
            const QPoint at = flags & Qt::ItemIsUserCheckable
                                  ? checkPoint(v, i, r)
                                  : QPoint(r.right() - 6, r.center().y());
            send([viewport, at] {
                if (viewport)
                    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
            });
            return;
        }
        // Both have to agree: the model must allow editing the cell, and the view must have some
        // way of starting it.
        if (!(flags & Qt::ItemIsEditable) || v->editTriggers() == QAbstractItemView::NoEditTriggers)
            failWith(
                QStringLiteral("a coluna %1 da grade %2 aceitando texto").arg(quoted(a[2]), a[0]),
                QStringLiteral("somente leitura"));
        const QPoint at(r.left() + std::min(r.width() / 2, 24), r.center().y());
        QPointer<QAbstractItemView> view(v);
        const QString text = a[3];
        // Busy until Enter has been sent, so a box raised by a character or by the confirmation is
        // answered by the steps right after this one.
        sendBusy([this, view, viewport, at, text] {
            if (!viewport)
                return;
            activate(viewport);
            QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
            // The click may have run nested ticks that ended the run, or may have closed the form
            // with the grid in it.
            if (finished_ || !view)
                return;
            // Given the view, typeText follows the focus: once the cell's editor has it, the
            // remaining characters and the Enter go there.
            typeText(view, text, finished_);
            if (finished_ || !view)
                return;
            // Enter confirms the text
            QTest::keyClick(keyTargetIn(view), Qt::Key_Return);
        });
        return;
    }
}
