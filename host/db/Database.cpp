// Creating and opening the host database, the session hand-over rows, the
// test clock and the role password setting.
#include "HostDb.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hostdb {

// Builds the host's SQLite database in a temporary file, publishes it under its final name, and
// opens sessions on it. startHostSession is the start-up path: it stores the role password,
// creates a missing database, checks the file, tightens file modes, opens and upgrades the schema,
// waiting once when the file is locked. openHostSession skips those steps and relies on them
// having been done. Start-up failures reach the user as a StartupError, a sentence plus technical
// detail, whereas createDatabase reports with sql::Error codes that startHostSession translates.
// The settings file is shared state: it supplies both the password and the synchronous mode.
StartupError::StartupError(QString sentence, QString technical)
    : sentence_(std::move(sentence))
    , technical_(std::move(technical))
    , what_((sentence_ + (technical_.isEmpty() ? QString() : u'\n' + technical_)).toUtf8()) {}

namespace {

QString systemError(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

// Creates the folder of a file when missing; a folder created here is
// private to its owner.  An existing folder keeps its mode.
void makePrivateFolder(const QString &folder) {
    // The recursion ends at the first ancestor that is already a folder. For a/b/c with only a
    // present, b is made before c, because mkdir creates a single level.
    if (QFileInfo(folder).isDir())
        return;
    const QString parent = QFileInfo(folder).absolutePath();
    // The root is its own parent, so this test stops the recursion there.
    if (parent != folder)
        makePrivateFolder(parent);
    // EEXIST counts as success: another host may have made the folder between the check above and
    // this call.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        throw StartupError(QStringLiteral("Não foi possível criar a pasta %1.").arg(folder),
                           systemError(errno));
}

// Flushes the directory entry itself, since fsync on a file does not guarantee that its new name
// survives a power failure. Best effort: a folder that cannot be opened is passed over without an
// error.
void syncFolder(const QString &folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Holds an exclusive lock on a folder while it lives (serialises two hosts
// that create files in it).
class FolderLock {
public:
    explicit FolderLock(const QString &folder)
        : fd_(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY)) {
        // flock blocks until the other holder releases the folder. When the folder could not be
        // opened, fd_ is negative and the object lives without holding a lock.
        if (fd_ >= 0)
            ::flock(fd_, LOCK_EX);
    }
    // Closing the descriptor also releases the lock, so leaving the scope by return or by
    // exception ends it.
    ~FolderLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor twice and drop the lock while the other object still
    // counted on it.
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

private:
    int fd_;
};

// SQLite's side files go together with the database: a leftover log or journal could otherwise be
// taken for part of a later file with the same name. Files that do not exist are simply ignored.
void removeDatabaseFiles(const QString &file) {
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + QLatin1String(suffix));
}

// Temporary files of creations that were killed: ".NAME.*.novo" beside the
// target, older than ten minutes.
void removeStaleTemporaries(const QFileInfo &target) {
    const QDir dir = target.absoluteDir();
    // For a target named base.db the pattern is ".base.db.*.novo". The leading dot makes these
    // files hidden, hence QDir::Hidden in the listing below. The side files end in "-wal" and the
    // like, so they do not match and are left to removeDatabaseFiles.
    const QString pattern = u'.' + target.fileName() + QStringLiteral(".*.novo");
    // A younger file may belong to a host that is still creating its database, so it is left
    // alone.
    const QDateTime limit = QDateTime::currentDateTime().addSecs(-600);
    for (const QFileInfo &f : dir.entryInfoList({pattern}, QDir::Files | QDir::Hidden))
        if (f.lastModified() < limit)
            removeDatabaseFiles(f.absoluteFilePath());
}

} // namespace

