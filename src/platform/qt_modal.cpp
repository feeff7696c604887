// The modal seam and its real runner on Qt: dialogs in nested event loops,
// message boxes, file and font dialogs, the help viewer.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

#include "platform/application.h"
#include "platform/core/qt_file_names.h"
#include "platform/help.h"
#include "platform/modal.h"
#include "platform/qt_dialog_host.h"
#include "platform/qt_window_host.h"

namespace lw {

int32_t& ModalDepthRef() {
    static int32_t depth = 0;
    return depth;
}

int32_t ModalDepth() {
    return ModalDepthRef();
}

namespace {

TModalRunner*& Installed() {
    static TModalRunner* runner = nullptr;
    return runner;
}

// The font chooser shows what the program takes from it: the effects
// (strike-out, underline) and the writing system are hidden, and a typed
// size outside the offered range is refused by the size field itself (Qt's
// chooser has no colour field).
void LimitFontDialog(QFontDialog& dialog, int minPoints, int maxPoints) {
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>())
        if (!group->findChildren<QCheckBox*>().isEmpty()) group->hide();
    for (QComboBox* writingSystem : dialog.findChildren<QComboBox*>()) {
        writingSystem->hide();
        for (QLabel* label : dialog.findChildren<QLabel*>())
            if (label->buddy() == writingSystem) label->hide();
    }
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
        if (qobject_cast<const QIntValidator*>(edit->validator()))
            edit->setValidator(new QIntValidator(minPoints, maxPoints, edit));
}

QWidget* OwnerWidget(TWindow* owner) {
    if (owner == nullptr || owner->Host() == nullptr || owner->Host()->Outer() == nullptr)
        return nullptr;
    return owner->Host()->Outer()->window();
}

// "*.tpz" -> "tpz"; "" for masks with no single extension.
QString ExtensionOfMask(const std::string& mask) {
    const QString m = QString::fromStdString(mask);
    if (!m.startsWith("*.") || m.contains(';')) return {};
    const QString ext = m.mid(2);
    if (ext.isEmpty() || ext.contains('*') || ext.contains('?')) return {};
    return ext;
}

QString FilterOfMask(const std::string& mask) {
    const QString m = QString::fromStdString(mask.empty() ? "*.*" : mask);
    if (m == "*.*" || m == "*") return QStringLiteral("All files (*)");
    QString patterns = m;
    patterns.replace(';', ' ');
    return QStringLiteral("%1 (%2)").arg(patterns, patterns);
}

// The help viewer's window; one for the process.
class THelpViewer : public QWidget {
public:
    THelpViewer() {
        setWindowTitle(QStringLiteral("Lindwell Help"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        browser_ = new QTextBrowser(this);
        browser_->setOpenExternalLinks(false);
        browser_->setOpenLinks(true);
        // Lines longer than the window break between words, never inside one.
        browser_->setLineWrapMode(QTextEdit::WidgetWidth);
        browser_->setWordWrapMode(QTextOption::WordWrap);
        layout->addWidget(browser_);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
        buttons->setContentsMargins(8, 0, 8, 8);
        QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
        layout->addWidget(buttons);
        resize(720, 560);
    }
    void Open(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            browser_->setPlainText(QStringLiteral("The help file \"%1\" cannot be opened: %2.")
                                       .arg(QDir::toNativeSeparators(path), file.errorString()));
            return;
        }
        // HTML by its name or by its first bytes (the guide is installed as
        // an HTML file under the help file's name).
        const QByteArray head = file.peek(512).trimmed().toLower();
        const QString suffix = QFileInfo(path).suffix().toLower();
        const bool html = suffix == "htm" || suffix == "html" ||
                          head.startsWith("<!doctype html") || head.startsWith("<html");
        if (html) {
            browser_->document()->setDefaultFont(browser_->font());
            browser_->setSearchPaths({QFileInfo(path).absolutePath()});
            browser_->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()),
                                QTextDocument::HtmlResource);
        } else {
            // The plain guide lines up its lists with spaces: a fixed font keeps them.
            browser_->document()->setDefaultFont(
                QFontDatabase::systemFont(QFontDatabase::FixedFont));
            browser_->setPlainText(QString::fromUtf8(file.readAll()));
        }
    }
    QTextBrowser* Browser() const { return browser_; }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
            close();
            return;
        }
        QWidget::keyPressEvent(e);
    }

private:
    QTextBrowser* browser_;
};

