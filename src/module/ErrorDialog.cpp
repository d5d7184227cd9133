#include "ErrorDialog.h"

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
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>

namespace module {

bool (*TF_Erro::showInconsistencies)(QWidget *owner) = nullptr;

namespace {

// The dialog's frame: a white panel with a navy border and a light header.
QPixmap framePicture(QSize size) {
    QPixmap pm(size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, size.width() - 2, size.height() - 2));
    QLinearGradient band(0, 0, 0, 62);
    band.setColorAt(0, QColor(225, 232, 245));
    band.setColorAt(1, Qt::white);
    p.fillRect(QRect(2, 2, size.width() - 4, 60), band);
    p.setPen(QPen(QColor(190, 200, 220), 1));
    p.drawLine(150, 70, 150, size.height() - 14);
    return pm;
}

} // namespace

TF_Erro::TF_Erro(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("F_Erro"));
    setFixedSize(479, 208);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    const QFont f = ui::formFont();
    setFont(f);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 479, 208);
    Image1->setPixmap(framePicture(QSize(479, 208)));

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(164, 14, 53, 57);
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    Image2->setAlignment(Qt::AlignCenter);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    QPalette mp = Memo1->palette();
    mp.setColor(QPalette::Text, QColor(0, 0, 128));
    mp.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(mp);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    QFont bf = f;
    bf.setBold(true);
    SpeedButton1->setFont(bf);
    QPalette bp = SpeedButton1->palette();
    bp.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    SpeedButton1->setPalette(bp);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QString());
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QString());
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Fechar1->setShortcutContext(Qt::WindowShortcut);
    addAction(Fechar1);

    connect(SpeedButton1, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { SpeedButton1Click(); }));
    connect(Fechar1, &QAction::triggered, this, ui::guardedSlot(this, [this] { SpeedButton1Click(); }));
    connect(Copiarinformaestcnicas1, &QAction::triggered, this,
            ui::guardedSlot(this, [this] { Copiarinformaestcnicas1Click(); }));
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });

    Image1->lower();
    retranslate();
}

void TF_Erro::retranslate() {
    setWindowTitle(tr("Mensagem"));
    SpeedButton1->setText(tr("&OK"));
    Copiarinformaestcnicas1->setText(tr("Copiar informações técnicas"));
    Fechar1->setText(tr("Fechar"));
}

void TF_Erro::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void TF_Erro::Translate(QObject *, const std::exception &error) { TranslateText(errorText(error)); }

void TF_Erro::TranslateText(const QString &message) {
    if (message.contains(QLatin1String("CTB_ONLINE"), Qt::CaseSensitive)) {
        accountingError();
        return;
    }
    sMensagemTecnica = message;
    {
        data::TransientQuery q(kDataBase, {QStringLiteral(
                                              "select braxo.pkg_erro.mensagem_erro(:1) mensagem from dual")});
        q.ParamByName(QStringLiteral("1")).setAsString(message);
        q.open();
        Memo1->setPlainText(q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("mensagem")).text());
    }
    Memo1->setFocus();
    ui::centreOnScreen(this);
    exec();
}

void TF_Erro::accountingError() {
    {
        data::TransientQuery q(kDataBase, {QStringLiteral("BEGIN") +
                                           QStringLiteral("  BRAXO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;") +
                                           QStringLiteral("END;")});
        q.execSql();
    }
    auto clear = [] {
        data::TransientQuery q(kDataBase,
                               {QStringLiteral("BEGIN") +
                                QStringLiteral("  BRAXO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;") +
                                QStringLiteral("  DELETE BRAXO_FIS.INCONSISTENCIA_CONTABILIZACAO;") +
                                QStringLiteral("END;")});
        q.execSql();
    };
    try {
        if (showInconsistencies) {
            showInconsistencies(parentWidget());
        } else {
            // Without the list form the recorded rows are still read.
            data::TransientQuery q(kDataBase,
                                   {QStringLiteral("select i.*, substr(i.descricao_erro, 1, 250) descricao"),
                                    QStringLiteral("from braxo_fis.inconsistencia_contabilizacao i"),
                                    QStringLiteral("order by i.data, i.especie")});
            q.open();
        }
    } catch (...) {
        clear();
        throw;
    }
    clear();
}

void TF_Erro::SpeedButton1Click() { done(QDialog::Accepted); }

void TF_Erro::Copiarinformaestcnicas1Click() {
    const QStringList lines{QStringLiteral("****** Mensagem Exibida ******"), Memo1->toPlainText(),
                            QString(), QStringLiteral("****** Mensagem Técnica ******"),
                            sMensagemTecnica};
    QString text;
    for (const QString &l : lines)
        text += l + u'\n';
    QGuiApplication::clipboard()->setText(text);
}

} // namespace module
