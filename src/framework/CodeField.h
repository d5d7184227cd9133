// A code field: an edit box whose code is checked against a reference table
// when the box is left, with a lookup button beside it and F3 in the box
// running that button.
//
// The check reads the code (from the record's field or from the typed text),
// then: an empty code runs the empty action (and is refused silently when so
// configured); a code that is not found shows its message, runs the
// not-found action, puts the focus back and refuses the exit with a silent
// abort (or is accepted, for members without a message); a found code runs
// the found action with the row that was read.
//
// The lookup button focuses the box, opens the lookup (a callback of the
// form returning the chosen value, or null when cancelled), writes a chosen
// value into the box and runs the check; on a cancel it runs the cancel
// action, and the check too when so configured.
//
//   auto *cfop = new framework::CodeField(dbEdtCFOP, btnCFOP, this);
//   cfop->find(framework::CodeField::findColumn("BRAXO_MAT.NATUREZA_OPERACAO", "NOME",
//                                               "CODIGO_NATUREZA_OPERACAO"))
//       .whenEmpty([this] { Q->fieldByName("DESCRICAO_CFOP").setValue(QString()); })
//       .whenNotFound(framework::CodeField::Message::Warning, "Natureza de Operação não encontrada
//       !") .whenFound([this](const auto &row) {
//       Q->fieldByName("DESCRICAO_CFOP").setValue(row["NOME"]); }) .lookup([this] { return
//       pesquisaCFOP(); });
#pragma once

#include <data/Param.h>

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <optional>

#include <QAbstractButton>

namespace data {
class Query;
}

namespace framework {

class CodeField : public QObject {
    Q_OBJECT
public:
    enum class Source { Field, Text, TrimmedText };
    enum class Message { None, Error, Warning, Information };
    // The row read for a code: column names in upper case.
    using Row = QVariantMap;
    // Looks a code up: the row, or nothing when the code is not registered.
    using Finder = std::function<std::optional<Row>(const QVariant &code)>;
    // Opens the lookup: the chosen value, or null when cancelled.
    using Lookup = std::function<QVariant()>;
    using Action = std::function<void()>;
    using FoundAction = std::function<void(const Row &row)>;

    // Attaches the check to leaving edit, the lookup to a click of button
    // (when given) and F3 in edit to the button's click (or to the lookup
    // when there is no button).  edit is a data-aware edit box or a plain
    // QLineEdit; parent is usually the form.
    CodeField(QWidget *edit, QAbstractButton *button, QObject *parent);
    ~CodeField() override;

    // Configuration (each returns *this).
    CodeField &readFrom(Source source);
    CodeField &find(Finder finder);
    CodeField &whenEmpty(Action action);
    // An empty code refuses the exit without a message (after the empty action).
    CodeField &refuseEmpty(bool refuse = true);
    // Not found: message of that kind (none for Message::None), then clear.
    // The exit is refused.
    CodeField &whenNotFound(Message kind, const QString &text, Action clear = {});
    // Not found: no message, clear runs and the exit is accepted.
    CodeField &acceptNotFound(Action clear);
    CodeField &whenFound(FoundAction action);
    CodeField &lookup(Lookup lookup);
    // A cancelled lookup runs action, then the check when checkAfter is set.
    CodeField &whenCancelled(Action action, bool checkAfter = false);
    // F3 runs the button only while it is enabled (default: also when not).
    CodeField &f3OnlyWhenEnabled(bool only = true);
    // No F3 on this box.
    CodeField &withoutF3();

    QWidget *edit() const { return edit_; }
    QAbstractButton *button() const { return button_; }

    // The code as the check reads it.
    QVariant code() const;
    // Writes a value into the box's field (or its text for a plain edit).
    void setCode(const QVariant &value);
    // Clears the box's field (or text).
    void clearCode() { setCode(QVariant()); }

    // The check; a refusal throws data::Abort with the focus back in the box.
    void check();
    // What the lookup button does.
    void lookupClick();

    // The first row of an opened statement, its columns named in upper case;
    // nothing when it returns no row.
    static std::optional<Row> rowOf(data::Query &q);
    // A finder over a statement whose first parameter receives the code
    // (bound as bindAs; text is Oracle's text form of the code); bindMore
    // binds the others.  Found when the statement returns a row.
    static Finder findRow(const QString &sql, data::ParamType bindAs = data::ParamType::String,
                          std::function<void(data::Query &)> bindMore = {});
    // A finder over the shared routine BuscaCampo: found when the column of
    // the row whose key column equals the code is not null.
    static Finder findColumn(const QString &table, const QString &column, const QString &keyColumn,
                             const QString &extraCondition = {});

private:
    void focusBack();
    void f3();

    QPointer<QWidget> edit_;
    QPointer<QAbstractButton> button_;
    Source source_ = Source::Field;
    Finder finder_;
    Action empty_;
    bool refuseEmpty_ = false;
    Message notFoundKind_ = Message::Error;
    QString notFoundText_;
    Action notFoundClear_;
    bool refuseNotFound_ = true;
    FoundAction found_;
    Lookup lookup_;
    Action cancelled_;
    bool checkAfterCancel_ = false;
    bool f3OnlyWhenEnabled_ = false;
    bool f3_ = true;
};

} // namespace framework
