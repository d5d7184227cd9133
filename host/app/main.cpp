// braxo-host: the ERP host stand-in.  Creates the demo database when it is
// missing, opens the host session of a user and company, writes the session
// parameters the module reads, loads the fiscal classification module and
// opens its list.
//
//   braxo-host [--db FILE] [--user LOGIN] [--company N] [--language 1|2|3]
//              [--modal 0|1] [--module PATH] [--screenshot FILE.png [--delay MS]]
//              [--script FILE [--quiet]]
#include "HostDb.h"
#include "HostWindow.h"
#include "ScriptRunner.h"
#include "ServerDb.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <iostream>

namespace {

// Every visible top-level window drawn at its place, the active modal one
// last: a picture of the screen that works offscreen and under Xvfb alike.
QImage screenPicture(QWidget *mainWindow) {
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() != Qt::ToolTip)
            windows << w;
    std::stable_sort(windows.begin(), windows.end(), [&](QWidget *a, QWidget *b) {
        auto rank = [&](QWidget *w) {
            if (w == mainWindow)
                return 0;
            return w == QApplication::activeModalWidget() ? 2 : 1;
        };
        return rank(a) < rank(b);
    });
    QRect bounds;
    for (QWidget *w : windows)
        bounds |= w->geometry();
    QImage image(bounds.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(QColor(0x3a, 0x6e, 0xa5));
    QPainter painter(&image);
    for (QWidget *w : windows)
        painter.drawPixmap(w->geometry().topLeft() - bounds.topLeft(), w->grab());
    return image;
}

// Whether a window of the module (any visible top-level but the host's)
// shows a list with rows; `shown` tells whether such a window is up at all.
bool moduleShowsRows(QWidget *mainWindow, bool *shown) {
    *shown = false;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == mainWindow || !w->isVisible() || w->windowType() == Qt::ToolTip ||
            w->windowType() == Qt::Popup)
            continue;
        *shown = true;
        for (const QAbstractItemView *view : w->findChildren<QAbstractItemView *>())
            if (view->isVisible() && view->model() && view->model()->rowCount() > 0)
                return true;
    }
    return false;
}

// A start-up failure: the sentence on standard error and, when there is a
// display, in a message box; the technical text below it in both.
int fail(const QString &text, bool interactive, const QString &technical = {}) {
    std::cerr << "braxo-host: " << text.toStdString() << std::endl;
    if (!technical.isEmpty())
        std::cerr << "  " << technical.toStdString() << std::endl;
    const QString platform = QGuiApplication::platformName();
    if (interactive && platform != QLatin1String("offscreen") &&
        platform != QLatin1String("minimal")) {
        QApplication::restoreOverrideCursor();
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Braxo"), text);
        box.setDetailedText(technical);
        box.exec();
    }
    return 1;
}

// Values the options must have; an empty text when they are all valid.
QString invalidOption(const QCommandLineParser &parser) {
    const auto whole = [&](const char *name, qlonglong min, qlonglong max) -> QString {
        const QString v = parser.value(QLatin1String(name)).trimmed();
        bool ok = !v.isEmpty();
        for (const QChar c : v)
            ok = ok && c >= u'0' && c <= u'9';
        const qlonglong n = ok ? v.toLongLong(&ok) : 0;
        if (ok && n >= min && n <= max)
            return {};
        return QStringLiteral(
                   "Valor inválido para --%1: \"%2\" (use um número inteiro de %3 a %4).")
            .arg(QLatin1String(name), parser.value(QLatin1String(name)))
            .arg(min)
            .arg(max);
    };
    for (const QString &e : {whole("company", 0, 999999), whole("language", 1, 3),
                             whole("modal", 0, 1), whole("delay", 0, 600000)})
        if (!e.isEmpty())
            return e;
    for (const char *name : {"db", "user", "module"})
        if (parser.value(QLatin1String(name)).trimmed().isEmpty())
            return QStringLiteral("Valor vazio para --%1.").arg(QLatin1String(name));
    return {};
}

// The help of --help, in Portuguese: the options with their values and
// defaults.
QString helpText(const QList<QCommandLineOption> &options) {
    QString text =
        QStringLiteral("Uso: braxo-host [opções]\n"
                       "Braxo - host de demonstração do módulo de classificação fiscal.\n"
                       "\nOpções:\n");
    QList<QPair<QString, QString>> lines;
    qsizetype width = 0;
    for (const QCommandLineOption &o : options) {
        QStringList names;
        for (const QString &n : o.names())
            names << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
        QString left = names.join(QLatin1String(", "));
        if (!o.valueName().isEmpty())
            left += u' ' + o.valueName();
        QString right = o.description();
        if (!o.defaultValues().isEmpty())
            right += QStringLiteral(" (padrão: %1)").arg(o.defaultValues().join(u' '));
        width = std::max(width, left.size());
        lines.append({left, right});
    }
    for (const auto &[left, right] : lines)
        text += QStringLiteral("  ") + left.leftJustified(width + 2) + right + u'\n';
    return text;
}