// The target name appears only once the content is complete, so other hosts see either no database
// or a finished one. Throws 20012 for an empty password, 20013 when the target exists and 20014
// when a file or folder operation fails; errors of the engine pass through unchanged.
void createDatabase(const QString &fileName, std::shared_ptr<const sql::Routines> routines,
                    const DatabaseOptions &options) {
    if (options.rolePassword.isEmpty())
        throw sql::Error(20012, QStringLiteral("A senha do papel não pode ser vazia."));
    const auto exists = [&] {
        return sql::Error(20013, QStringLiteral("O banco de dados %1 já existe.").arg(fileName));
    };
    // An early answer that saves the work. It does not settle the matter, because another host can
    // still create the target before the rename below, which decides.
    if (QFileInfo::exists(fileName))
        throw exists();
    const QFileInfo info(fileName);
    try {
        makePrivateFolder(info.absolutePath());
    } catch (const StartupError &e) {
        // Converted so that the caller, which catches only sql::Error around this function, also
        // handles a folder failure.
        throw sql::Error(20014, e.sentence() + u' ' + e.technical());
    }
    removeStaleTemporaries(info);
    // A private file beside the target, renamed into place when complete.
    QByteArray temp = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") +
                                        info.fileName() + QStringLiteral(".XXXXXX.novo"));
    // The 5 is the length of ".novo", which mkstemps must keep after the six replaced characters.
    // The file is created at once under a unique name, readable and writable by its owner only,
    // and the engine then opens it by that name.
    const int fd = ::mkstemps(temp.data(), 5);
    if (fd < 0)
        throw sql::Error(20014, QStringLiteral("Não foi possível criar o banco de dados %1: %2")
                                    .arg(fileName, systemError(errno)));
    ::close(fd);
    const QString tempName = QFile::decodeName(temp);
    try {
        {
            // The inner block exists for the session's lifetime: the connection must be closed
            // before the log check, the flush and the rename that follow.
            sql::OpenOptions open;
            open.synchronous = sql::OpenOptions::Sync::Full;
            auto session = sql::openEmbedded(tempName, routines, open);
            // Schema, configuration row, seed data and role password share one transaction.
            session->begin();
            createSchema(*session);
            sql::exec(
                *session,
                QStringLiteral("INSERT INTO BRAXO.CONFIG_BRAXO (ID_CONFIG, NOME_INSTALACAO, "
                               "URL_BASE_WEBSERVICE_FISCAL) VALUES (1, :nome, :url)"),
                {{QStringLiteral("nome"), QStringLiteral("Serra Azul - base de demonstração")},
                 {QStringLiteral("url"), options.fiscalServiceUrl}});
            if (options.seed)
                loadSeedData(*session);
            setRolePassword(*session, options.rolePassword);
            session->commit();
        } // the last connection folds the log into the file and removes it
        // Only the main file is renamed. A log still present here could hold committed pages that
        // the renamed database would then lack.
        if (QFile::exists(tempName + QStringLiteral("-wal")))
            throw sql::Error(
                20014, QStringLiteral("O banco de dados %1 não pôde ser concluído.").arg(fileName));
        // The content is flushed before the rename, so that after a power failure the final name
        // does not lead to a file whose data never reached the disk.
        const int file = ::open(temp.constData(), O_RDONLY);
        if (file >= 0) {
            ::fsync(file);
            ::close(file);
        }
        // Never replaces a database another host has just put there.
        const QByteArray target = QFile::encodeName(info.absoluteFilePath());
        if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(),
                        RENAME_NOREPLACE) != 0) {
            // Kept at once, because later calls may overwrite errno.
            const int err = errno;
            if (err == EEXIST)
                throw exists();
            // File systems without renameat2: a link fails the same way.
            if (::link(temp.constData(), target.constData()) != 0)
                throw errno == EEXIST ? exists()
                                      : sql::Error(20014, QStringLiteral("Não foi possível criar o "
                                                                         "banco de dados %1: %2")
                                                              .arg(fileName, systemError(errno)));
            ::unlink(temp.constData());
        }
        // Makes the new name durable, as the flush above did for the content.
        syncFolder(info.absolutePath());
    } catch (...) {
        // After a successful rename the temporary name no longer exists, so this cleanup cannot
        // touch the published database.
        removeDatabaseFiles(tempName);
        throw;
    }
}

// Turns the common wrong paths into clear sentences before the engine sees the file. It reads only
// the first bytes, so a damaged database can still pass here and be reported later through
// fromEngine.
void checkDatabaseFile(const QString &fileName) {
    const QFileInfo info(fileName);
    if (info.isDir())
        throw StartupError(
            QStringLiteral("O caminho %1 é uma pasta, não um banco de dados.").arg(fileName));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw StartupError(
            QStringLiteral("Não foi possível ler o banco de dados %1.").arg(fileName),
            file.errorString());
    const QByteArray header = file.read(16);
    // Only a file of zero bytes, or one whose read fails, stops here. A file of 10 bytes goes on
    // and fails the comparison below.
    if (header.isEmpty())
        throw StartupError(QStringLiteral("O arquivo %1 está vazio: não é um banco de dados do "
                                          "host.")
                               .arg(fileName));
    // The signature is 15 characters plus a terminating zero byte, 16 in all. The explicit length
    // is needed because QByteArray would otherwise stop at the zero.
    if (header != QByteArray("SQLite format 3\0", 16))
        throw StartupError(QStringLiteral("O arquivo %1 não é um banco de dados.").arg(fileName));
    // The folder counts too, because SQLite creates its log and shared memory files beside the
    // database.
    if (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable())
        throw StartupError(
            QStringLiteral("O banco de dados %1 é somente leitura: o host precisa gravar nele e "
                           "na sua pasta.")
                .arg(fileName));
}

