/*
 * Edits a report header: three operator and three test site lines, the footer and the comments,
 * with the instrument shown read-only beside a date and a logo. prepare() fills the editors from a
 * document, or from the last-used header when there is none. While typing, footerEdited and
 * commentsChanged keep the footer and comments within the light report's limits, by trimming the
 * footer or by restoring the last accepted comments. confirm() writes texts and comments into the
 * document, checks them against the confirm limits and, when they pass, saves them as the
 * last-used header. The logo path is kept in the "LogoImage" setting and each change is emitted as
 * logoChanged.
 */
#include "HeaderDialog.h"

#include "core/app/AppContext.h"
#include "core/document/Document.h"
#include "core/reports/ReportHeader.h"
#include "gui/shell/MessageBoxes.h"
#include "print/LightReport.h"
#include "print/ReportHeaderData.h"

#include <QApplication>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTextBlock>
#include <QVBoxLayout>

namespace dv {
namespace {
// Index i is HeaderText(i): edit() uses these names to fill m_texts, and the footer's editor is
// found at int(HeaderText::Footer), so the order must follow that enum.
const char *const kEditNames[kHeaderTextCount] = {"edtOperator1", "edtOperator2", "edtOperator3", "edtTestSite1",
                                                  "edtTestSite2", "edtTestSite3", "edtFooter"};
const QString kLogoSetting = QStringLiteral("LogoImage");

QString groupCaption(const QString &text)
{
    // Two spaces each side pad the group box titles.
    return QStringLiteral("  ") + text + QStringLiteral("  ");
}

QLineEdit *readOnlyEdit(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    // Click focus keeps these out of the tab order while still letting the text be selected.
    e->setFocusPolicy(Qt::ClickFocus);
    return e;
}
} // namespace

HeaderDialog::HeaderDialog(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmHeader"));
    setWindowTitle(ctx.text("frmHeader_30") + QStringLiteral("  "));
    auto *outer = new QVBoxLayout(this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *panel = new QWidget(scroll);
    panel->setObjectName(QStringLiteral("panHeader"));
    scroll->setWidget(panel);
    outer->addWidget(scroll);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    // Operator and test site.
    auto *header = new QGroupBox(groupCaption(ctx.text("gbHeader_30")), panel);
    header->setObjectName(QStringLiteral("gbHeader"));
    header->setToolTip(ctx.text("HeaderHint_70"));
    auto *hg = new QGridLayout(header);
    auto *opLabel = new QLabel(ctx.text("qrlOperator_30"), header);
    auto *siteLabel = new QLabel(ctx.text("qrlTestSite_30"), header);
    hg->addWidget(opLabel, 0, 0);
    hg->addWidget(siteLabel, 0, 1);
    for (int i = 0; i < 6; ++i) {
        // i / 3 picks the column (0 operator, 1 test site), i % 3 the line; each first line uses
        // font 1 and the others font 2. For i = 4 (TestSite2) this is grid row 2, column 1, font
        // 2.
        QLineEdit *e = edit(kEditNames[i], HeaderLimits::maxLength(HeaderText(i)));
        e->setFont(lightReportValueFont(i % 3 == 0 ? 1 : 2));
        hg->addWidget(e, 1 + i % 3, i / 3);
        // Only user edits count; confirm and prepare use this flag.
        connect(e, &QLineEdit::textEdited, this, [this] { m_headerEdited = true; });
    }
    // The third lines are not printed on the light report; this edition does not offer them.
    m_texts[size_t(HeaderText::Operator3)]->hide();
    m_texts[size_t(HeaderText::TestSite3)]->hide();
    layout->addWidget(header);

    // Instrument, logo and date side by side.
    auto *middle = new QHBoxLayout;
    auto *instrument = new QGroupBox(groupCaption(ctx.text("qrlInstrumentsData_30")), panel);
    instrument->setObjectName(QStringLiteral("gbInstrumentsData"));
    auto *ig = new QGridLayout(instrument);
    m_type = readOnlyEdit("edtType", instrument);
    m_model = readOnlyEdit("edtCode", instrument);
    m_serial = readOnlyEdit("edtSerNo", instrument);
    m_producer = readOnlyEdit("edtProducer", instrument);
    ig->addWidget(new QLabel(ctx.text("qrlType_8"), instrument), 0, 0);
    ig->addWidget(m_type, 0, 1);
    ig->addWidget(new QLabel(ctx.text("qrlModel_8"), instrument), 1, 0);
    ig->addWidget(m_model, 1, 1);
    ig->addWidget(new QLabel(ctx.text("qrlSerNo_12"), instrument), 0, 2);
    ig->addWidget(m_serial, 0, 3);
    ig->addWidget(new QLabel(ctx.text("qrlProducer_12"), instrument), 1, 2);
    ig->addWidget(m_producer, 1, 3);
    middle->addWidget(instrument, 3);

    auto *right = new QVBoxLayout;
    auto *dateBox = new QGroupBox(groupCaption(ctx.text("qrlTestDate_30")), panel);
    dateBox->setObjectName(QStringLiteral("gbTestDate"));
    auto *dl = new QVBoxLayout(dateBox);
    // Starts at today; prepare does not reset it.
    m_date = new QDateEdit(QDate::currentDate(), dateBox);
    m_date->setObjectName(QStringLiteral("dtpDate"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(reportDateFormat([&ctx](const char *key) { return ctx.text(key); }));
    dl->addWidget(m_date);
    right->addWidget(dateBox);
    auto *logoRow = new QHBoxLayout;
    m_logoView = new QLabel(panel);
    m_logoView->setObjectName(QStringLiteral("imLogo"));
    m_logoView->setFrameShape(QFrame::Box);
    m_logoView->setAlignment(Qt::AlignCenter);
    // showLogo scales the image into this fixed box.
    m_logoView->setFixedSize(160, 64);
    logoRow->addWidget(m_logoView);
    auto *logoButtons = new QVBoxLayout;
    auto *insertLogoButton = new QPushButton(ctx.text("btnInsertLogo_15"), panel);
    insertLogoButton->setObjectName(QStringLiteral("btnInsertLogo"));
    insertLogoButton->setAutoDefault(false);
    auto *clearLogoButton = new QPushButton(ctx.text("btnClearLogo_15"), panel);
    clearLogoButton->setObjectName(QStringLiteral("btnClearLogo"));
    clearLogoButton->setAutoDefault(false);
    logoButtons->addWidget(insertLogoButton);
    logoButtons->addWidget(clearLogoButton);
    logoRow->addLayout(logoButtons);
    right->addLayout(logoRow);
    middle->addLayout(right, 2);
    layout->addLayout(middle);
    connect(insertLogoButton, &QPushButton::clicked, this, &HeaderDialog::chooseLogo);
    connect(clearLogoButton, &QPushButton::clicked, this, &HeaderDialog::clearLogo);

    // Comments: one printed line each, no wrapping, at most 14.
    auto *comments = new QGroupBox(groupCaption(ctx.text("gbComments_30")), panel);
    comments->setObjectName(QStringLiteral("gbComments"));
    comments->setToolTip(ctx.text("CommentsHint_70"));
    auto *cl = new QVBoxLayout(comments);
    m_comments = new QPlainTextEdit(comments);
    m_comments->setObjectName(QStringLiteral("memComments"));
    m_comments->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_comments->setFont(lightReportFont());
    m_comments->setTabChangesFocus(true);
    // As wide as a printed comment line may be, and as tall as the fourteen lines.
    const double dotsPerMm = logicalDpiX() / 25.4;
    const int printedWidth = int(HeaderLimits::kCommentOnConfirm * PageSetup().body().width() * dotsPerMm);
    const QFontMetrics fm(m_comments->font());
    m_comments->setMinimumWidth(std::min(printedWidth, fm.horizontalAdvance(QString(72, u'H'))) + 30);
    m_comments->setMinimumHeight(fm.lineSpacing() * (HeaderLimits::kMaxCommentLines + 1) + 12);
    cl->addWidget(m_comments);
    layout->addWidget(comments);
    connect(m_comments, &QPlainTextEdit::textChanged, this, &HeaderDialog::commentsChanged);
    connect(m_comments, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        // The caret is remembered only while the text equals the last accepted text, so a rejected
        // edit puts the caret back where it was before that edit.
        if (!m_checkingComments && m_comments->toPlainText() == m_goodComments)
            m_goodCaret = m_comments->textCursor().position();
    });

    auto *footer = new QGroupBox(groupCaption(ctx.text("gbFooter_30")), panel);
    footer->setObjectName(QStringLiteral("gbFooter"));
    footer->setToolTip(ctx.text("FooterHint_70"));
    auto *fl = new QVBoxLayout(footer);
    // A limit of 0 leaves the footer's length open; footerEdited limits it by printed width
    // instead.
    QLineEdit *footerEdit = edit(kEditNames[int(HeaderText::Footer)], 0);
    footerEdit->setFont(lightReportFont());
    fl->addWidget(footerEdit);
    layout->addWidget(footer);
    connect(footerEdit, &QLineEdit::textEdited, this, &HeaderDialog::footerEdited);

    auto *buttons = new QHBoxLayout;
    auto *loadDefault = new QPushButton(ctx.text("btnLoadDefault_15"), this);
    loadDefault->setObjectName(QStringLiteral("btnLoadDefault"));
    loadDefault->setAutoDefault(false);
    auto *saveDefault = new QPushButton(ctx.text("btnSaveDefault_15"), this);
    saveDefault->setObjectName(QStringLiteral("btnSaveDefault"));
    saveDefault->setAutoDefault(false);
    m_ok = new QPushButton(ctx.text("btnOK_8"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    auto *cancelButton = new QPushButton(ctx.text("btnCancel_8"), this);
    cancelButton->setObjectName(QStringLiteral("btnCancel"));
    cancelButton->setAutoDefault(false);
    buttons->addWidget(loadDefault);
    buttons->addWidget(saveDefault);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancelButton);
    outer->addLayout(buttons);
    connect(loadDefault, &QPushButton::clicked, this, &HeaderDialog::loadDefaults);
    connect(saveDefault, &QPushButton::clicked, this, &HeaderDialog::saveDefaults);
    connect(m_ok, &QPushButton::clicked, this, &HeaderDialog::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &HeaderDialog::cancel);

    // The logo of the last session, when its file is still there.
    const QString stored = ctx.settings().readString(kLogoSetting);
    // A stored path whose file is gone is ignored, and the setting is kept as it is.
    if (!stored.isEmpty() && QFileInfo::exists(stored)) {
        m_logoPath = stored;
        m_logo = QImage(stored);
    }
    showLogo();

    // Never taller than 92 % of the screen; the panel scrolls instead.
    panel->adjustSize();
    // The dialog height is capped at 92 % of the available screen height, with 60 pixels added for
    // the buttons and frame; the width gets 40 pixels more than the panel.
    int height = panel->sizeHint().height() + 60;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        height = std::min(height, int(screen->availableGeometry().height() * 0.92));
    resize(panel->sizeHint().width() + 40, height);
}

QLineEdit *HeaderDialog::edit(const char *name, int maxLength)
{
    // The new editor is recorded in m_texts at every index whose name matches. A maxLength of 0 or
    // less keeps QLineEdit's default limit.
    auto *e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    for (int i = 0; i < kHeaderTextCount; ++i)
        if (qstrcmp(kEditNames[i], name) == 0)
            m_texts[size_t(i)] = e;
    return e;
}

ReportHeaderTexts HeaderDialog::fieldTexts() const
{
    ReportHeaderTexts t;
    // All seven texts are read, including the hidden third lines.
    for (int i = 0; i < kHeaderTextCount; ++i)
        t.texts[size_t(i)] = m_texts[size_t(i)]->text();
    return t;
}

void HeaderDialog::setFieldTexts(const ReportHeaderTexts &t)
{
    for (int i = 0; i < kHeaderTextCount; ++i)
        m_texts[size_t(i)]->setText(t.texts[size_t(i)]);
}

bool HeaderDialog::run(Document *doc)
{
    prepare(doc);
    // True only when the dialog was accepted; confirm always accepts and cancel always rejects.
    return exec() == QDialog::Accepted;
}

void HeaderDialog::prepare(Document *doc)
{
    m_doc = doc;
    m_headerEdited = false;
    // With no document the instrument fields are empty, the texts come from the last-used header
    // and the comments are empty.
    const HeaderInstrument instrument = doc ? headerInstrumentOf(*doc) : HeaderInstrument{};
    m_type->setText(instrument.type);
    m_model->setText(instrument.model);
    m_serial->setText(instrument.serialNumber);
    m_producer->setText(instrument.producer);
    setFieldTexts(doc ? headerTextsOf(*doc) : loadLastUsedHeader(m_ctx.settings()));
    // The loaded comments are not checked against the limits; rememberComments then makes them the
    // accepted state, even when they exceed them.
    m_checkingComments = true;
    m_comments->setPlainText(doc ? doc->reportComments.join(u'\n') : QString());
    m_checkingComments = false;
    m_comments->moveCursor(QTextCursor::End);
    rememberComments();
    m_ok->setFocus();
}

QDate HeaderDialog::reportDate() const
{
    return m_date->date();
}

void HeaderDialog::beep()
{
    // Counts each refused edit as well as sounding it.
    ++m_beeps;
    QApplication::beep();
}

void HeaderDialog::footerEdited()
{
    QLineEdit *footer = m_texts[size_t(HeaderText::Footer)];
    QString text = footer->text();
    // A footer too wide for kFooterWhileTyping loses characters from the end until it fits or is
    // empty; the cursor goes to the end and the refusal beeps.
    if (!lightReportFits(LightBand::Footer, text, HeaderLimits::kFooterWhileTyping)) {
        // A paste may overshoot by more than one character.
        while (!text.isEmpty() && !lightReportFits(LightBand::Footer, text, HeaderLimits::kFooterWhileTyping))
            text.chop(1);
        footer->setText(text);
        footer->setCursorPosition(int(text.size()));
        beep();
    }
    // The document counts as modified on every footer edit, trimmed or not.
    if (m_doc)
        m_doc->modified = true;
}

void HeaderDialog::rememberComments()
{
    m_goodComments = m_comments->toPlainText();
    m_goodCaret = m_comments->textCursor().position();
}

void HeaderDialog::commentsChanged()
{
    if (m_checkingComments)
        return;
    // Too many lines, or any line too wide for kCommentWhileTyping, rejects the edit: typing a
    // 15th line when 14 are allowed restores the previous text.
    const QStringList lines = commentLines(m_comments->toPlainText());
    bool ok = lines.size() <= HeaderLimits::kMaxCommentLines;
    for (qsizetype i = 0; ok && i < lines.size(); ++i)
        ok = lightReportFits(LightBand::Summary, lines[i], HeaderLimits::kCommentWhileTyping);
    if (ok) {
        rememberComments();
        return;
    }
    // setPlainText triggers this slot again, so the flag blocks that second check; the caret is
    // clamped to the restored text's length.
    m_checkingComments = true;
    m_comments->setPlainText(m_goodComments);
    QTextCursor c = m_comments->textCursor();
    c.setPosition(std::min(m_goodCaret, int(m_goodComments.size())));
    m_comments->setTextCursor(c);
    m_checkingComments = false;
    beep();
}

void HeaderDialog::confirm()
{
    const ReportHeaderTexts texts = fieldTexts();
    const QStringList comments = commentLines(m_comments->toPlainText());
    // The document takes the texts and comments before the check below, so a failed check still
    // leaves them in the document.
    if (m_doc) {
        // Comments belong to the document as much as the header lines: a change must be saved.
        if (m_doc->reportComments != comments)
            m_doc->modified = true;
        setHeaderTexts(*m_doc, texts);
        m_doc->reportComments = comments;
    }
    // A failed check only informs the user: the dialog is still accepted, but the last-used header
    // is not saved and header edits do not mark the document modified.
    const LightHeaderCheck check = checkLightHeader(texts[HeaderText::Footer], comments, HeaderLimits::kFooterOnConfirm);
    if (!check.ok()) {
        informUser(this, m_ctx.text(check.messageKey()));
    } else {
        saveLastUsedHeader(m_ctx.settings(), texts);
        if (m_doc && m_headerEdited)
            m_doc->modified = true;
    }
    accept();
}

void HeaderDialog::cancel()
{
    // prepare reloads the editors from the document, or from the last-used header, so the typed
    // changes are dropped from the dialog.
    reject();
    // The next showing starts from the document again; so does this one's view of it.
    prepare(m_doc);
}

void HeaderDialog::loadDefaults()
{
    // Defaults are applied over the current texts. The comments are always cleared. Changes to the
    // first six texts set m_headerEdited, while only a footer change marks the document modified.
    ReportHeaderTexts t = fieldTexts();
    const ReportHeaderTexts before = t;
    loadDefaultHeader(m_ctx.settings(), t);
    setFieldTexts(t);
    m_comments->clear();
    if (t != before) {
        for (int i = 0; i < 6; ++i)
            if (t.texts[size_t(i)] != before.texts[size_t(i)])
                m_headerEdited = true;
        if (m_doc && t[HeaderText::Footer] != before[HeaderText::Footer])
            m_doc->modified = true;
    }
}

void HeaderDialog::saveDefaults()
{
    saveDefaultHeader(m_ctx.settings(), fieldTexts());
}

void HeaderDialog::chooseLogo()
{
    QStringList patterns;
    // The filter lists a pattern for each format Qt can read, such as "*.png".
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    const QString path = QFileDialog::getOpenFileName(this, m_ctx.text("OpenTitle_15"), QFileInfo(m_logoPath).path(),
                                                      QStringLiteral("(%1)").arg(patterns.join(u' ')));
    if (path.isEmpty())
        return;
    if (!insertLogo(path))
        informUser(this, m_ctx.text("msgNoPicture_35"));
}

bool HeaderDialog::insertLogo(const QString &path)
{
    // An image that can't be read returns false and leaves the logo as it was.
    const QImage image(path);
    if (image.isNull())
        return false;
    m_logo = image;
    // The absolute path is stored, so the constructor can find the file in the next session.
    m_logoPath = QFileInfo(path).absoluteFilePath();
    m_ctx.settings().writeString(kLogoSetting, m_logoPath);
    showLogo();
    emit logoChanged(m_logoPath);
    return true;
}

void HeaderDialog::clearLogo()
{
    m_logo = QImage();
    m_logoPath.clear();
    // An empty setting makes the constructor start without a logo.
    m_ctx.settings().writeString(kLogoSetting, QString());
    showLogo();
    emit logoChanged(QString());
}

void HeaderDialog::showLogo()
{
    if (m_logo.isNull()) {
        m_logoView->clear();
        return;
    }
    // Scaled to fit the label's contents, keeping the aspect ratio; a null logo clears the label.
    const QSize box = m_logoView->contentsRect().size();
    m_logoView->setPixmap(QPixmap::fromImage(m_logo.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

} // namespace dv
