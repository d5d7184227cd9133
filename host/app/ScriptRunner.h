// Scripted runs of the host: `braxo-host --script FILE` drives the module's
// real windows from a script of steps, one a line, after the list opens.
//
// Widgets are found through Qt by objectName among the visible windows, the
// active modal one first; keys and clicks go through the application's own
// event delivery.  Every step first waits for the event loop to go idle.  A
// message box that appears while no `answer` or `expect-message` is pending
// fails the run.  The run ends with exit status 0 when every step held, 1 at
// the first one that did not.
#pragma once

#include "HostWindow.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

class QCommandLineOption;
class QCommandLineParser;
class QWidget;

namespace sql {
class Routines;
class Session;
} // namespace sql

namespace hostscript {

struct Step {
    int line = 0;
    QString verb;
    QStringList args;
    QString source; // the line as written
};

// Reads a script: one step a line, blank lines and lines starting with '#'
// skipped.  Words are separated by spaces; a text in double quotes may hold
// spaces, and \" a quote (\\ a backslash).  Throws ScriptError.
QList<Step> parseScript(const QString &text);

struct ScriptError {
    int line;
    QString message;
};

// A step that did not hold: what it expected and what it found.
struct Failure {
    QString expected;
    QString found;
};

} // namespace hostscript

class ScriptRunner : public QObject {
    Q_OBJECT
public:
    // --script FILE and --quiet.
    static void addOptions(QCommandLineParser &parser);
    static QList<QCommandLineOption> options();
    // The runner of the script named on the command line; null without
    // --script, or when the script cannot be read (then error says why).
    static std::unique_ptr<ScriptRunner> fromOptions(const QCommandLineParser &parser,
                                                     QString *error);

    ScriptRunner(const QString &fileName, QList<hostscript::Step> steps, bool quiet);
    ~ScriptRunner() override;

    // Starts the run once the host has tried to load the module; the steps
    // begin when the module's first window shows.  routines serve the
    // script's own database session.
    void start(HostWindow &host, const HostOptions &options,
               std::shared_ptr<const sql::Routines> routines, bool moduleLoaded);
    // The exit status once the event loop has ended: 1 also when the host
    // ended before the script did.
    int finish();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Outcome { Running, Passed };
    using Failure = hostscript::Failure;

    void tick();
    void beginStep(int index);
    void stepDone();
    void fail(const Failure &failure, const hostscript::Step *step);
    void end(int status);
    void print(const QString &text) const;

    // A step checks or acts; Running keeps it for the next tick; a failure
    // is thrown as Failure.
    Outcome runStep(const hostscript::Step &step, qint64 elapsed);
    // Steps that send input (click, key, type, focus, row, cell).  Input
    // may not return at once (it can open a modal window): a click or a key
    // is done once sent, so the steps after it drive what it opened; typing
    // keeps its step until the last key, and boxes it raises meanwhile are
    // answered by the `answer`/`expect-message` steps right after it.
    void act(const hostscript::Step &step);
    bool handleMessageBoxes();
    void answerBox(QWidget *box, const QString &button,
                   const std::optional<QString> &text = std::nullopt);
    static std::optional<QString> answerText(const hostscript::Step &step);
    void expectBox(QWidget *box, const QStringList &args);

    QString fileName_;
    QList<hostscript::Step> steps_;
    bool quiet_;
    QPointer<HostWindow> host_;
    HostOptions options_;
    std::shared_ptr<const sql::Routines> routines_;
    std::unique_ptr<sql::Session> session_;

    bool started_ = false;
    bool finished_ = false;
    int status_ = 1;
    int index_ = -1;      // current step; -1: waiting for the first window
    int busyIndex_ = -1;  // step whose input has not returned yet
    QList<int> consumed_; // steps taken ahead while another was busy
    QElapsedTimer stepClock_;
    QElapsedTimer busyClock_;
    int quietTicks_ = 0;
    bool activity_ = false;
    QStringList answers_;                       // pending `answer` buttons, first first
    QList<std::optional<QString>> answerTexts_; // what each of them types into an input prompt
    QList<QPair<int, QString>> boxLog_;         // boxes answered by `answer`, with the step then
};
