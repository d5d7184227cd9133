// The filter builder behind the "Filtro" command of the list forms: the user
// writes a selection criterion over the list's columns (helped by the column
// list and the operator buttons) and picks a sort order; the dialog gives back
// the whole statement, checked on the server first.
//
//   TF_FiltroGlobal filtro(owner);
//   filtro.SQL_MAINTABLE = baseStatement;
//   filtro.setCriterio(lastCriterion);
//   filtro.setOrdenacao(fromCommaText(lastOrder));
//   const QString sql = filtro.Filtro(query, false); // query's own text on Cancel
#pragma once

#include <data/Param.h>

#include <QDialog>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace Ui {
class TF_FiltroGlobal;
}
namespace data {
class Query;
}
namespace ui {
class SpeedButton;
}

namespace framework {

// The statement a filter gives the list, and the one the server checks first
// (the same with a condition that returns no rows).
struct FilterStatements {
    QString result;
    QString check;
};

// Builds both statements: "SELECT * FROM ( base) X", the criterion and the
// extra condition (each in parentheses, joined by AND) and the sort items.
FilterStatements buildFilterStatements(const QString &base, const QString &criterion,
                                       const QString &extra, const QStringList &sortItems);

// The ORDER BY list of the sort items ("NAME" or "NAME desc"): items joined by
// commas, a name with a blank in double quotes, " desc" after the quotes.
QString sortClause(const QStringList &sortItems);

// A list as comma text and back: items joined by commas, an item holding a
// blank, a comma or a double quote in double quotes (inner quotes doubled).
// Reading splits at commas and blanks outside quotes.
QString toCommaText(const QStringList &items);
QStringList fromCommaText(const QString &text);

// One parameter of the list's query as the filter recorded it.
struct FilterParameter {
    QVariant value;
    QString name;
    data::ParamType dataType = data::ParamType::Unknown;
};

class TF_FiltroGlobal : public QDialog {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal(QWidget *owner = nullptr);
    ~TF_FiltroGlobal() override;

    // In: the list's base statement and the condition always added.
    QString SQL_MAINTABLE;
    QString CONDICAO_EXTRA;
    // Out: the statement OK built, and the parameters of the list's query.
    QString ResultCommand;
    int ParametersCount = 0;
    QList<FilterParameter> ParametersValues;

    // The criterion (the text of MemoWhere).
    QString criterio() const;
    void setCriterio(const QString &text);
    // The sort items in priority order ("NAME" or "NAME desc").
    QStringList ordenacao() const;
    void setOrdenacao(const QStringList &items);

    // Shows the dialog over MainTable (Oculto false) and returns the new
    // statement, or MainTable's own text when the user cancels.  Oculto
    // builds and checks at once without showing anything; a statement the
    // server refuses is shown and ends the call with a silent abort.
    QString Filtro(data::Query *MainTable, bool Oculto);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    // Builds and checks the statement; false (message shown) when the
    // server refuses it.
    bool B_OKClick();
    void Expressao(const QString &title, const QString &op);
    void ExpressaoLike(int option);
    void Periodo();
    void B_adicionaClick();
    void B_RemoveClick();
    void append(const QString &text);
    // The selected column of ListFieldWhere, empty when none.
    QString selectedColumn() const;
    // The value as a literal for the column's kind; nothing after a bad date
    // (the message is shown).
    std::optional<QString> literal(const QString &column, const QString &value) const;

    std::unique_ptr<Ui::TF_FiltroGlobal> ui_;
    ui::SpeedButton *B_OK;
    ui::SpeedButton *B_Cancela;
    data::Query *MTable = nullptr;
    data::Query *Query1;
    QString StrWhere;
};

} // namespace framework
