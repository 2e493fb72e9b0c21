#pragma once
// The report header dialog (TfrmHeader): operator and test site, the instrument that measured,
// the report date, the logo, the page footer and the comments of the active document. The
// footer and each comment line must fit on one line of the light report: typing that would not
// fit is refused with a beep, and OK reports texts that came in too long from elsewhere.
#include <QDate>
#include <QDialog>
#include <QImage>

#include <array>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace dv {

class AppContext;
struct Document;
struct ReportHeaderTexts;

class HeaderDialog : public QDialog
{
    Q_OBJECT
public:
    HeaderDialog(AppContext &ctx, QWidget *parent = nullptr);

    // Header Setup: shows the dialog modally for doc (nullptr: no document is open).
    bool run(Document *doc);
    // Fills the fields for doc as each showing does (public for tests).
    void prepare(Document *doc);

    // The date the reports print ("qrlTestDate_30"); today when the dialog was made.
    QDate reportDate() const;

    QString logoPath() const { return m_logoPath; }
    QImage logo() const { return m_logo; }
    // Loads an image file as the logo and keeps its path in the settings ("LogoImage").
    bool insertLogo(const QString &path);
    void clearLogo();

    // The system beeps the dialog gave (a refused key or paste).
    int beepCount() const { return m_beeps; }

    // Buttons, for the program's commands and for tests.
    void confirm(); // OK
    void cancel();
    void loadDefaults();
    void saveDefaults();

signals:
    void logoChanged(const QString &path);

private:
    QLineEdit *edit(const char *name, int maxLength);
    ReportHeaderTexts fieldTexts() const;
    void setFieldTexts(const ReportHeaderTexts &t);
    void footerEdited();
    void commentsChanged();
    void rememberComments();
    void beep();
    void showLogo();
    void chooseLogo();

    AppContext &m_ctx;
    Document *m_doc = nullptr;
    std::array<QLineEdit *, 7> m_texts{}; // in the order of HeaderText
    QLineEdit *m_type = nullptr, *m_model = nullptr, *m_serial = nullptr, *m_producer = nullptr;
    QPlainTextEdit *m_comments = nullptr;
    QDateEdit *m_date = nullptr;
    QLabel *m_logoView = nullptr;
    QPushButton *m_ok = nullptr;
    QString m_logoPath;
    QImage m_logo;
    QString m_goodComments;
    int m_goodCaret = 0;
    bool m_checkingComments = false;
    bool m_headerEdited = false;
    int m_beeps = 0;
};

} // namespace dv
