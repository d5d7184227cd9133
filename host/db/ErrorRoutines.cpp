// BRAXO.PKG_ERRO.MENSAGEM_ERRO: the user's wording of a database error.
//
// The first "ORA-nnnnn: ..." line of the text decides the wording.  Errors
// raised by stored code (ORA-20000 to ORA-20999) show their own text, without
// the code and without the call stack lines that follow it.  Constraint
// errors become a Portuguese sentence, then a line naming the constraint or
// column.  Any other text comes back unchanged.
#include "RoutineHelpers.h"

#include <QRegularExpression>

namespace hostdb::detail {

namespace {

// "SCHEMA"."TABLE"."COLUMN" or SCHEMA.TABLE.COLUMN -> TABLE.COLUMN
QString shortColumn(const QString &quoted) {
    QString s = quoted;
    s.remove(u'"');
    const QStringList parts = s.split(u'.');
    if (parts.size() >= 2)
        return parts.mid(parts.size() - 2).join(u'.');
    return s;
}

QString firstGroup(const QString &text, const QString &pattern) {
    const auto m = QRegularExpression(pattern).match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString wording(const QString &text) {
    static const QRegularExpression oraLine(QStringLiteral("ORA-(\\d{5}):\\s*([^\\n]*)"));
    const auto m = oraLine.match(text);
    if (!m.hasMatch())
        return text;
    const int code = m.captured(1).toInt();
    const QString msg = m.captured(2).trimmed();
    const QString constraint = firstGroup(msg, QStringLiteral("\\(([^()]*)\\)"));

    auto withDetail = [](const QString &sentence, const QString &label, const QString &detail) {
        return detail.isEmpty() ? sentence : sentence + u'\n' + label + detail;
    };

    if (code >= 20000 && code <= 20999) {
        // Own text of stored code; drop the lines of the call stack.
        QStringList lines;
        const int start = m.capturedStart(2);
        for (const QString &line : text.mid(start).split(u'\n')) {
            if (line.trimmed().startsWith(QStringLiteral("ORA-06512")))
                break;
            lines << line.trimmed();
        }
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines.join(u'\n');
    }
    switch (code) {
    case 1:
        return withDetail(QStringLiteral("Registro já cadastrado: já existe um registro com "
                                         "estes dados e eles não podem se repetir."),
                          QStringLiteral("Restrição: "), constraint);
    case 2292:
        return withDetail(QStringLiteral("O registro não pode ser excluído nem ter sua chave "
                                         "alterada porque existem registros dependentes dele."),
                          QStringLiteral("Restrição: "), constraint);
    case 2291:
        return withDetail(QStringLiteral("O código informado não está cadastrado na tabela "
                                         "relacionada."),
                          QStringLiteral("Restrição: "), constraint);
    case 1400:
    case 1407: {
        const QString column = shortColumn(firstGroup(msg, QStringLiteral("\\(([^()]*)\\)")));
        return withDetail(QStringLiteral("Campo obrigatório não informado."),
                          QStringLiteral("Campo: "), column);
    }
    case 12899: {
        const QString column = shortColumn(firstGroup(msg, QStringLiteral("for column\\s+(\\S+)")));
        const QString actual = firstGroup(msg, QStringLiteral("actual:\\s*(\\d+)"));
        const QString maximum = firstGroup(msg, QStringLiteral("maximum:\\s*(\\d+)"));
        QString sentence = QStringLiteral("O valor informado é maior que o tamanho permitido "
                                          "para o campo.");
        if (!column.isEmpty())
            sentence += QStringLiteral("\nCampo: ") + column;
        if (!actual.isEmpty() && !maximum.isEmpty())
            sentence += QStringLiteral("\nTamanho informado: %1, máximo: %2").arg(actual, maximum);
        return sentence;
    }
    case 1438:
        return QStringLiteral("O valor numérico informado é maior que a precisão permitida "
                              "para o campo.");
    case 2290:
        return withDetail(QStringLiteral("O valor informado não é permitido para o campo."),
                          QStringLiteral("Restrição: "), constraint);
    // Failures of the server rather than of the data: the user is told
    // that nothing was kept and what to do.
    case 54:
        return QStringLiteral("O cadastro está em uso por outro usuário. Nada foi gravado; "
                              "tente novamente em alguns instantes.");
    case 1653:
    case 1654:
    case 1114:
        return QStringLiteral("Não há espaço para gravar no banco de dados. Nada foi gravado; "
                              "avise o administrador do sistema.");
    case 3113:
    case 3114:
    case 3135:
        return QStringLiteral("A conexão com o servidor de banco de dados foi perdida. Nada foi "
                              "gravado; tente novamente quando o servidor estiver disponível.");
    default:
        return text;
    }
}

} // namespace

void registerErrorRoutines(sql::Routines &r) {
    r.addFunction(QStringLiteral("BRAXO.PKG_ERRO.MENSAGEM_ERRO"), 1,
                  [](sql::CallContext &, const QVariantList &args) -> QVariant {
                      if (args.value(0).isNull())
                          return {};
                      return wording(args.value(0).toString());
                  });
}

} // namespace hostdb::detail