QPointer<THelpViewer>& HelpViewer() {
    static QPointer<THelpViewer> viewer;
    return viewer;
}

} // namespace

class TQtModalRunner final : public TModalRunner {
public:
    int32_t RunDialog(TDialog& dialog) override {
        const bool build = !dialog.IsCreated();
        dialog.result_ = IDCANCEL;
        dialog.running_ = true;
        if (build && !dialog.Create()) {
            dialog.running_ = false;
            return IDCANCEL;
        }
        TDialogHost* host = dialog.Host();
        if (dialog.running_ && host != nullptr && host->Alive()) {
            // SetupWindow may already have ended it.
            host->InExec = true;
            host->Widget()->setWindowModality(Qt::ApplicationModal);
            host->Widget()->exec();
            if (dialog.Host() == host && host->Alive()) host->InExec = false;
        }
        dialog.running_ = false;
        const int32_t result = dialog.result_;
        if (build) dialog.Destroy();
        return result;
    }

    int32_t RunMessageBox(TWindow* owner, const TMessageBoxRequest& request) override {
        if (!EnsureWidgetApplication()) return IDCANCEL;
        QMessageBox box(OwnerWidget(owner));
        box.setWindowTitle(QString::fromStdString(request.Caption));
        box.setText(QString::fromStdString(request.Text));
        switch (request.Style & kMbIconMask) {
        case MB_ICONSTOP:
            box.setIcon(QMessageBox::Critical);
            break;
        case MB_ICONQUESTION:
            box.setIcon(QMessageBox::Question);
            break;
        case MB_ICONEXCLAMATION:
            box.setIcon(QMessageBox::Warning);
            break;
        case MB_ICONINFORMATION:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
            break;
        }
        struct TButton {
            QMessageBox::StandardButton Qt;
            int32_t Id;
        };
        std::vector<TButton> buttons;
        switch (request.Style & kMbButtonsMask) {
        case MB_OKCANCEL:
            buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
            break;
        case MB_YESNOCANCEL:
            buttons = {{QMessageBox::Yes, IDYES},
                       {QMessageBox::No, IDNO},
                       {QMessageBox::Cancel, IDCANCEL}};
            break;
        case MB_YESNO:
            buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
            break;
        default:
            buttons = {{QMessageBox::Ok, IDOK}};
            break;
        }
        QMessageBox::StandardButtons set;
        for (const TButton& b : buttons)
            set |= b.Qt;
        box.setStandardButtons(set);
        const size_t def = (request.Style & MB_DEFBUTTON2) != 0 && buttons.size() > 1 ? 1 : 0;
        box.setDefaultButton(buttons[def].Qt);
        // Escape and the close box: Cancel where there is one, else OK or No.
        const auto escape = std::find_if(buttons.begin(), buttons.end(),
                                         [](const TButton& b) { return b.Id == IDCANCEL; });
        box.setEscapeButton(escape != buttons.end() ? escape->Qt : buttons.back().Qt);
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        for (const TButton& b : buttons)
            if (box.button(b.Qt) == clicked) return b.Id;
        return escape != buttons.end() ? IDCANCEL : buttons.back().Id;
    }