namespace {

// Tables without which the host cannot work.
const char *const kRequiredTables[] = {
    "BRAXO.CONFIG_BRAXO",  "BRAXO.USUARIO", "BRAXO.USUARIO_PERMISSAO",        "BRAXO.PAPEL_SENHA",
    "BRAXO.BRAXO_SESSION", "BRAXO.EMPRESA", "BRAXO_FIS.CLASSIFICACAO_FISCAL",
};

// Declared ahead because startHostSession uses it before its definition further down.
std::unique_ptr<sql::EmbeddedSession> openSession(const QString &fileName,
                                                  std::shared_ptr<const sql::Routines> routines,
                                                  const QString &login, int company, int busyMs);

// Chooses the user's sentence by engine code and keeps the engine's own text as the technical
// part. Code 1157 covers two cases, told apart by the message: a file that is no database at all,
// and a database that belongs to another program.
StartupError fromEngine(const QString &fileName, const sql::Error &e) {
    switch (e.code()) {
    case 1157:
        if (e.message().contains(QLatin1String("not a database")))
            return StartupError(
                QStringLiteral("O arquivo %1 não é um banco de dados.").arg(fileName), e.text());
        return StartupError(QStringLiteral("O arquivo %1 não é um banco de dados do host: "
                                           "pertence a outro programa e não foi alterado.")
                                .arg(fileName),
                            e.text());
    case 54:
        return StartupError(
            QStringLiteral("O banco de dados %1 está bloqueado por outro programa.").arg(fileName),
            e.text());
    case 16000:
        return StartupError(QStringLiteral("O banco de dados %1 é somente leitura.").arg(fileName),
                            e.text());
    default:
        return StartupError(
            QStringLiteral("Não foi possível abrir o banco de dados %1.").arg(fileName), e.text());
    }
}

} // namespace

// A file that keeps the register or its secrets is its owner's alone: one
// that others may read (an older file, a copy) is made private again, or
// the start is refused, saying why.
static void keepPrivate(const QString &path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // Missing files, such as a log not yet created, and files without group or other permissions
    // need no change. Mode 0644 gives 0644 & 077 = 044, so it continues.
    if (::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 077) == 0)
        return;
    // Only the owner's bits are kept: 0644 becomes 0600.
    if (::chmod(native.constData(), st.st_mode & 0700) != 0)
        throw StartupError(QStringLiteral("O arquivo %1 pode ser lido por outros usuários e não "
                                          "pôde ser tornado privado (modo 0600).")
                               .arg(path),
                           QString::fromLocal8Bit(std::strerror(errno)));
}

