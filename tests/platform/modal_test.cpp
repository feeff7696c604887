// The real Qt side of the modal seam: message boxes, file and font dialogs,
// the help viewer. A zero timer plays the user inside the nested loop.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/qt_file_names.h"
#include "platform/file_dialog.h"
#include "platform/font_dialog.h"
#include "platform/help.h"
#include "platform/host_support.h"
#include "platform/message_box.h"
#include "platform/modal.h"
#include "platform/qt_host.h"

namespace lw::test {
namespace {

bool WriteFile(const QString& path, const char* text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == qint64(std::strlen(text));
}

using ModalTest = QtHostTest;

template <class W> void WhenShown(std::function<void(W*)> act) {
    QTimer::singleShot(0, [act]() {
        W* w = qobject_cast<W*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr) << "no modal of the expected kind is open";
        act(w);
    });
}

int ClickOn(uint32_t style, QMessageBox::StandardButton which) {
    WhenShown<QMessageBox>([which](QMessageBox* box) {
        ASSERT_NE(box->button(which), nullptr);
        box->button(which)->click();
    });
    return MessageBox(nullptr, "text", "caption", style);
}

int Escape(uint32_t style) {
    WhenShown<QMessageBox>([](QMessageBox* box) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &esc);
    });
    return MessageBox(nullptr, "text", "caption", style);
}

TEST_F(ModalTest, MessageBoxShowsTextCaptionIconAndReturnsTheButton) {
    WhenShown<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->text(), "Autosave not enabled");
        EXPECT_EQ(box->windowTitle(), "User Input Error");
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(ModalDepth(), 1);
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(
        MessageBox(nullptr, "Autosave not enabled", "User Input Error", MB_OK | MB_ICONEXCLAMATION),
        IDOK);
    EXPECT_EQ(ModalDepth(), 0);

    const struct {
        uint32_t Style;
        QMessageBox::StandardButton Button;
        int Result;
    } clicks[] = {
        {MB_OKCANCEL, QMessageBox::Ok, IDOK},
        {MB_OKCANCEL, QMessageBox::Cancel, IDCANCEL},
        {MB_YESNO, QMessageBox::Yes, IDYES},
        {MB_YESNO, QMessageBox::No, IDNO},
        {MB_YESNOCANCEL, QMessageBox::Cancel, IDCANCEL},
        {MB_YESNOCANCEL, QMessageBox::No, IDNO},
    };
    for (const auto& c : clicks)
        EXPECT_EQ(ClickOn(c.Style, c.Button), c.Result) << c.Style;
    EXPECT_EQ(Escape(MB_YESNOCANCEL | MB_ICONQUESTION), IDCANCEL);
    EXPECT_EQ(Escape(MB_OK), IDOK);
    EXPECT_EQ(Escape(MB_YESNO), IDNO);
}

TEST_F(ModalTest, MessageBoxIconsAndDefaultButton) {
    const struct {
        uint32_t Style;
        QMessageBox::Icon Icon;
    } icons[] = {{MB_ICONSTOP, QMessageBox::Critical},
                 {MB_ICONQUESTION, QMessageBox::Question},
                 {MB_ICONINFORMATION, QMessageBox::Information},
                 {MB_OK, QMessageBox::NoIcon}};
    for (const auto& i : icons) {
        WhenShown<QMessageBox>([&i](QMessageBox* box) {
            EXPECT_EQ(box->icon(), i.Icon);
            box->button(QMessageBox::Ok)->click();
        });
        MessageBox(nullptr, "t", "c", i.Style);
    }
    WhenShown<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()),
                  box->button(QMessageBox::No));
        box->defaultButton()->click();
    });
    EXPECT_EQ(MessageBox(nullptr, "t", "c", MB_YESNO | MB_DEFBUTTON2), IDNO);
}

TEST_F(ModalTest, FileDialogsReturnTheChosenPathOrNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString existing = dir.filePath("old.tpz");
    ASSERT_TRUE(WriteFile(existing, "x"));
    WhenShown<QFileDialog>([&](QFileDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Open");
        EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_TRUE(d->nameFilters().join(" ").contains("*.tpz"));
        d->selectFile(existing);
        static_cast<QDialog*>(d)->accept();
    });
    TFileDialogRequest open;
    open.Mask = "*.tpz";
    open.Directory = dir.path().toStdString();
    const auto opened = FileDialog(nullptr, open);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(QFileInfo(QString::fromStdString(*opened)).canonicalFilePath(),
              QFileInfo(existing).canonicalFilePath());

    WhenShown<QFileDialog>([](QFileDialog* d) { d->reject(); });
    EXPECT_EQ(OpenFileDialog(nullptr, "*.*"), std::nullopt);

    // Save adds the mask's extension to a name typed without one.
    WhenShown<QFileDialog>([&](QFileDialog* d) {
        EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(d->windowTitle(), "Save As");
        d->selectFile(dir.filePath("fresh"));
        static_cast<QDialog*>(d)->accept();
    });
    TFileDialogRequest save;
    save.Kind = TFileDialogRequest::TKind::Save;
    save.Mask = "*.tpz";
    save.FileName = dir.filePath("untitled.tpz").toStdString();
    const auto saved = FileDialog(nullptr, save);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(QFileInfo(QString::fromStdString(*saved)).fileName(), "fresh.tpz");
}

