// fiscal-ncm: the NCM list import outside the forms, for administrators and
// scheduled jobs.  The same request, settings, time limit, messages and
// import as the NCM table update dialog; messages go to standard error.
#include "ImportacaoNCM.h"
#include "ServicoNCM.h"

#include <data/Database.h>
#include <module/ModuleError.h>
#include <ui/Prompts.h>

#include <Engine.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace {

// Gives the free functions and main a tr() whose translation context is FiscalNcm, since none of
// them belongs to a QObject class.
struct FiscalNcm {
    Q_DECLARE_TR_FUNCTIONS(FiscalNcm)
};

void printErr(const QString &text) {
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

// Boxes become lines on standard error; a question is answered No.
class ConsolePrompts : public ui::Prompts {
public:
    void message(ui::PromptKind, const QString &, const QString &text) override { printErr(text); }
    // The default offered by the caller is ignored, so an unattended run goes on without waiting
    // for a key and takes the refusing answer.
    ui::Answer question(const QString &, const QString &text, bool) override {
        printErr(text);
        return ui::Answer::No;
    }
    // An empty optional reports that no text was entered; standard input is not read.
    std::optional<QString> input(const QString &, const QString &, const QString &) override {
        return std::nullopt;
    }
};

// Returns the raw bytes and leaves decoding to the caller. A file that cannot be opened throws,
// and the catch in main turns that into a message and exit code 1.
QByteArray readFile(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw module::ModuleError(
            FiscalNcm::tr("Não foi possível ler o arquivo %1: %2").arg(path, f.errorString()));
    return f.readAll();
}

} // namespace

// Exit codes: 0 after an import that ran to its end, 1 when the service status is not OK or an
// exception was caught, 2 when the arguments do not name one database and one source.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fiscal-ncm"));
    QCommandLineParser parser;
    parser.setApplicationDescription(FiscalNcm::tr(
        "Atualiza a cópia da tabela NCM (BRAXO_FIS.NCM_WS) do banco de dados indicado, "
        "com a mesma importação da tela de atualização da tabela NCM. Informe uma origem: "
        "--service, --file ou --official. Ao final mostra o resumo (lidos, novos, alterados, "
        "inalterados, ignorados); em caso de falha mostra a mensagem e termina com código 1."));
    parser.addHelpOption();
    const QCommandLineOption service(
        QStringLiteral("service"),
        FiscalNcm::tr("Consulta o serviço fiscal configurado (endereço em BRAXO.CONFIG_BRAXO; "
                      "usuário, senha e tempo limite nas configurações do módulo)."));
    const QCommandLineOption file(
        QStringLiteral("file"),
        FiscalNcm::tr("Importa uma resposta do serviço gravada em arquivo."),
        QStringLiteral("RESPOSTA.json"));
    const QCommandLineOption official(
        QStringLiteral("official"),
        FiscalNcm::tr("Importa a tabela NCM no formato publicado pela Receita Federal "
                      "(Nomenclaturas, Data_Ultima_Atualizacao_NCM)."),
        QStringLiteral("ARQUIVO.json"));
    const QCommandLineOption quiet(QStringLiteral("quiet"),
                                   FiscalNcm::tr("Não mostra o progresso."));
    const QCommandLineOption server(
        QStringLiteral("server"),
        FiscalNcm::tr("Servidor PostgreSQL em vez do arquivo (\"host=... dbname=...\")."),
        QStringLiteral("CONEXAO"));
    parser.addOptions({service, file, official, quiet, server});
    parser.addPositionalArgument(QStringLiteral("DBFILE"), FiscalNcm::tr("Banco de dados."));
    // Handles --help and unknown options by itself and ends the process there, so the code below
    // sees a command line that parsed.
    parser.process(app);

    QStringList args = parser.positionalArguments();
    // After this step a valid call has one entry in args: the file path or the connection text.
    // DBFILE together with --server gives two entries and ends in the usage message.
    const bool onServer = parser.isSet(server);
    if (onServer && args.isEmpty())
        args << parser.value(server);
    else if (onServer)
        args << QString(); // a file and a server: refused below
    // Counts the chosen sources: --service with --file gives 2 and no source gives 0, and both are
    // refused below.
    const int sources =
        int(parser.isSet(service)) + int(parser.isSet(file)) + int(parser.isSet(official));
    if (args.size() != 1 || sources != 1) {
        printErr(FiscalNcm::tr("Uso: fiscal-ncm DBFILE (--service | --file RESPOSTA.json | "
                               "--official ARQUIVO.json). Veja --help."));
        return 2;
    }

    // Declared outside the try block because ui::setPrompts receives its address; the object has
    // to live through the import and the error handling.
    ConsolePrompts prompts;
    ui::setPrompts(&prompts);
    try {
        // With --server the entry is connection text, not a path, so the file test applies to
        // local databases alone.
        if (!onServer && !QFileInfo(args[0]).isFile())
            throw module::ModuleError(
                FiscalNcm::tr("O banco de dados %1 não existe.").arg(args[0]));
        // The order of these locals matters: imp is destroyed first, then db, then the session
        // that db was attached to, also when an exception unwinds the block.
        auto session = sql::openSession(args[0]);
        data::Database db;
        db.setAlias(QStringLiteral("Data_Base"));
        db.attach(session.get());

        classification::ImportacaoNCM imp;
        // The counter rewrites one line with a carriage return, which suits a terminal but would
        // clutter a log, so it is left out when standard error is redirected.
        if (!parser.isSet(quiet) && ::isatty(STDERR_FILENO))
            imp.setProgresso([](int done, int total) {
                std::fprintf(stderr, "\r%d/%d", done, total);
                if (done >= total)
                    std::fprintf(stderr, "\n");
            });
        // The import opens the table again inside its own transaction; this first opening happens
        // before the service is called or a file is read.
        imp.abreNCM_WS();
        classification::ResumoImportacao r;
        if (parser.isSet(service)) {
            QString body, status;
            classification::consultaServicoNCM(body, status);
            if (status != QLatin1String("OK"))
                return 1; // the reason is already on standard error
            r = imp.importaNCM(body);
        } else if (parser.isSet(file)) {
            // A saved response takes the same path as a live one and is decoded as UTF-8.
            r = imp.importaNCM(QString::fromUtf8(readFile(parser.value(file))));
        } else {
            r = imp.importaArquivoOficial(readFile(parser.value(official)));
        }
        // Closed before the summary is printed, so an error while closing leads to the catch and
        // not to a success line.
        db.close();
        // The summary goes to standard output while messages and progress go to standard error, so
        // a job can capture it separately.
        std::printf("%s\n", FiscalNcm::tr("Lidos: %1, novos: %2, alterados: %3, inalterados: %4, "
                                          "ignorados: %5")
                                .arg(r.lidos)
                                .arg(r.novos)
                                .arg(r.alterados)
                                .arg(r.inalterados)
                                .arg(r.ignorados)
                                .toUtf8()
                                .constData());
        return 0;
    } catch (const std::exception &e) {
        // Exit code 1 does not mean an unchanged table: the import commits the rows written before
        // the error and then passes the error on to here.
        printErr(module::errorText(e));
        return 1;
    }
}