std::unique_ptr<sql::EmbeddedSession>
startHostSession(const QString &fileName, std::shared_ptr<const sql::Routines> routines,
                 const QString &login, int company, const std::function<void()> &onWait) {
    // exists() follows links, so a link to a missing target reports false. The second test keeps
    // such a link from starting a creation; checkDatabaseFile then reports that the file cannot be
    // read.
    if (!QFileInfo::exists(fileName) && !QFileInfo(fileName).isSymLink()) {
        DatabaseOptions options;
        // If the password cannot be stored this throws, and no database is left behind with a
        // password nobody knows.
        options.rolePassword = demoRolePassword(); // stored before anything is created
        try {
            createDatabase(fileName, routines, options);
        } catch (const sql::Error &e) {
            if (e.code() != 20013) // another host created it meanwhile: use that one
                throw StartupError(
                    QStringLiteral("Não foi possível criar o banco de demonstração %1.")
                        .arg(fileName),
                    e.text());
        }
    }
    checkDatabaseFile(fileName);
    for (const QString &path : {fileName, fileName + QStringLiteral("-wal"),
                                fileName + QStringLiteral("-shm"), settingsFilePath()})
        keepPrivate(path);
    // Refused at once when another program holds the file; then waited for.
    std::unique_ptr<sql::EmbeddedSession> session;
    // At most two attempts: the first waits 300 ms for a lock, the second 15000 ms, with onWait
    // called in between so that the caller can tell the user about the delay.
    for (int attempt = 0;; ++attempt) {
        try {
            // routines is passed by copy, not moved, because the second attempt and the probe
            // below still need it.
            session = openSession(fileName, routines, login, company, attempt == 0 ? 300 : 15000);
            // Inside the same try, so that a lock or a missing table met during the upgrade is
            // handled like one met while opening.
            upgradeSchema(*session);
            // The short and the long waits are for the start only: the
            // session's writes wait the engine's lock timeout, as every
            // other session's do.
            session->setBusyTimeout(sql::kLockTimeoutMs);
            break;
        } catch (const sql::Error &e) {
            // 942 means that a table is missing. The rest of this branch only finds out which
            // ones, to name them in the message.
            if (e.code() == 942) {
                QStringList missing;
                try {
                    sql::OpenOptions options = openOptionsFromSettings();
                    options.create = false;
                    // Opened directly rather than through openSession, whose setup block could run
                    // into the same missing table again.
                    auto probe = sql::openEmbedded(fileName, routines, options);
                    for (const char *t : kRequiredTables) {
                        try {
                            // The condition is never true, so no row is counted; the statement
                            // succeeds or fails on the table name alone.
                            sql::scalar(*probe,
                                        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 1 = 0")
                                            .arg(QLatin1String(t)));
                        } catch (const sql::Error &) {
                            missing << QLatin1String(t);
                        }
                    }
                } catch (const sql::Error &) {
                }
                // When the probe could not be opened or found nothing missing, the list is empty
                // and the message speaks of the host's tables in general.
                throw StartupError(QStringLiteral("O banco de dados %1 está incompleto: faltam as "
                                                  "tabelas %2.")
                                       .arg(fileName, missing.isEmpty()
                                                          ? QStringLiteral("do host")
                                                          : missing.join(QLatin1String(", "))),
                                   e.text());
            }
            // Only a lock on the first attempt earns a retry; other errors, and a second lock, end
            // the start.
            if (e.code() != 54 || attempt >= 1)
                throw fromEngine(fileName, e);
            if (onWait)
                onWait();
        }
    }
    return session;
}

namespace {

std::unique_ptr<sql::EmbeddedSession> openSession(const QString &fileName,
                                                  std::shared_ptr<const sql::Routines> routines,
                                                  const QString &login, int company, int busyMs) {
    sql::OpenOptions options = openOptionsFromSettings();
    // A file that has vanished since the checks must give an error, not a new empty database.
    options.create = false;
    options.busyTimeoutMs = busyMs;
    auto session = sql::openEmbedded(fileName, std::move(routines), options);
    // User, company and NLS settings are applied before the session is handed over, so callers do
    // not receive one without its context. If the block fails, the exception closes the session.
    sql::exec(*session,
              QStringLiteral("BEGIN BRAXO.PKG_BRAXO.SET_USUARIO(:login); "
                             "BRAXO.PKG_BRAXO.SET_EMPRESA(:empresa); "
                             "BRAXO.SET_NLS_PARAMETERS; END;"),
              {{QStringLiteral("login"), login}, {QStringLiteral("empresa"), company}});
    return session;
}

} // namespace

// For further sessions once startHostSession has prepared the file: it neither creates, checks nor
// upgrades, and its failures stay sql::Error.
std::unique_ptr<sql::EmbeddedSession> openHostSession(const QString &fileName,
                                                      std::shared_ptr<const sql::Routines> routines,
                                                      const QString &login, int company) {
    return openSession(fileName, std::move(routines), login, company, sql::kLockTimeoutMs);
}

// Numbers the rows onward from the highest N_VALUE, so the order of the list can be read back.
// With 7 as the highest value, two parameters get 8 and 9; an empty table starts at 1. No
// transaction is begun or committed here, so that is the caller's part.
void writeSessionParameters(sql::Session &session, const QList<QPair<QString, QString>> &params) {
    const qlonglong last =
        sql::scalar(session, QStringLiteral("SELECT NVL(MAX(N_VALUE), 0) FROM BRAXO.BRAXO_SESSION"))
            .toLongLong();
    auto st = session.prepare(QStringLiteral(
        "INSERT INTO BRAXO.BRAXO_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:name, :value, :n)"));
    qlonglong n = last;
    for (const auto &p : params) {
        // The statement is prepared once and run for each pair, so it must be reset before new
        // values are bound.
        st->reset();
        st->bind(QStringLiteral("name"), QStringLiteral("*BDE*") + p.first);
        st->bind(QStringLiteral("value"), p.second);
        st->bind(QStringLiteral("n"), ++n);
        st->execute();
    }
}

