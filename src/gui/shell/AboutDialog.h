#pragma once
// Help, About: the product, its version and the maker's web site and support address.
#include <QDialog>
#include <functional>

class QLabel;

namespace dv {

class AppContext;

class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr const char *kWebSite = "https://www.dorvane.example/";
    static constexpr const char *kSupportMail = "support@dorvane.example";

    explicit AboutDialog(AppContext &ctx, QWidget *parent = nullptr);

    QLabel *mailLabel() const { return m_mail; }
    // Opens a link the way a click does; tests replace the opener.
    void openLink(QLabel *label, const QString &url);
    void setUrlOpener(std::function<bool(const QString &)> opener) { m_opener = std::move(opener); }

private:
    QLabel *makeLink(const QString &text, const QString &url);

    QLabel *m_web = nullptr;
    QLabel *m_mail = nullptr;
    std::function<bool(const QString &)> m_opener;
};

} // namespace dv
