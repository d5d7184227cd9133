// The module's display of unhandled errors.  An ordinary error is worded by
// the host database and shown with its technical text at hand; an error of
// the online accounting (CTB_ONLINE) records, lists and clears the
// accounting inconsistencies instead.
#pragma once

#include <QDialog>

#include <exception>
#include <memory>

class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;
class QAction;

namespace Ui {
class TF_Erro;
}

namespace module {

class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget *owner = nullptr);
    ~TF_Erro() override;

    // Handles one unhandled error (installed by DBSync).
    void Translate(QObject *sender, const std::exception &error);
    void TranslateText(const QString &message);

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    // The technical message of the last ordinary error shown.
    QString sMensagemTecnica;

    // The controls of the form (ErrorDialog.ui).
    QFrame *Image1;
    QLabel *Image2;
    QPlainTextEdit *Memo1;
    QToolButton *SpeedButton1;
    QMenu *PopupMenu1;
    QAction *Copiarinformaestcnicas1;
    QAction *Fechar1;

    // Shows the accounting inconsistencies that a CTB_ONLINE error left
    // (returns whether a list was shown).  Set by the inconsistency form.
    static bool (*showInconsistencies)(QWidget *owner);

protected:
    void changeEvent(QEvent *event) override;

private:
    void accountingError();
    // Grows the dialog so that a long message shows whole (up to a limit).
    void fitMessage();

    std::unique_ptr<Ui::TF_Erro> ui_;
};

} // namespace module