// A command line that cannot be read, told in Portuguese.
QString commandLineError(const QCommandLineParser &parser) {
    QString option;
    static const QRegularExpression quotedName(QStringLiteral("'([^']*)'"));
    if (const auto m = quotedName.match(parser.errorText()); m.hasMatch())
        option = m.captured(1);
    QString sentence;
    if (!parser.unknownOptionNames().isEmpty()) {
        QStringList names;
        for (const QString &n : parser.unknownOptionNames())
            names << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
        sentence = QStringLiteral("Opção desconhecida: %1.").arg(names.join(QLatin1String(", ")));
    } else if (parser.errorText().startsWith(QLatin1String("Missing value"))) {
        sentence = QStringLiteral("Falta o valor da opção %1.").arg(option);
    } else if (parser.errorText().startsWith(QLatin1String("Unexpected value"))) {
        sentence = QStringLiteral("A opção %1 não aceita valor.").arg(option);
    } else {
        sentence = QStringLiteral("Linha de comando inválida: %1").arg(parser.errorText());
    }
    return sentence + QStringLiteral(" Use --help para ver as opções.");
}

// Whether Qt can open a window here; without one nothing may create the
// application of widgets (it would abort).
bool displayAvailable() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return false;
    if (!platform.isEmpty())
        return true;
    return !qgetenv("DISPLAY").isEmpty() || !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

// This program's file, known before the application starts.
QString executableFile(const char *argv0) {
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    const QString file = self.exists() ? self.canonicalFilePath() : QString();
    return file.isEmpty() ? QFileInfo(QString::fromLocal8Bit(argv0)).absoluteFilePath() : file;
}

} // namespace

