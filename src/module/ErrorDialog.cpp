/*
 * Shows an error to the user in the wording the database supplies for it, keeping the raw message
 * for copying. Translate reduces an exception to text and TranslateText picks the path: a message
 * containing CTB_ONLINE goes to accountingError, which lists recorded inconsistencies instead of
 * opening this dialog, while others are translated by a query, fitted into the memo and shown
 * modally. Both paths use the module's database connection, and an error raised by their queries
 * reaches the caller.
 */
#include "ErrorDialog.h"
#include "ui_ErrorDialog.h"

#include "ModuleError.h"
#include "SharedRoutines.h"

#include <data/Transaction.h>
#include <ui/FormChrome.h>
#include <ui/Guarded.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>

namespace module {

// Optional hook for the form that lists the inconsistencies; while it is null, accountingError
// only runs its own query. Its return value is not used.
bool (*TF_Erro::showInconsistencies)(QWidget *owner) = nullptr;

TF_Erro::TF_Erro(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
    , ui_(std::make_unique<Ui::TF_Erro>()) {
    setObjectName(QStringLiteral("F_Erro"));
    setFont(ui::formFont());
    ui_->setupUi(this);
    Image1 = ui_->Image1;
    Image2 = ui_->Image2;
    Memo1 = ui_->Memo1;
    SpeedButton1 = ui_->SpeedButton1;
    Copiarinformaestcnicas1 = ui_->Copiarinformaestcnicas1;
    Fechar1 = ui_->Fechar1;

    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    QPalette navy = SpeedButton1->palette();
    navy.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    SpeedButton1->setPalette(navy);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(Copiarinformaestcnicas1);
    PopupMenu1->addAction(Fechar1);
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // An action held only by a closed pop-up menu does not react to its shortcuts; adding it to
    // the dialog lets Enter close the window while the memo has the focus.
    addAction(Fechar1);

    connect(SpeedButton1, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { SpeedButton1Click(); }));
    connect(Fechar1, &QAction::triggered, this,
            ui::guardedSlot(this, [this] { SpeedButton1Click(); }));
    connect(Copiarinformaestcnicas1, &QAction::triggered, this,
            ui::guardedSlot(this, [this] { Copiarinformaestcnicas1Click(); }));
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });
}

TF_Erro::~TF_Erro() = default;

void TF_Erro::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        ui_->retranslateUi(this);
    QDialog::changeEvent(event);
}

void TF_Erro::fitMessage() {
    // The memo keeps its design height for a short message and grows with
    // a longer one, up to about twenty lines; beyond that it scrolls.
    const QFontMetrics fm(Memo1->font());
    const int margin = int(Memo1->document()->documentMargin());
    // Before the first layout the viewport can be narrower than the memo will be, so its minimum
    // width serves as the lower limit for wrapping.
    const int width = std::max(Memo1->viewport()->width(), Memo1->minimumWidth()) - 2 * margin - 4;
    const QRect text = fm.boundingRect(QRect(0, 0, std::max(width, 1), 100000), Qt::TextWordWrap,
                                       Memo1->toPlainText());
    const int wanted = text.height() + 2 * margin + 8;
    // With a line spacing of 16 the limits are 90 and 320: a text 200 high with a margin of 4 asks
    // for 216 and gets it, while one 400 high asks for 416 and is cut to 320. std::clamp needs the
    // upper limit to be no lower than 90, which holds from a spacing of 5.
    Memo1->setFixedHeight(std::clamp(wanted, 90, 20 * fm.lineSpacing()));
    // The layouts learn the new height now, also while the dialog is hidden.
    Image1->layout()->invalidate();
    Image1->updateGeometry();
    layout()->invalidate();
    resize(layout()->totalSizeHint().expandedTo(minimumSize()));
}

void TF_Erro::Translate(QObject *, const std::exception &error) {
    TranslateText(errorText(error));
}

void TF_Erro::TranslateText(const QString &message) {
    if (message.contains(QLatin1String("CTB_ONLINE"), Qt::CaseSensitive)) {
        accountingError();
        return;
    }
    // Stored before the query runs, because the memo receives only the translated text and the
    // copy command needs the original. The accounting path returns earlier and leaves the previous
    // value in place.
    sMensagemTecnica = message;
    {
        // The inner block destroys the query before exec() starts waiting for the user.
        data::TransientQuery q(
            kDataBase,
            {QStringLiteral("select braxo.pkg_erro.mensagem_erro(:1) mensagem from dual")});
        q.ParamByName(QStringLiteral("1")).setAsString(message);
        q.open();
        Memo1->setPlainText(q.isEmpty() ? QString()
                                        : q.fieldByName(QStringLiteral("mensagem")).text());
    }
    fitMessage();
    Memo1->setFocus();
    // Centring depends on the final size, so it follows fitMessage.
    ui::centreOnScreen(this);
    exec();
}

void TF_Erro::accountingError() {
    {
        data::TransientQuery q(
            kDataBase,
            {QStringLiteral("BEGIN") +
             QStringLiteral("  BRAXO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;") +
             QStringLiteral("END;")});
        // This runs outside the try block: if recording fails, the error leaves at once and clear
        // is not called.
        q.execSql();
    }
    // Shared by the normal and the failing exit, so the recorded rows do not outlast the display;
    // the DELETE has no condition and empties the whole table.
    auto clear = [] {
        data::TransientQuery q(
            kDataBase,
            {QStringLiteral("BEGIN") +
             QStringLiteral("  BRAXO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;") +
             QStringLiteral("  DELETE BRAXO_FIS.INCONSISTENCIA_CONTABILIZACAO;") +
             QStringLiteral("END;")});
        q.execSql();
    };
    try {
        if (showInconsistencies) {
            // The list gets this dialog's parent as owner, since the dialog itself is not shown on
            // this path.
            showInconsistencies(parentWidget());
        } else {
            // Without the list form the recorded rows are still read.
            data::TransientQuery q(
                kDataBase,
                {QStringLiteral("select i.*, substr(i.descricao_erro, 1, 250) descricao"),
                 QStringLiteral("from braxo_fis.inconsistencia_contabilizacao i"),
                 QStringLiteral("order by i.data, i.especie")});
            q.open();
        }
    } catch (...) {
        // Clears before passing the original error on; if clearing throws as well, that newer
        // error replaces it.
        clear();
        throw;
    }
    clear();
}

void TF_Erro::SpeedButton1Click() {
    // Ends the exec() in TranslateText, whether the button or the Enter action led here.
    done(QDialog::Accepted);
}

void TF_Erro::Copiarinformaestcnicas1Click() {
    const QStringList lines{QStringLiteral("****** Mensagem Exibida ******"), Memo1->toPlainText(),
                            QString(), QStringLiteral("****** Mensagem Técnica ******"),
                            sMensagemTecnica};
    QString text;
    // Each entry gets a line break, the last included, so the empty one becomes a blank line
    // between the shown and the technical message.
    for (const QString &l : lines)
        text += l + u'\n';
    QGuiApplication::clipboard()->setText(text);
}

} // namespace module