// Names are the system's bytes: one that is not valid UTF-8 comes back from
// the dialog exactly as it went in, also when only the folder is kept.
TEST_F(ModalTest, FileDialogsKeepTheBytesOfNamesThatAreNoUtf8) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string name = NativeFileName(dir.path()) + "/caf\xE9-\xFF.tpz";
    { std::ofstream(name) << "x"; }
    TFileDialogRequest save;
    save.Kind = TFileDialogRequest::TKind::Save;
    save.Mask = "*.tpz";
    save.FileName = name;
    WhenShown<QFileDialog>([](QFileDialog* d) { static_cast<QDialog*>(d)->accept(); });
    EXPECT_EQ(FileDialog(nullptr, save), std::optional<std::string>(name));

    // A folder of such a name: Qt cannot list it, but a name typed for it
    // keeps the folder's bytes.
    const std::string folder = NativeFileName(dir.path()) + "/dossier-\xE9";
    EXPECT_EQ(ChosenFileName(QtFileName(folder) + "/new.tpz", folder + "/old.tpz", {}),
              folder + "/new.tpz");
    EXPECT_EQ(ChosenFileName(QtFileName(folder) + "/new.tpz", {}, folder), folder + "/new.tpz");
    EXPECT_EQ(ChosenFileName(QStringLiteral("/elsewhere/\u00e9.tpz"), name, {}),
              "/elsewhere/\xC3\xA9.tpz");
    EXPECT_EQ(NativeFileName(QtFileName("/a/\xC3\xA9")), "/a/\xC3\xA9");
    std::filesystem::remove(name); // Qt does not see it, so its folder cannot remove it
}

TEST_F(ModalTest, FontChooserReturnsTheChosenFontInPixels) {
    EXPECT_EQ(FontHeightOfPoints(12), -16);
    EXPECT_EQ(FontHeightOfPoints(99), -132);
    EXPECT_EQ(FontPointsOfHeight(-16), 12);
    EXPECT_EQ(FontPointsOfHeight(30), 23);
    EXPECT_EQ(FontPointsOfHeight(-1), 1);
    EXPECT_EQ(FontPointsOfHeight(0), 12);

    TFontRequest request;
    request.Font.FaceName = "Times New Roman";
    request.Font.Height = 30;
    request.Font.Underline = true;
    WhenShown<QFontDialog>([](QFontDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Select a Font");
        EXPECT_EQ(d->currentFont().pointSize(), 23);
        QFont f("Liberation Sans", 150); // beyond the largest size offered
        f.setWeight(QFont::Bold);
        f.setItalic(true);
        d->setCurrentFont(f);
        static_cast<QDialog*>(d)->accept();
    });
    const auto chosen = ChooseFont(nullptr, request);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->Height, FontHeightOfPoints(99)) << "sizes are limited to 1..99 points";
    EXPECT_EQ(chosen->Weight, 700);
    EXPECT_TRUE(chosen->Italic);
    EXPECT_TRUE(chosen->Underline) << "kept from the request";
    EXPECT_EQ(chosen->Width, 0);
    EXPECT_FALSE(chosen->FaceName.empty());

    WhenShown<QFontDialog>([](QFontDialog* d) { d->reject(); });
    EXPECT_EQ(ChooseFont(nullptr, request), std::nullopt);
}

TEST_F(ModalTest, FontChooserHidesTheEffectsAndWritingSystemAndTakesSizes1To99) {
    TFontRequest request;
    request.Font.FaceName = "Liberation Sans";
    request.Font.Height = -16;
    WhenShown<QFontDialog>([](QFontDialog* d) {
        int checkBoxes = 0, combos = 0;
        for (QCheckBox* c : d->findChildren<QCheckBox*>()) {
            ++checkBoxes;
            EXPECT_FALSE(c->isVisible()) << c->text().toStdString();
        }
        for (QComboBox* c : d->findChildren<QComboBox*>()) {
            ++combos;
            EXPECT_FALSE(c->isVisible()) << "the writing system";
        }
        EXPECT_EQ(checkBoxes, 2) << "Strikeout and Underline exist, hidden";
        EXPECT_EQ(combos, 1);
        for (QLabel* l : d->findChildren<QLabel*>()) {
            if (!l->isVisible()) continue;
            EXPECT_FALSE(l->text().contains("Writing", Qt::CaseInsensitive) ||
                         l->text().contains("Effects", Qt::CaseInsensitive))
                << l->text().toStdString();
        }
        QLineEdit* size = nullptr;
        for (QLineEdit* e : d->findChildren<QLineEdit*>())
            if (e->validator() && qobject_cast<const QIntValidator*>(e->validator())) size = e;
        ASSERT_NE(size, nullptr);
        struct TTyped {
            QString Text;
            bool Taken;
        };
        for (const TTyped& t : {TTyped{"99", true}, TTyped{"1", true}, TTyped{"100", false},
                                TTyped{"150", false}, TTyped{"0", false}}) {
            QString text = t.Text;
            int at = 0;
            EXPECT_EQ(size->validator()->validate(text, at) == QValidator::Acceptable, t.Taken)
                << t.Text.toStdString();
        }
        size->clear();
        for (QChar ch : QString("150")) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + (ch.unicode() - '0'), Qt::NoModifier,
                          QString(ch));
            QApplication::sendEvent(size, &key);
        }
        EXPECT_NE(size->text(), "150") << "the field refuses the third digit";
        d->reject();
    });
    EXPECT_EQ(ChooseFont(nullptr, request), std::nullopt);
}