int main(int argc, char **argv) {
    // The command line is read before the application starts, so --help and
    // a wrong option are answered without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
        QStringLiteral("Mostrar esta ajuda e sair."));
    const QString defaultDb =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
        QStringLiteral("/braxo/demo.db");
    const QString defaultModule =
        QDir(QFileInfo(executableFile(argv[0])).absolutePath())
            .filePath(QStringLiteral("../lib/libclassificacao_fiscal.so"));
    QCommandLineOption db(QStringLiteral("db"), QStringLiteral("Arquivo do banco de dados."),
                          QStringLiteral("FILE"), defaultDb);
    QCommandLineOption server(
        QStringLiteral("server"),
        QStringLiteral("Servidor PostgreSQL em vez do arquivo (\"host=... dbname=...\")."),
        QStringLiteral("CONEXAO"));
    QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Login do usuário."),
                            QStringLiteral("LOGIN"), QStringLiteral("ADMIN"));
    QCommandLineOption company(QStringLiteral("company"), QStringLiteral("Código da empresa."),
                               QStringLiteral("N"), QStringLiteral("1"));
    QCommandLineOption language(QStringLiteral("language"),
                                QStringLiteral("Idioma: 1 português, 2 espanhol, 3 inglês."),
                                QStringLiteral("1|2|3"), QStringLiteral("1"));
    QCommandLineOption modal(QStringLiteral("modal"), QStringLiteral("Abrir a lista modal."),
                             QStringLiteral("0|1"), QStringLiteral("1"));
    QCommandLineOption module(QStringLiteral("module"), QStringLiteral("Caminho do módulo."),
                              QStringLiteral("PATH"), defaultModule);
    QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                  QStringLiteral("Salvar uma imagem da tela e sair."),
                                  QStringLiteral("FILE.png"));
    QCommandLineOption delay(QStringLiteral("delay"),
                             QStringLiteral("Espera mínima antes da imagem, em milissegundos."),
                             QStringLiteral("MS"), QStringLiteral("0"));
    const QList<QCommandLineOption> allOptions =
        QList<QCommandLineOption>{db,    server, user,       company, language,
                                  modal, module, screenshot, delay} +
        ScriptRunner::options() + QList<QCommandLineOption>{help};
    parser.addOptions(allOptions);
    QString bad;
    if (!parser.parse(arguments)) {
        bad = commandLineError(parser);
    } else if (parser.isSet(help)) {
        std::cout << helpText(allOptions).toStdString() << std::flush;
        return 0;
    } else {
        bad = invalidOption(parser);
    }
    if (!bad.isEmpty()) {
        const bool interactive =
            !parser.isSet(screenshot) && !parser.isSet(QStringLiteral("script"));
        if (!interactive || !displayAvailable()) {
            std::cerr << "braxo-host: " << bad.toStdString() << std::endl;
            return 1;
        }
        QApplication app(argc, argv);
        return fail(bad, true);
    }

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("braxo"));
    QApplication::setApplicationName(QStringLiteral("braxo-host"));
    QApplication::setQuitOnLastWindowClosed(false);

    HostOptions options;
    options.databaseFile = parser.value(db);
    const bool onServer = parser.isSet(server);
    if (onServer)
        options.databaseFile = parser.value(server);
    options.login = parser.value(user).trimmed().toUpper();
    options.company = parser.value(company).toInt();
    options.language = parser.value(language).toInt();
    options.modal = parser.value(modal) != QLatin1String("0");
    options.modulePath = QFileInfo(parser.value(module)).absoluteFilePath();
    const QString shotFile = parser.value(screenshot);
    QString scriptError;
    const std::unique_ptr<ScriptRunner> script = ScriptRunner::fromOptions(parser, &scriptError);
    if (!scriptError.isEmpty())
        return fail(scriptError, false);
    const bool interactive = shotFile.isEmpty() && !script;

    auto routines = hostdb::makeRoutines();
    // A connection the module opens by itself finds the same stored code.
    sql::setDefaultRoutines(routines);
    std::unique_ptr<sql::Session> session;
    try {
        const bool created = !onServer && !QFileInfo::exists(options.databaseFile);
        if (onServer)
            session = hostdb::startServerHostSession(options.databaseFile, options.login,
                                                     options.company);
        else
            session = hostdb::startHostSession(
                options.databaseFile, routines, options.login, options.company, [&] {
                    std::cerr << "braxo-host: o banco de dados "
                              << options.databaseFile.toStdString()
                              << " está bloqueado por outro programa; aguardando..." << std::endl;
                    QApplication::setOverrideCursor(Qt::WaitCursor);
                });
        QApplication::restoreOverrideCursor();
        if (created)
            std::cout << "Banco de demonstração criado: " << options.databaseFile.toStdString()
                      << std::endl;
        // The connection parameters the module reads at DBSync.
        hostdb::writeSessionParameters(
            *session, {{QStringLiteral("SERVER NAME"), options.databaseFile},
                       {QStringLiteral("USER NAME"), options.login},
                       {QStringLiteral("LANGUAGE"), QString::number(options.language)},
                       {QStringLiteral("DEFAULT COMPANY"), QString::number(options.company)}});
    } catch (const hostdb::StartupError &e) {
        return fail(e.sentence(), interactive, e.technical());
    } catch (const sql::Error &e) {
        // a connection string may hold a password: it is never shown
        return fail(QStringLiteral("Não foi possível iniciar a sessão no banco de dados %1.")
                        .arg(onServer ? QStringLiteral("do servidor") : options.databaseFile),
                    interactive, e.text());
    }

    auto *window = new HostWindow(*session, options);
    window->show();

    // The picture waits for the list's rows: it is taken at the first turn
    // of the event loop that finds them (after --delay at the least), so the
    // time from start to a list with rows can be measured from outside.  A
    // module window without rows is taken once it has stayed so for a
    // second, the host alone when the module did not load.
    bool loadTried = false, loadedOk = false;
    QElapsedTimer started;
    started.start();
    QTimer shotPoll;
    if (!shotFile.isEmpty() && !script) {
        const int ms = std::max(0, parser.value(delay).toInt());
        qint64 windowSince = -1;
        shotPoll.setInterval(5);
        QObject::connect(&shotPoll, &QTimer::timeout, &app, [&, ms, windowSince]() mutable {
            if (started.elapsed() < ms || !loadTried)
                return;
            bool shown = false;
            bool ready = !loadedOk || moduleShowsRows(window, &shown);
            if (!ready && shown) {
                if (windowSince < 0)
                    windowSince = started.elapsed();
                ready = started.elapsed() - windowSince >= 1000;
            }
            if (!ready && started.elapsed() < 120000)
                return;
            shotPoll.stop();
            const bool saved = screenPicture(window).save(shotFile, "PNG");
            if (saved)
                std::cout << "Imagem da tela: "
                          << QFileInfo(shotFile).absoluteFilePath().toStdString() << std::endl;
            else
                std::cerr << "braxo-host: não foi possível salvar " << shotFile.toStdString()
                          << std::endl;
            // Leaves every event loop, also the one of a modal list.
            QCoreApplication::exit(saved ? 0 : 1);
        });
        shotPoll.start();
    }
    QTimer::singleShot(0, window, [&] {
        const bool loaded = window->loadModule();
        loadTried = true;
        loadedOk = loaded;
        if (script)
            script->start(*window, options, routines, loaded);
        if (loaded)
            window->openClassificationList();
    });

    int rc = app.exec();
    if (script)
        rc = script->finish();
    window->unloadModule();
    delete window;
    session.reset();
    return rc;
}