void setServerClock(sql::EmbeddedSession &session, const QDateTime &serverNow) {
    // The offset is in whole seconds, positive when serverNow is ahead: 10:00:00 against a local
    // 09:58:30 gives 90. The session's clock therefore keeps running from serverNow instead of
    // standing still.
    session.setClockOffset(QDateTime::currentDateTime().secsTo(serverNow));
}

QString settingsFilePath() {
    const QString env = qEnvironmentVariable("BRAXO_SETTINGS_FILE");
    // The variable replaces the whole path, not just the folder, and applies to the password, the
    // synchronous mode and the privacy check alike.
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/braxo/classificacao_fiscal.ini");
}

sql::OpenOptions openOptionsFromSettings() {
    sql::OpenOptions options;
    const QString path = settingsFilePath();
    // Without a settings file the defaults of OpenOptions stand. Only NORMAL, whatever its case or
    // surrounding spaces, changes the mode; other values are ignored.
    if (QFileInfo(path).isFile()) {
        const QSettings settings(path, QSettings::IniFormat);
        if (settings.value(QLatin1String(kSynchronousKey)).toString().trimmed().toUpper() ==
            QLatin1String("NORMAL"))
            options.synchronous = sql::OpenOptions::Sync::Normal;
    }
    return options;
}

// The password comes from the environment, else from the settings file, else it is generated. It
// is returned only after it is known to be stored, since createDatabase relies on it being
// recoverable.
QString demoRolePassword() {
    const QString path = settingsFilePath();
    const QFileInfo info(path);
    if (info.isDir())
        throw StartupError(QStringLiteral("O arquivo de configurações %1 é uma pasta: a senha do "
                                          "papel não pode ser gravada nele. O banco de "
                                          "demonstração não foi criado.")
                               .arg(path));
    const auto notStored = [&](const QString &why) {
        return StartupError(QStringLiteral("Não foi possível gravar a senha do papel em %1: o "
                                           "banco de demonstração não foi criado, pois a senha "
                                           "se perderia.")
                                .arg(path),
                            why);
    };
    try {
        // Must come before the lock, which needs an existing folder to open.
        makePrivateFolder(info.absolutePath());
    } catch (const StartupError &e) {
        throw notStored(e.technical());
    }
    // Held until the function returns, so reading, generating and writing form one step: a second
    // host waits and then finds the first one's password.
    const FolderLock lock(info.absolutePath()); // two hosts get the same password
    QString password = qEnvironmentVariable("BRAXO_ROLE_PASSWORD");
    QString stored;
    if (info.exists()) {
        const QSettings settings(path, QSettings::IniFormat);
        stored = settings.value(QLatin1String(kRolePasswordKey)).toString();
    }
    if (password.isEmpty())
        password = stored;
    if (password.isEmpty()) {
        static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        auto *rng = QRandomGenerator::system();
        // Gives 29 characters. bounded(36) yields 0 to 35, the 26 letters and 10 digits, and so
        // never reaches the array's terminating zero.
        for (int i = 0; i < 29; ++i)
            password.append(QLatin1Char(kAlphabet[rng->bounded(36)]));
    }
    // True for a generated password and for one from the environment that differs from the file;
    // an unchanged password causes no write.
    if (stored != password) {
        // Every file written here is private from its first byte.
        const mode_t oldMask = ::umask(077);
        QSettings::Status status;
        {
            // The block ends the object's life before the old mask returns, so a write made by its
            // destructor is private too. The mask belongs to the whole process and is restored
            // before any of the throws below.
            QSettings settings(path, QSettings::IniFormat);
            settings.setValue(QLatin1String(kRolePasswordKey), password);
            settings.sync();
            status = settings.status();
        }
        ::umask(oldMask);
        if (status != QSettings::NoError)
            throw notStored(status == QSettings::AccessError
                                ? QStringLiteral("sem permissão de gravação")
                                : QStringLiteral("formato inválido"));
        const QSettings check(path, QSettings::IniFormat);
        if (check.value(QLatin1String(kRolePasswordKey)).toString() != password)
            throw notStored(QStringLiteral("a senha gravada não pôde ser lida de volta"));
    }
    // Also covers a file that was not rewritten above and may carry a wider mode from earlier.
    if (QFileInfo(path).isFile())
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return password;
}

} // namespace hostdb
