// Session package of the host (BRAXO.PKG_BRAXO), NLS settings, the role
// password check and BRAXO.SO_NUMERO.
#include "HostDb.h"
#include "RoutineHelpers.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <openssl/evp.h>

#include <dlfcn.h>

namespace hostdb {
namespace detail {

QString digitsOf(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            out.append(c);
    return out;
}

QDateTime argDate(const QVariant &value) {
    QDateTime dt;
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        dt = value.toDateTime();
    else if (value.typeId() == QMetaType::QDate)
        dt = value.toDate().startOfDay();
    else {
        const QString s = value.toString().trimmed();
        if (s.isEmpty())
            return {};
        dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid())
            dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd"));
        if (!dt.isValid())
            dt = QDateTime::fromString(s, QStringLiteral("dd/MM/yyyy"));
    }
    if (!dt.isValid() || dt.date() <= QDate(1899, 12, 30))
        return {};
    return dt;
}

QVariant dateParam(const QDateTime &value) {
    return value.isValid() ? QVariant(value) : QVariant();
}

double argNumber(const QVariant &value, bool *ok) {
    bool good = false;
    double d = 0;
    if (!value.isNull()) {
        if (value.typeId() == QMetaType::QString)
            d = value.toString().trimmed().replace(u',', u'.').toDouble(&good);
        else
            d = value.toDouble(&good);
    }
    if (ok)
        *ok = good;
    return good ? d : 0;
}

int currentCompany(sql::CallContext &ctx) {
    const QVariant v = ctx.packageValue(kVarEmpresa);
    return v.isNull() ? 1 : v.toInt();
}

void raise(int code, const QString &text) {
    throw sql::Error(code, text);
}

namespace {

// OpenSSL's PBKDF2, loaded when a password is first digested: the programs
// that never check one (the engine shell) start without mapping libcrypto.
struct Crypto {
    decltype(&PKCS5_PBKDF2_HMAC) pbkdf2 = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
    QString error;
};

const Crypto &crypto() {
    static const Crypto c = [] {
        Crypto l;
        // The library's name since OpenSSL 3.
        void *h = dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL);
        if (h) {
            l.pbkdf2 =
                reinterpret_cast<decltype(&PKCS5_PBKDF2_HMAC)>(dlsym(h, "PKCS5_PBKDF2_HMAC"));
            l.sha256 = reinterpret_cast<decltype(&EVP_sha256)>(dlsym(h, "EVP_sha256"));
        }
        if (!l.pbkdf2 || !l.sha256)
            l.error = QString::fromLocal8Bit(h ? "libcrypto.so.3: no PBKDF2" : dlerror());
        return l;
    }();
    if (!c.error.isEmpty())
        raise(600, QStringLiteral("internal error code, arguments: [%1]").arg(c.error));
    return c;
}

// Equal bytes, compared in constant time.
bool sameBytes(const QByteArray &a, const QByteArray &b) {
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

QByteArray passwordDigest(const QString &password, const QByteArray &salt, int iterations) {
    // OpenSSL's PBKDF2 runs the 600,000 iterations several times faster than
    // a portable one, which is what keeps a login short.
    const QByteArray pw = password.toUtf8();
    QByteArray out(32, Qt::Uninitialized);
    if (iterations < 1)
        return {};
    const Crypto &c = crypto();
    if (c.pbkdf2(pw.constData(), int(pw.size()),
                 reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                 iterations, c.sha256(), int(out.size()),
                 reinterpret_cast<unsigned char *>(out.data())) != 1)
        return {};
    return out;
}

namespace {

// The module whose rights the session package answers for.
const QString kModulo = QStringLiteral("CLASSIFICACAO_FISCAL");

// get_NO_INSERT / UPDATE / DELETE: 1 when the session's user lacks the right,
// 0 when the user has it, null when the right is recorded as undefined.  A
// session without a user, an unknown or inactive user, or a user without a
// row for this module lacks every right.
QVariant lacksRight(sql::CallContext &ctx, const char *column) {
    const QString login = ctx.packageValue(kVarUsuario).toString();
    if (login.isEmpty())
        return 1;
    auto st = ctx.session().prepare(
        QStringLiteral("SELECT P.%1 FROM BRAXO.USUARIO_PERMISSAO P "
                       "JOIN BRAXO.USUARIO U ON U.LOGIN = P.LOGIN "
                       "WHERE P.LOGIN = :login AND P.MODULO = :modulo AND U.ATIVO = 1")
            .arg(QLatin1String(column)));
    st->bind(QStringLiteral("login"), login);
    st->bind(QStringLiteral("modulo"), kModulo);
    if (!st->next())
        return 1;
    const QVariant granted = st->value(0);
    if (granted.isNull())
        return {};
    return granted.toInt() == 1 ? 0 : 1;
}

void checkRole(sql::CallContext &ctx, const QString &role, const QString &password) {
    const QString name = role.trimmed().toUpper();
    auto st = ctx.session().prepare(
        QStringLiteral("SELECT SALT, ITERACOES, HASH FROM BRAXO.PAPEL_SENHA WHERE PAPEL = :papel"));
    st->bind(QStringLiteral("papel"), name);
    if (!st->next())
        raise(1919, QStringLiteral("role '%1' does not exist").arg(name));
    const QByteArray salt = QByteArray::fromHex(st->value(0).toString().toLatin1());
    const int iterations = st->value(1).toInt();
    const QByteArray expected = QByteArray::fromHex(st->value(2).toString().toLatin1());
    // Compared in constant time: how long a refusal takes tells nothing.
    const QByteArray given = passwordDigest(password, salt, iterations);
    if (given.isEmpty() || !sameBytes(given, expected))
        raise(1979, QStringLiteral("missing or invalid password for role '%1'").arg(name));
    ctx.setPackageValue(QStringLiteral("BRAXO.ROLE.") + name, 1);
}

} // namespace

void registerSessionRoutines(sql::Routines &r) {
    r.addFunction(QStringLiteral("BRAXO.PKG_BRAXO.GET_EMPRESA"), 0,
                  [](sql::CallContext &ctx, const QVariantList &) -> QVariant {
                      return currentCompany(ctx);
                  });
    // SET_EMPRESA accepts 0 (every company) or a registered company.
    r.addProcedure(
        QStringLiteral("BRAXO.PKG_BRAXO.SET_EMPRESA"), {QStringLiteral("P_CODIGO_EMPRESA")},
        [](sql::CallContext &ctx, const QVariantList &args) {
            bool ok = false;
            const double code = argNumber(args.value(0), &ok);
            if (!ok || code < 0 || code != static_cast<int>(code))
                raise(20010, QStringLiteral("Código de empresa inválido: %1.")
                                 .arg(args.value(0).toString()));
            if (code > 0 && sql::scalar(ctx.session(),
                                        QStringLiteral("SELECT COUNT(*) FROM BRAXO_FIS.EMPRESA "
                                                       "WHERE CODIGO_EMPRESA = :c"),
                                        {{QStringLiteral("c"), code}})
                                    .toInt() == 0)
                raise(20010,
                      QStringLiteral("Empresa %1 não cadastrada.").arg(static_cast<int>(code)));
            ctx.setPackageValue(kVarEmpresa, static_cast<int>(code));
        });
    // The host sets the session's user right after the login.
    r.addProcedure(
        QStringLiteral("BRAXO.PKG_BRAXO.SET_USUARIO"), {QStringLiteral("P_LOGIN")},
        [](sql::CallContext &ctx, const QVariantList &args) {
            const QString login = args.value(0).toString().trimmed().toUpper();
            const QVariant active = sql::scalar(
                ctx.session(), QStringLiteral("SELECT ATIVO FROM BRAXO.USUARIO WHERE LOGIN = :l"),
                {{QStringLiteral("l"), login}});
            if (active.isNull() || active.toInt() != 1)
                raise(20011, QStringLiteral("Usuário %1 não cadastrado ou inativo.").arg(login));
            ctx.setPackageValue(kVarUsuario, login);
        });
    r.addFunction(
        QStringLiteral("BRAXO.PKG_BRAXO.GET_USUARIO"), 0,
        [](sql::CallContext &ctx, const QVariantList &) { return ctx.packageValue(kVarUsuario); });
    r.addFunction(QStringLiteral("BRAXO.PKG_BRAXO.GET_NO_INSERT"), 0,
                  [](sql::CallContext &ctx, const QVariantList &) {
                      return lacksRight(ctx, "PERMITE_INCLUIR");
                  });
    r.addFunction(QStringLiteral("BRAXO.PKG_BRAXO.GET_NO_UPDATE"), 0,
                  [](sql::CallContext &ctx, const QVariantList &) {
                      return lacksRight(ctx, "PERMITE_ALTERAR");
                  });
    r.addFunction(QStringLiteral("BRAXO.PKG_BRAXO.GET_NO_DELETE"), 0,
                  [](sql::CallContext &ctx, const QVariantList &) {
                      return lacksRight(ctx, "PERMITE_EXCLUIR");
                  });

    // The host's national-language settings of a session (Brazilian
    // Portuguese dates and numbers, West European text order).  The embedded
    // engine formats nothing by them but sorts text by NLS_SORT; they are
    // kept as package variables, as Oracle keeps the session's
    // NLS parameters, and read back with BRAXO.GET_NLS_PARAMETER(name).
    r.addProcedure(
        QStringLiteral("BRAXO.SET_NLS_PARAMETERS"), {},
        [](sql::CallContext &ctx, const QVariantList &) {
            ctx.setPackageValue(QStringLiteral("NLS.NLS_LANGUAGE"),
                                QStringLiteral("BRAZILIAN PORTUGUESE"));
            ctx.setPackageValue(QStringLiteral("NLS.NLS_TERRITORY"), QStringLiteral("BRAZIL"));
            ctx.setPackageValue(QStringLiteral("NLS.NLS_DATE_FORMAT"),
                                QStringLiteral("DD/MM/YYYY"));
            ctx.setPackageValue(QStringLiteral("NLS.NLS_NUMERIC_CHARACTERS"), QStringLiteral(",."));
            // A Brazilian session orders text linguistically.
            ctx.setPackageValue(QStringLiteral("NLS.NLS_SORT"), QStringLiteral("WEST_EUROPEAN"));
            sql::exec(ctx.session(), QStringLiteral("ALTER SESSION SET NLS_SORT = WEST_EUROPEAN"));
        });
    r.addFunction(QStringLiteral("BRAXO.GET_NLS_PARAMETER"), 1,
                  [](sql::CallContext &ctx, const QVariantList &args) {
                      return ctx.packageValue(QStringLiteral("NLS.") +
                                              args.value(0).toString().trimmed().toUpper());
                  });

    // The digits of a text; null when there are none (Oracle's empty text).
    // Digits are single bytes in UTF-8, and no byte of a longer character
    // is one.
    r.addTextFunction(QStringLiteral("BRAXO.SO_NUMERO"),
                      [](std::string_view text, std::string &out) {
                          for (const char c : text)
                              if (c >= '0' && c <= '9')
                                  out.push_back(c);
                          return !out.empty();
                      });

    r.setRoleCheck(checkRole);
}

} // namespace detail

void registerRoutines(sql::Routines &routines) {
    detail::registerSessionRoutines(routines);
    detail::registerErrorRoutines(routines);
    detail::registerAccountingRoutines(routines);
    detail::registerClassificationRoutines(routines);
    detail::registerCestRoutines(routines);
    detail::registerReplicationRoutines(routines);
}

std::shared_ptr<sql::Routines> makeRoutines() {
    auto routines = std::make_shared<sql::Routines>();
    registerRoutines(*routines);
    return routines;
}

void setRolePassword(sql::Session &session, const QString &password) {
    if (password.isEmpty())
        throw sql::Error(20012, QStringLiteral("A senha do papel não pode ser vazia."));
    constexpr int kIterations = 600000; // PBKDF2-HMAC-SHA256, as OWASP advises
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()),
                                          salt.size() / 4);
    const QByteArray digest = detail::passwordDigest(password, salt, kIterations);
    sql::exec(session, QStringLiteral("DELETE BRAXO.PAPEL_SENHA WHERE PAPEL = 'BRAXO_USER'"));
    sql::exec(session,
              QStringLiteral("INSERT INTO BRAXO.PAPEL_SENHA (PAPEL, SALT, ITERACOES, HASH, "
                             "DATA_ALTERACAO) VALUES ('BRAXO_USER', :salt, :it, :hash, SYSDATE)"),
              {{QStringLiteral("salt"), QString::fromLatin1(salt.toHex())},
               {QStringLiteral("it"), kIterations},
               {QStringLiteral("hash"), QString::fromLatin1(digest.toHex())}});
}

} // namespace hostdb
