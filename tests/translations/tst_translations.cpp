// The .ts files hold every text of the module, each finished, and nothing
// that the sources no longer have: the translation update is run over the
// whole module on copies of the .ts files, and every entry it leaves
// unfinished (a new text or one never translated) or marks vanished or
// obsolete (a text the sources dropped) is listed.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

struct Entry {
    QString context, source, type;
};

// Entries of a .ts file whose translation is not finished.
QList<Entry> unfinishedEntries(const QString &path, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    QList<Entry> out;
    QXmlStreamReader xml(&file);
    QString context;
    Entry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            entry = Entry{context, {}, {}};
        } else if (name == QLatin1String("source")) {
            entry.source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            entry.type = xml.attributes().value(QLatin1String("type")).toString();
            const bool numerus =
                xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (!entry.type.isEmpty())
                out << entry;
            else if (text.trimmed().isEmpty() && !numerus)
                out << Entry{entry.context, entry.source, QStringLiteral("empty")};
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return out;
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void complete_data();
    void complete();
    void noHardCodedTexts();
};

void TestTranslations::complete_data() {
    QTest::addColumn<QString>("ts");
    for (const QString &ts : QStringLiteral(FISCAL_TS_FILES).split(u'|'))
        QTest::newRow(qPrintable(QFileInfo(ts).fileName())) << ts;
}

void TestTranslations::complete() {
    QFETCH(QString, ts);
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/fiscal_ts_XXXXXX"));
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath(QFileInfo(ts).fileName());
    QVERIFY(QFile::copy(ts, copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);

    // The same scan as the update target, keeping what the sources dropped
    // so that it shows up here.
    QProcess lupdate;
    lupdate.start(
        QStringLiteral(FISCAL_LUPDATE),
        {QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("-no-ui-lines"),
         QStringLiteral("@") + QStringLiteral(FISCAL_TR_SOURCE_LIST), QStringLiteral("-ts"), copy});
    QVERIFY2(lupdate.waitForFinished(60000), "lupdate did not finish");
    const QByteArray output = lupdate.readAllStandardOutput() + lupdate.readAllStandardError();
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
             output.constData());

    QString error;
    const QList<Entry> bad = unfinishedEntries(copy, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QStringList lines;
    for (const Entry &e : bad) {
        const QString why = e.type == QLatin1String("unfinished")
                                ? QStringLiteral("missing or untranslated")
                                : e.type; // vanished, obsolete, empty
        lines << QStringLiteral("  [%1] %2: \"%3\"").arg(why, e.context, e.source);
    }
    QVERIFY2(
        bad.isEmpty(),
        qPrintable(QStringLiteral("%1 has %2 entries to mend (run the update_translations target, "
                                  "then translate):\n%3")
                       .arg(QFileInfo(ts).fileName())
                       .arg(bad.size())
                       .arg(lines.join(u'\n'))));
}

// A text the user reads goes through tr(): a message box, a question, a
// refusal, a lookup's message or a caption written as a plain literal is
// listed with its file and line.
void TestTranslations::noHardCodedTexts() {
    QFile list(QStringLiteral(FISCAL_TR_SOURCE_LIST));
    QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
    static const QRegularExpression call(QStringLiteral(
        R"re(\b(showWarning|showError|showInformation|askYesNo|askYesNoCancel|refuse|ModuleError|)re"
        R"re(setWindowTitle|setToolTip|setTitle|setPlaceholderText|setText|setHint|)re"
        R"re(whenNotFound\([^,()]*(?:::\w+)*,)\s*\(?\s*QStringLiteral\("([^"]*)")re"));
    static const QRegularExpression words(QStringLiteral(R"re(\p{L}{2,})re"));
    QStringList found;
    const QStringList files =
        QString::fromUtf8(list.readAll())
            .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    int scanned = 0;
    for (const QString &name : files) {
        // The engine words its errors as Oracle does, in English.
        if (!name.endsWith(QLatin1String(".cpp")) || name.contains(QLatin1String("/platform/sql/")))
            continue;
        QFile file(name);
        QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(name));
        ++scanned;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            auto it = call.globalMatch(lines[i]);
            while (it.hasNext()) {
                const QString text = it.next().captured(2);
                if (words.match(text).hasMatch())
                    found << QStringLiteral("  %1:%2: \"%3\"")
                                 .arg(QFileInfo(name).fileName())
                                 .arg(i + 1)
                                 .arg(text);
            }
        }
    }
    QVERIFY(scanned > 10);
    QVERIFY2(found.isEmpty(),
             qPrintable(QStringLiteral("texts shown without tr():\n") + found.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