    std::optional<std::string> RunFileDialog(TWindow* owner,
                                             const TFileDialogRequest& request) override {
        if (!EnsureWidgetApplication()) return std::nullopt;
        const bool save = request.Kind == TFileDialogRequest::TKind::Save;
        QFileDialog dialog(OwnerWidget(owner));
        // The same dialog on every platform (and under test displays).
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setWindowTitle(QString::fromStdString(
            request.Caption.empty() ? (save ? "Save As" : "Open") : request.Caption));
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog.setNameFilter(FilterOfMask(request.Mask));
        if (save) {
            const QString ext = ExtensionOfMask(request.Mask);
            if (!ext.isEmpty()) dialog.setDefaultSuffix(ext);
        }
        if (!request.Directory.empty()) dialog.setDirectory(QtFileName(request.Directory));
        if (!request.FileName.empty()) {
            const QFileInfo info(QtFileName(request.FileName));
            if (request.Directory.empty() && info.path() != ".") dialog.setDirectory(info.path());
            dialog.selectFile(info.fileName());
        }
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty()) return std::nullopt;
        return ChosenFileName(files.front(), request.FileName, request.Directory);
    }

    std::optional<TFontSpec> RunFontDialog(TWindow* owner, const TFontRequest& request) override {
        if (!EnsureWidgetApplication()) return std::nullopt;
        QFont initial(QString::fromStdString(request.Font.FaceName));
        initial.setPointSize(std::clamp(FontPointsOfHeight(request.Font.Height), request.MinPoints,
                                        request.MaxPoints));
        initial.setWeight(static_cast<QFont::Weight>(
            std::clamp(request.Font.Weight == 0 ? 400 : request.Font.Weight, 1, 1000)));
        initial.setItalic(request.Font.Italic);
        // The face the text is drawn in: a name this machine lacks ("Times
        // New Roman") is shown as the family fontconfig gives for it, not as
        // the chooser's first entry, which OK would then put on the text.
        const QString drawnFamily = QFontInfo(initial).family();
        initial.setFamily(drawnFamily);
        QFontDialog dialog(initial, OwnerWidget(owner));
        dialog.setOption(QFontDialog::DontUseNativeDialog, true);
        dialog.setOption(QFontDialog::ScalableFonts, true);
        dialog.setWindowTitle(QString::fromStdString(request.Caption));
        LimitFontDialog(dialog, request.MinPoints, request.MaxPoints);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        const QFont chosen = dialog.selectedFont();
        TFontSpec result = request.Font;
        // An unchanged face keeps the name the file had.
        if (chosen.family() != drawnFamily) result.FaceName = chosen.family().toStdString();
        const int points = std::clamp(chosen.pointSize() > 0 ? chosen.pointSize() : 12,
                                      request.MinPoints, request.MaxPoints);
        result.Height = FontHeightOfPoints(points);
        result.Width = 0;
        result.Weight = chosen.weight();
        result.Italic = chosen.italic();
        return result;
    }

    void RunHelp(TWindow* owner, const std::string& path) override {
        if (!EnsureWidgetApplication()) return;
        QPointer<THelpViewer>& viewer = HelpViewer();
        if (!viewer) {
            viewer = new THelpViewer;
            viewer->setAttribute(Qt::WA_DeleteOnClose);
            if (QWidget* o = OwnerWidget(owner))
                viewer->move(o->geometry().topLeft() + QPoint(40, 40));
        }
        viewer->Open(QtFileName(path));
        viewer->show();
        viewer->raise();
        viewer->activateWindow();
    }
};

TModalRunner& QtModalRunner() {
    static TQtModalRunner runner;
    return runner;
}

TModalRunner& ModalRunner() {
    TModalRunner* installed = Installed();
    return installed != nullptr ? *installed : QtModalRunner();
}

TModalRunnerScope::TModalRunnerScope(TModalRunner& runner) : previous_(Installed()) {
    Installed() = &runner;
}

TModalRunnerScope::~TModalRunnerScope() {
    Installed() = previous_;
}

int32_t MessageBox(TWindow* owner, const std::string& text, const std::string& caption,
                   uint32_t style) {
    ++ModalDepthRef();
    const int32_t result = ModalRunner().RunMessageBox(owner, {text, caption, style});
    --ModalDepthRef();
    return result;
}

std::optional<std::string> FileDialog(TWindow* owner, const TFileDialogRequest& request) {
    ++ModalDepthRef();
    std::optional<std::string> result = ModalRunner().RunFileDialog(owner, request);
    --ModalDepthRef();
    return result;
}

std::optional<TFontSpec> ChooseFont(TWindow* owner, const TFontRequest& request) {
    ++ModalDepthRef();
    std::optional<TFontSpec> result = ModalRunner().RunFontDialog(owner, request);
    --ModalDepthRef();
    return result;
}

void ShowHelp(TWindow* owner, const std::string& path) {
    ModalRunner().RunHelp(owner, path);
}

int32_t FontHeightOfPoints(int32_t points) {
    return -static_cast<int32_t>(std::lround(points * 96.0 / 72.0));
}

int32_t FontPointsOfHeight(int32_t height) {
    if (height == 0) return 12; // the default character height of 16 pixels
    const int32_t pixels = height < 0 ? -height : height;
    return std::max<int32_t>(1, static_cast<int32_t>(std::lround(pixels * 72.0 / 96.0)));
}

QWidget* HelpViewerWindow() {
    return HelpViewer();
}

// For tests: the help viewer's text, empty when it is not open.
std::string HelpViewerText() {
    QPointer<THelpViewer>& viewer = HelpViewer();
    if (!viewer) return {};
    return viewer->Browser()->toPlainText().toStdString();
}

} // namespace lw
