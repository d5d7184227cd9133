/*
 * Builds the module's connection and loads the translated grid texts. The constructor gives
 * Database1 its alias, parameters, session factory and after-connect handler. When the database
 * opens a connection of its own, the factory reads the server from the parameter list and the
 * handler then prepares the session: role, NLS settings, company. Translation is independent of
 * the connection and optional, since without a loaded file the localizer answers with the caller's
 * fallback.
 */
#include "DataModuleLibrary.h"

#include "ModuleError.h"
#include "ModuleSettings.h"
#include "SharedRoutines.h"

#include <data/Database.h>
#include <data/Transaction.h>
#include <ui/Languages.h>

#include <Engine.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>

namespace module {

bool GridLocalizer::load(const QString &fileName, int languageIndex) {
    QSettings ini(fileName, QSettings::IniFormat);
    const QStringList languages = ini.childGroups();
    // Leaving here, before any member changes, keeps a previously loaded language and its texts in
    // use.
    if (languages.isEmpty())
        return false;
    // The index is clamped to the sections found: with a single section, index 1 becomes 0 and
    // that section is used.
    language_ = languages.at(qBound(0, languageIndex, int(languages.size()) - 1));
    texts_.clear();
    ini.beginGroup(language_);
    for (const QString &key : ini.childKeys())
        texts_.insert(key, ini.value(key).toString());
    ini.endGroup();
    active_ = true;
    return true;
}

TDataModule_Library::TDataModule_Library(QObject *owner)
    : QObject(owner)
    , Database1(new data::Database(this))
    , siLangDispatcher_Main(new ui::LanguageDispatcher(this)) {
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1->setObjectName(QStringLiteral("Database1"));
    siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));
    Database1->setAlias(kDataBase);
    Database1->setParams(designTimeParams());
    // A connection of the module's own: the server named by the parameter
    // list (for the embedded engine, a database file).
    Database1->setSessionFactory([](const data::Database &db) -> std::unique_ptr<sql::Session> {
        return sql::openSession(db.param(QStringLiteral("SERVER NAME")));
    });
    Database1->setAfterConnect([this](data::Database &) { Database1AfterConnect(); });
    siLangDispatcher_Main->setActiveLanguage(1);
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library() {
    // Forget the host's connection; a connection of our own is closed.
    Database1->close();
}

// Entries have the form NAME=value and are looked up by name later: the session factory reads
// SERVER NAME and Database1AfterConnect reads DEFAULT COMPANY, so renaming either here means
// changing its reader too.
QStringList TDataModule_Library::designTimeParams() {
    const ModuleSettings s = ModuleSettings::load();
    return {
        QStringLiteral("SERVER NAME=") + s.serverName,
        QStringLiteral("USER NAME=") + s.userName,
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("DEFAULT COMPANY=1"),
        QStringLiteral("PASSWORD=") + s.password,
    };
}

void TDataModule_Library::DataModuleCreate() {
    const QString file = QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral("traducaodevexpress.ini"));
    if (!QFileInfo::exists(file))
        return;
    // The result can be ignored: a file without sections leaves the localizer inactive, just as a
    // missing file does.
    cxLocalizer.load(file, 1);
}

void TDataModule_Library::Database1AfterConnect() {
    const QString password = ModuleSettings::load().rolePassword;
    // The password is written into the statement (a role takes no bind
    // variable): only a plain identifier is accepted.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_$#]+$"));
    // The check comes before the first statement, so a password that is empty or has a character
    // outside the set raises the error with nothing yet executed on the session.
    if (!plain.match(password).hasMatch())
        throw ModuleError(tr("A senha do papel BRAXO_USER não está configurada corretamente."));
    data::TransientQuery q(kDataBase,
                           {QStringLiteral("SET ROLE BRAXO_USER IDENTIFIED BY ") + password});
    // One query object runs the three statements in turn; the role comes first, so the package
    // calls after it run with the role enabled.
    q.execSql();
    q.setSql({QStringLiteral("BEGIN BRAXO.SET_NLS_PARAMETERS; END;")});
    q.execSql();
    q.setSql({QStringLiteral("BEGIN BRAXO.PKG_BRAXO.SET_EMPRESA(:empresa); END;")});
    bool ok = false;
    const QString text = Database1->param(QStringLiteral("DEFAULT COMPANY"));
    // The company is parsed by the default locale's rules first and by C rules second, so a
    // decimal comma or point can be accepted. The designed value "1" gives 1.0 at the first
    // attempt; text that both reject also ends as company 1.
    double company = QLocale().toDouble(text, &ok);
    if (!ok)
        company = text.toDouble(&ok);
    q.ParamByName(QStringLiteral("empresa")).setAsFloat(ok ? company : 1.0);
    q.execSql();
}

void TDataModule_Library::SetEmpresa(double code) {
    // The module:: qualifier selects the free function; without it the method would call itself
    // endlessly.
    module::SetEmpresa(code);
}

} // namespace module