// The text of a font this machine lacks is drawn in fontconfig's substitute;
// the chooser shows that face, and OK without a change keeps the file's name.
TEST_F(ModalTest, FontChooserShowsTheFaceTheTextIsDrawnIn) {
    TFontRequest request;
    request.Font.FaceName = "Times New Roman";
    request.Font.Height = 30;
    const QString drawn = QFontInfo(QFont("Times New Roman")).family();
    QString shown;
    WhenShown<QFontDialog>([&shown](QFontDialog* d) {
        shown = d->currentFont().family();
        static_cast<QDialog*>(d)->accept();
    });
    const auto chosen = ChooseFont(nullptr, request);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(shown.toStdString(), drawn.toStdString());
    EXPECT_EQ(chosen->FaceName, "Times New Roman");

    WhenShown<QFontDialog>([](QFontDialog* d) {
        d->setCurrentFont(QFont("DejaVu Sans Mono", 20));
        static_cast<QDialog*>(d)->accept();
    });
    const auto other = ChooseFont(nullptr, request);
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->FaceName, "DejaVu Sans Mono");
}

TEST_F(ModalTest, HelpViewerShowsTheFileOrSaysItCannotBeRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Lindwell.hlp");
    ASSERT_TRUE(WriteFile(path, "Lindwell user guide\nTools\n"));
    ShowHelp(nullptr, path.toStdString());
    EXPECT_NE(HelpViewerText().find("Lindwell user guide"), std::string::npos);
    const QString html = dir.filePath("guide.html");
    ASSERT_TRUE(WriteFile(html, "<html><body><h1>Guide</h1><p>Cross stitch</p></body></html>"));
    ShowHelp(nullptr, html.toStdString());
    EXPECT_NE(HelpViewerText().find("Cross stitch"), std::string::npos);
    EXPECT_EQ(HelpViewerText().find("<p>"), std::string::npos);
    const QString htmlHlp = dir.filePath("Guide.hlp"); // HTML under the help file's name
    ASSERT_TRUE(
        WriteFile(htmlHlp, "<!DOCTYPE html>\n<html><body><p>Back stitches</p></body></html>"));
    ShowHelp(nullptr, htmlHlp.toStdString());
    EXPECT_NE(HelpViewerText().find("Back stitches"), std::string::npos);
    EXPECT_EQ(HelpViewerText().find("<p>"), std::string::npos);
    ShowHelp(nullptr, dir.filePath("missing.hlp").toStdString());
    EXPECT_NE(HelpViewerText().find("cannot be opened"), std::string::npos);
    EXPECT_NE(HelpViewerText().find("missing.hlp"), std::string::npos);
}

TEST_F(ModalTest, HelpViewerWrapsAtWordsAndClosesWithItsButtonOrEscape) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Lindwell.hlp");
    ASSERT_TRUE(WriteFile(
        path, "A long line of the guide that goes on and on past the edge of the window.\n"));
    for (const bool byButton : {true, false}) {
        ShowHelp(nullptr, path.toStdString());
        QWidget* viewer = HelpViewerWindow();
        ASSERT_NE(viewer, nullptr);
        auto* browser = viewer->findChild<QTextBrowser*>();
        ASSERT_NE(browser, nullptr);
        EXPECT_EQ(browser->lineWrapMode(), QTextEdit::WidgetWidth);
        EXPECT_EQ(browser->wordWrapMode(), QTextOption::WordWrap);
        auto* buttons = viewer->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        QPushButton* close = buttons->button(QDialogButtonBox::Close);
        ASSERT_NE(close, nullptr);
        if (byButton) {
            close->click();
        } else {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(browser, &escape);
        }
        ProcessPendingEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(HelpViewerWindow(), nullptr) << (byButton ? "button" : "Escape");
        EXPECT_EQ(HelpViewerText(), "");
    }
}

} // namespace
} // namespace lw::test
