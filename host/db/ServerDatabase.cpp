/*
 * Opens a host session on a PostgreSQL server, first building the demonstration database when it
 * is absent. The start routine probes for one marker table, runs the creation routine if the probe
 * finds none, then opens a second connection on which the user and company are set. Creation goes
 * in a fixed order: schemas, tables and routines, initial rows, then the role and its grants. SQL
 * errors raised on the way leave the start routine as a StartupError carrying a readable sentence
 * plus the original text.
 */
#include "ServerDb.h"

namespace hostdb {

// One table stands for the whole database: empty schemas alone count as absent, so a later start
// goes through creation again.
bool serverDatabaseExists(sql::Session &session) {
    return sql::scalar(session, QStringLiteral("SELECT COUNT(*) FROM pg_catalog.pg_tables WHERE "
                                               "schemaname = 'braxo_fis' AND tablename = "
                                               "'classificacao_fiscal'"))
               .toInt() > 0;
}

void createServerDatabase(const QString &connection, const DatabaseOptions &options) {
    // Checked before connecting, so an empty password changes nothing on the server.
    if (options.rolePassword.isEmpty())
        throw sql::Error(20012, QStringLiteral("A senha do papel não pode ser vazia."));
    auto session = sql::openServer(connection);
    if (serverDatabaseExists(*session))
        throw sql::Error(20013, QStringLiteral("O banco de dados do host já existe no servidor."));
    sql::prepareServerDatabase(*session);
    // IF NOT EXISTS lets this pass over schemas that are already there without the marker table.
    for (const char *schema : {"braxo", "braxo_fis", "braxo_mat", "braxo_ven", "braxo_fin"})
        session->executeNative(
            QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(QLatin1String(schema)));
    try {
        createSchema(*session);
        session->executeNative(QString::fromUtf8(detail::kServerRoutines));
        // The transaction opens only after the schema and routines are in place, so it covers just
        // the configuration row and the optional seed rows; a rollback alone would not remove the
        // tables.
        session->begin();
        sql::exec(*session,
                  QStringLiteral("INSERT INTO BRAXO.CONFIG_BRAXO (ID_CONFIG, NOME_INSTALACAO, "
                                 "URL_BASE_WEBSERVICE_FISCAL) VALUES (1, :nome, :url)"),
                  {{QStringLiteral("nome"), QStringLiteral("Serra Azul - base de demonstração")},
                   {QStringLiteral("url"), options.fiscalServiceUrl}});
        if (options.seed)
            loadSeedData(*session);
        session->commit();
    } catch (...) {
        // nothing half-made stays behind: the next start creates it again
        if (session->inTransaction())
            session->rollback();
        // A failure while dropping is swallowed so that the rethrow below still reports the error
        // that stopped creation.
        try {
            session->executeNative(QStringLiteral(
                "DROP SCHEMA IF EXISTS braxo, braxo_fis, braxo_mat, braxo_ven, braxo_fin CASCADE"));
        } catch (...) {
        }
        throw;
    }
    // The role that the module takes with "SET ROLE BRAXO_USER IDENTIFIED BY".
    session->executeNative(QStringLiteral(
        "DO $$ BEGIN CREATE ROLE braxo_user LOGIN NOINHERIT; EXCEPTION WHEN duplicate_object "
        "THEN NULL; END $$"));
    session->setRolePassword(QStringLiteral("braxo_user"), options.rolePassword);
    QString grants;
    // ON ALL TABLES covers only objects existing at that moment, so this must follow createSchema.
    // A single arg() call replaces every %1 in the text.
    for (const char *schema : {"braxo", "braxo_fis", "braxo_mat", "braxo_ven", "braxo_fin"})
        grants += QStringLiteral("GRANT USAGE ON SCHEMA %1 TO braxo_user; "
                                 "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 "
                                 "TO braxo_user; GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA %1 "
                                 "TO braxo_user; GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %1 TO "
                                 "braxo_user; ")
                      .arg(QLatin1String(schema));
    session->executeNative(grants);
}

std::unique_ptr<sql::ServerSession> openServerHostSession(const QString &connection,
                                                          const QString &login, int company) {
    auto session = sql::openServer(connection);
    sql::exec(*session,
              QStringLiteral("BEGIN BRAXO.PKG_BRAXO.SET_USUARIO(:login); "
                             "BRAXO.PKG_BRAXO.SET_EMPRESA(:empresa); "
                             "BRAXO.SET_NLS_PARAMETERS; END;"),
              {{QStringLiteral("login"), login}, {QStringLiteral("empresa"), company}});
    return session;
}

// Codes without a case get the general sentence: 20012, for example, reaches default, and its own
// message survives only in the text passed beside it.
QString serverConnectionSentence(const sql::Error &e) {
    switch (e.code()) {
    case 1017:
        return QStringLiteral("O servidor de banco de dados recusou o usuário ou a senha.");
    case 12514:
        return QStringLiteral("O banco de dados informado não existe no servidor.");
    case 12541:
        return QStringLiteral("O servidor de banco de dados não respondeu: verifique se ele está "
                              "em execução e o endereço informado.");
    case 3113:
    case 3114:
        return QStringLiteral("A conexão com o servidor de banco de dados foi perdida.");
    default:
        return QStringLiteral("Não foi possível iniciar a sessão no servidor de banco de dados.");
    }
}

std::unique_ptr<sql::ServerSession> startServerHostSession(const QString &connection,
                                                           const QString &login, int company) {
    try {
        {
            auto probe = sql::openServer(connection);
            if (!serverDatabaseExists(*probe)) {
                // Closes the probe before createServerDatabase opens its own connection.
                probe.reset();
                DatabaseOptions options;
                options.rolePassword = demoRolePassword();
                createServerDatabase(connection, options);
            }
        }
        return openServerHostSession(connection, login, company);
    } catch (const sql::Error &e) {
        throw StartupError(serverConnectionSentence(e), e.text());
    }
}

} // namespace hostdb
