#include "ruvo/app/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QUrl>
#include <algorithm>
#include <chrono>

#include "ruvo/app/drop_area.h"
#include "ruvo/app/drop_target.h"
#include "ruvo/app/dropped_path.h"
#include "ruvo/app/function_tab_widget.h"
#include "ruvo/app/gap_label.h"
#include "ruvo/app/translate.h"
#include "ruvo/app/typing_limit.h"
#include "ruvo/app/welcome_notice.h"
#include "ruvo/app/window_fonts.h"
#include "ruvo/app/window_frame.h"
#include "ruvo/documents/copy_plan.h"
#include "ruvo/documents/document_flow.h"
#include "ruvo/documents/name_rules.h"
#include "ruvo/documents/strong_password.h"
#include "ruvo/language/catalogue.h"
#include "ruvo/password/password_box.h"
#include "ruvo/password/password_store.h"
#include "ruvo/password/random_password.h"
#include "ruvo/platform/encoding.h"
#include "ruvo/platform/settings_file.h"
#include "ruvo/platform/settings_location.h"
#include "ruvo/wording/saved_password_words.h"
#include "ruvo/wording/strong_password_words.h"
#include "ui_main_window.h"

// The picture lives in a static library; its resources must be registered by name.
static void RegisterWindowResources() {
    Q_INIT_RESOURCE(app);
}

namespace ruvo::app {
namespace {

// Client area of the window: the outer 276 x 279 less a 3-pixel frame and a 20-pixel narrow
// title bar, as the window was laid out on the desktop it was designed for.
constexpr int kClientWidth = 270;
constexpr int kClientHeight = 253;

constexpr int kPasswordTypingLimit = static_cast<int>(password::kPasswordBoxLimit);
constexpr QChar kMaskCharacter = u'*';
constexpr int kPictureShrunkSide = 85;

// The password's colour while an own password is typed in; otherwise the theme's text colour.
constexpr QColor kEntryTextColour{255, 0, 0};

enum Page { kWelcomePage = 0, kEncryptionPage = 1, kDecryptionPage = 2, kSettingsPage = 3 };

// How long the outcome of one of several documents given together stays shown before the
// next one starts, so that each can be read in turn.
constexpr std::chrono::milliseconds kOutcomeShownFor{1000};

// The most message boxes EndRun answers, one within another, before it gives up on them.
constexpr int kMostNestedBoxes = 8;

// Beside the settings file: held by the first window of the user's that runs.
constexpr const char* kWindowSignName = "window.lock";

// The line end that follows every path of a list of several dropped together.
constexpr std::string_view kListLineEnd = "\r\n";

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The document flows the drop targets run unless a test puts others in place.
documents::DocumentOutcome EncryptRequested(const FlowRunner::Request& request) {
    return documents::EncryptDocument(request.path, request.password, request.options);
}

documents::DocumentOutcome DecryptRequested(const FlowRunner::Request& request) {
    return documents::DecryptDocument(request.path, request.password, request.options);
}

// Draws the password box's hidden characters as asterisks.
class AsteriskMaskStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) {
            return kMaskCharacter.unicode();
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Password bytes that are not valid GB18030 (a settings value edited by hand or cut short)
// lose their broken tail rather than the whole password.
QString PasswordFromGb18030(const std::string& bytes) {
    constexpr std::size_t kLongestCharacter = 4;
    for (std::size_t cut = 0; cut <= kLongestCharacter && cut <= bytes.size(); ++cut) {
        if (const auto utf8 =
                platform::Gb18030ToUtf8(std::string_view(bytes).substr(0, bytes.size() - cut))) {
            return FromUtf8(*utf8);
        }
    }
    return {};
}

// Several dropped paths as one text, as the drop of a list is delivered on the system the window
// was first made for: every path followed by CR LF, the last one included.
std::string ListText(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths) {
        text += path;
        text += kListLineEnd;
    }
    return text;
}

// The status line is one line and does not wrap: a text too wide for it ends in a visible
// "…", and its tooltip holds the whole of it.
QString FittedStatus(const QLabel& statusLine, const QString& text) {
    return statusLine.fontMetrics().elidedText(text, Qt::ElideRight,
                                               statusLine.contentsRect().width());
}

// A running flow's status keeps its percentage in sight: a document name too long for the
// line loses its middle rather than the line its end.
QString ProgressLine(const QLabel& statusLine, const QString& words, const QString& document,
                     const QString& percent) {
    const QFontMetrics metrics = statusLine.fontMetrics();
    const int room = statusLine.contentsRect().width() -
                     metrics.horizontalAdvance(words.arg(QString(), percent));
    return words.arg(metrics.elidedText(document, Qt::ElideMiddle, std::max(room, 0)), percent);
}

// The name of the file at a path in the file system's encoding.
QString FileName(const std::string& path) {
    return QFileInfo(PathText(path)).fileName();
}

void OpenInFileManager(const QUrl& folder) {
    QDesktopServices::openUrl(folder);
}

}  // namespace

MainWindow::MainWindow(MessagePresenter presenter, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::MainWindow>()),
      presenter_(std::move(presenter)),
      dropZone_(*this) {
    RegisterWindowResources();
    ui_->setupUi(this);
    UseWindowFonts();
    ApplyWindowFrame(*this);
    setFixedSize(kClientWidth, kClientHeight);
    CentreOnPrimaryScreen(*this);

    // The labels over the settings page's boxes let clicks through to them. The status line
    // keeps the mouse, for the tooltip that shows a text too long for it.
    for (QLabel* label : std::initializer_list<QLabel*>{
             ui_->passwordCoverLabel, ui_->ownPasswordHintLabel, ui_->secretStoreNoteLabel,
             ui_->extensionHintLabel, ui_->creditsLabel}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The format hint's gap holds the extension box, with a little air after it.
    constexpr int kGapClearance = 4;
    ui_->extensionHintLabel->SetGapEnd(ui_->extensionEdit->geometry().right() + 1 -
                                       ui_->extensionHintLabel->x() + kGapClearance);
    SetUpPictures();
    SetUpPasswordBox();
    SetUpAccessibleTexts();
    // The title and the status line, like the password buttons' faces, are the wording table's;
    // the form holds them only for the designer's view.
    setWindowTitle(Translate(wording::Text::WelcomeTitle));
    SetStatus(Translate(wording::Text::Ready));
    ui_->secretStoreNoteLabel->setText(Translate(wording::Text::SecretStoreUnavailable));

    encryptionTarget_ = new DropTarget(QStringLiteral("encryptDropTarget"), ui_->encryptDropGroup);
    decryptionTarget_ = new DropTarget(QStringLiteral("decryptDropTarget"), ui_->decryptDropGroup);
    flowRunner_ = new FlowRunner(*ui_->flowProgressBar, this);
    connect(flowRunner_, &FlowRunner::finished, this, &MainWindow::OnFlowFinished);
    connect(flowRunner_, &FlowRunner::progressShown, this, &MainWindow::ShowProgress);
    // Esc stops a running flow, or a command line's documents between two of them; at any
    // other time the window takes no notice of it.
    cancelShortcut_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    cancelShortcut_->setObjectName(QStringLiteral("cancelFlowShortcut"));
    cancelShortcut_->setEnabled(false);
    connect(cancelShortcut_, &QShortcut::activated, this, &MainWindow::CancelRun);
    // A click on the status line opens the folder of the copy it reports.
    ui_->statusLabel->installEventFilter(this);
    SetFolderOpener(&OpenInFileManager);
    SetDropFlows(&EncryptRequested, &DecryptRequested);
    nextDocument_.setSingleShot(true);
    nextDocument_.setInterval(kOutcomeShownFor);
    ConnectHandlers();
}

MainWindow::~MainWindow() {
    // The targets hand the zone back before it goes.
    encryptionTarget_->Disarm();
    decryptionTarget_->Disarm();
}

// Set before anything measures a text: the places assume these fonts. A control with a style
// sheet takes the application's font rather than its parent's, so each one is given its own.
void MainWindow::UseWindowFonts() {
    const QFont font = WindowFont();
    setFont(font);
    for (QWidget* control : findChildren<QWidget*>()) {
        if (!control->testAttribute(Qt::WA_SetFont)) {
            control->setFont(font);
        }
    }
    ui_->creditsLabel->setFont(CreditsFont());
    // The longest password the user can type stands whole, nothing scrolled out at the left.
    ui_->passwordEdit->setFont(
        FittingLayoutFont(TextRoom(*ui_->passwordEdit), kPasswordTypingLimit));
}

void MainWindow::SetUpPictures() {
    const QPixmap picture(QStringLiteral(":/ruvo/decoration.jpg"));
    const QPixmap shrunk = picture.scaled(kPictureShrunkSide, kPictureShrunkSide,
                                          Qt::KeepAspectRatio, Qt::SmoothTransformation);
    for (QLabel* box : {ui_->encryptPicture, ui_->decryptPicture}) {
        box->setPixmap(shrunk);
    }
    // The drop areas are drawn as the theme draws an input box, white with black text in a
    // light one; roles rather than colours, so that they follow a dark theme and its changes.
    for (QGroupBox* group : {ui_->encryptDropGroup, ui_->decryptDropGroup}) {
        group->setBackgroundRole(QPalette::Base);
        group->setForegroundRole(QPalette::Text);
    }
}

void MainWindow::SetUpPasswordBox() {
    auto* style = new AsteriskMaskStyle();
    style->setParent(this);
    ui_->passwordEdit->setStyle(style);
    typingLimit_ = new TypingLimit(kPasswordTypingLimit, *ui_->passwordEdit);
    ui_->passwordEdit->setValidator(typingLimit_);
    RenderPasswordControls();
    // The definition holds the built-in default; the settings file may name another.
    SetPassword(password::DefaultPassword());
}

void MainWindow::SetUpAccessibleTexts() {
    using wording::Text;
    // Buttons and check boxes are named by their captions, the tab headers by their titles;
    // the pictures are decoration and stay nameless. The status line's name is its whole text,
    // set with it.
    const struct {
        QWidget* control;
        std::optional<Text> name;
        std::optional<Text> description;
    } rows[] = {
        {ui_->passwordEdit, Text::PasswordBoxName, Text::PasswordBoxDescription},
        {ui_->nameEdit, Text::NameBoxName, Text::NameBoxDescription},
        {ui_->extensionEdit, Text::ExtensionBoxName, Text::ExtensionBoxDescription},
        {ui_->flowProgressBar, Text::ProgressName, Text::ProgressDescription},
        {ui_->statusLabel, std::nullopt, Text::StatusLineDescription},
        {ui_->deleteAfterEncryptCheck, std::nullopt, Text::DeleteAfterEncryptDescription},
        {ui_->deleteAfterDecryptCheck, std::nullopt, Text::DeleteAfterDecryptDescription},
        {ui_->strongEncryptionCheck, std::nullopt, Text::StrongEncryptionDescription},
        {ui_->randomPasswordButton, std::nullopt, Text::RandomPasswordDescription},
        {ui_->ownPasswordButton, std::nullopt, Text::OwnPasswordDescription},
        {ui_->lockButton, std::nullopt, Text::LockDescription},
        {ui_->encryptDropGroup, Text::ChooseDocumentToEncrypt, Text::DropAreaDescription},
        {ui_->decryptDropGroup, Text::ChooseDocumentToDecrypt, Text::DropAreaDescription},
    };
    for (const auto& row : rows) {
        if (row.name) {
            row.control->setAccessibleName(Translate(*row.name));
        }
        if (row.description) {
            row.control->setAccessibleDescription(Translate(*row.description));
        }
    }
}

void MainWindow::ConnectHandlers() {
    connect(ui_->functionTabs, &FunctionTabWidget::headerClicked, this,
            &MainWindow::OnFunctionTabClicked);
    connect(ui_->randomPasswordButton, &QPushButton::clicked, this,
            &MainWindow::OnRandomPasswordClicked);
    connect(ui_->showPasswordButton, &QPushButton::clicked, this,
            &MainWindow::OnShowPasswordClicked);
    connect(ui_->ownPasswordButton, &QPushButton::clicked, this, &MainWindow::OnOwnPasswordClicked);
    connect(ui_->lockButton, &QPushButton::clicked, this, &MainWindow::OnLockClicked);
    connect(ui_->strongEncryptionCheck, &QCheckBox::toggled, this,
            &MainWindow::OnStrongChoiceToggled);
    connect(&nextDocument_, &QTimer::timeout, this, &MainWindow::RunNextDocument);
    connect(encryptionTarget_, &DropTarget::filesDropped, this,
            [this](const std::vector<std::string>& paths) {
                RunDropFlow(documents::Operation::Encryption, encryptFlow_, encryptedCopyToReplace_,
                            *ui_->deleteAfterEncryptCheck, paths);
            });
    connect(decryptionTarget_, &DropTarget::filesDropped, this,
            [this](const std::vector<std::string>& paths) {
                RunDropFlow(documents::Operation::Decryption, decryptFlow_, decryptedCopyToReplace_,
                            *ui_->deleteAfterDecryptCheck, paths);
            });
    connect(ui_->encryptDropGroup, &DropArea::documentRequested, this,
            [this] { OpenChosenDocument(wording::Text::ChooseDocumentToEncrypt); });
    connect(ui_->decryptDropGroup, &DropArea::documentRequested, this,
            [this] { OpenChosenDocument(wording::Text::ChooseDocumentToDecrypt); });
}

void MainWindow::OnMainWindowCreated() {
    presenter_(WelcomeNotice());
    ui_->functionTabs->setCurrentIndex(kWelcomePage);
    const password::SavedPassword saved = keeper_.Load();
    const std::optional<std::string>& path = keeper_.SettingsPath();
    const bool strong = path && password::LoadStrongChoice(*path);
    {
        const QSignalBlocker restoring(ui_->strongEncryptionCheck);
        ui_->strongEncryptionCheck->setChecked(strong);
    }
    if (strong) {
        RestoreKeptPassword();
    } else if (saved.Restores()) {
        SetPassword(saved.password);
    }
    // The password in use is saved at once: a drop may encrypt with it and delete the original
    // before the window closes, and the window may never close normally. An empty one is none.
    // Written even when the file holds it, so that a file that takes no write is said now. With
    // strong encryption the secret store holds it already, and the file only the default's form,
    // whatever it held before.
    std::optional<password::KeepResult> startKeep;
    if (!Password().empty()) {
        startKeep =
            keeper_.Keep(strong ? std::string() : Password(), password::HeldPassword::Rewritten);
    }
    RenderStrongChoice();
    WarnAboutSettings(saved, startKeep);
    WarnAboutOtherWindow();
}

// One warning at most: a settings folder of another user's is untrusted and takes no save.
void MainWindow::WarnAboutSettings(const password::SavedPassword& saved,
                                   const std::optional<password::KeepResult>& startKeep) {
    const std::optional<std::string>& path = keeper_.SettingsPath();
    if (!path) {
        return;
    }
    // A file passed over, or one that emptied the password box: the user learns why before
    // anything is encrypted.
    const bool emptied = saved.Restores() && saved.status != password::SavedPasswordStatus::Found;
    std::optional<wording::Text> why;
    if (platform::IsUntrusted(saved.status) || emptied) {
        why = wording::SavedPasswordWords(saved.status);
    } else if (platform::InOtherUsersFolder(*path)) {
        why = wording::Text::SettingsInOtherUsersFolder;
    } else if (startKeep && startKeep->outcome == password::KeepOutcome::Failed) {
        why = wording::Text::SettingsNotWritable;
    } else if (startKeep) {
        why = wording::NotKeptWords(startKeep->outcome);
    }
    if (why) {
        ShowWarning(WithSettingsPath(*why), Translate(wording::Text::UntrustedSettingsTitle));
    }
}

void MainWindow::WarnAboutOtherWindow() {
    const std::optional<std::string>& path = keeper_.SettingsPath();
    if (!path || platform::InOtherUsersFolder(*path)) {
        return;
    }
    const QFileInfo settings(PathText(*path));
    if (!settings.dir().exists()) {
        return;  // nothing was saved, so there is nothing to share
    }
    auto sign =
        std::make_unique<QLockFile>(settings.dir().filePath(QLatin1String(kWindowSignName)));
    // A window runs for hours: only a sign whose process is gone is stale.
    sign->setStaleLockTime(0);
    if (sign->tryLock(0)) {
        windowSign_ = std::move(sign);
    } else if (sign->error() == QLockFile::LockFailedError) {
        ShowWarning(WithSettingsPath(wording::Text::OtherWindowRunning),
                    Translate(wording::Text::UntrustedSettingsTitle));
    }
}

QString MainWindow::WithSettingsPath(wording::Text why) const {
    // Without a home folder there is no path to give.
    const std::optional<std::string>& path = keeper_.SettingsPath();
    return path ? Translate(why) + u'\n' + PathText(*path) : Translate(why);
}

password::KeepResult MainWindow::KeepPassword() {
    return keeper_.Keep(Password());
}

bool MainWindow::PasswordKept(const std::string& password) {
    return Strong() ? KeepInSecretStore(password).kept() : keeper_.Keep(password).kept();
}

password::SecretKeepResult MainWindow::KeepInSecretStore(const std::string& password) {
    const password::SecretKeepResult result = secretKeeper_.Keep(password);
    secretStatus_ = result.status;
    static_cast<void>(keeper_.Keep({}));
    RenderStrongChoice();
    return result;
}

void MainWindow::KeepInSecretStoreTelling(const std::string& password) {
    // The settings page says when no secret store answers; a box at every choice would not.
    if (KeepInSecretStore(password).outcome == password::KeepOutcome::Overtaken) {
        ShowWarning(Translate(wording::Text::SecretKeptByOtherWindow),
                    Translate(wording::Text::UntrustedSettingsTitle));
    }
}

void MainWindow::KeepChosenPassword() {
    if (Strong()) {
        KeepInSecretStoreTelling(Password());
        return;
    }
    if (const std::optional<wording::Text> why = wording::NotKeptWords(KeepPassword().outcome)) {
        ShowWarning(WithSettingsPath(*why), Translate(wording::Text::UntrustedSettingsTitle));
    }
}

std::string MainWindow::PasswordInUse() const {
    // Half typed, an own password is not yet the one in use: what encrypted the documents so
    // far is kept rather than replaced by it (or, for an empty box, by the default).
    return passwordControls_.entering ? passwordBeforeEntry_ : Password();
}

void MainWindow::SavePasswordNow() {
    static_cast<void>(PasswordKept(PasswordInUse()));
}

void MainWindow::RestoreKeptPassword() {
    const password::KeptPassword kept = secretKeeper_.Load();
    secretStatus_ = kept.status;
    if (kept.status == platform::SecretStatus::Kept) {
        SetPassword(kept.password);
    }
}

bool MainWindow::Strong() const {
    return ui_->strongEncryptionCheck->isChecked();
}

void MainWindow::OnStrongChoiceToggled(bool strong) {
    // A choice the settings file does not take would be lost at the next start, and with it
    // the place the password is kept: the box goes back to what the file says.
    const std::optional<std::string>& path = keeper_.SettingsPath();
    if (!path || password::SaveStrongChoice(*path, strong) != platform::FileError::None) {
        const QSignalBlocker undoing(ui_->strongEncryptionCheck);
        ui_->strongEncryptionCheck->setChecked(!strong);
        ShowWarning(WithSettingsPath(wording::Text::SettingsNotWritable),
                    Translate(wording::Text::UntrustedSettingsTitle));
        return;
    }
    if (strong) {
        // With no other window running, a password the store holds was left by an earlier
        // session of this user's, and is this window's to replace.
        if (windowSign_) {
            static_cast<void>(secretKeeper_.Load());
        }
        KeepInSecretStoreTelling(PasswordInUse());
        return;
    }
    secretStatus_.reset();
    RenderStrongChoice();
    if (const std::optional<wording::Text> why =
            wording::NotKeptWords(keeper_.Keep(PasswordInUse()).outcome)) {
        ShowWarning(WithSettingsPath(*why), Translate(wording::Text::UntrustedSettingsTitle));
    }
}

void MainWindow::RenderStrongChoice() {
    const bool notKept = Strong() && secretStatus_ == platform::SecretStatus::Unavailable;
    ui_->secretStoreNoteLabel->setVisible(notKept && !passwordControls_.entering);
    ui_->randomPasswordButton->setAccessibleDescription(
        Translate(Strong() ? wording::Text::StrongRandomPasswordDescription
                           : wording::Text::RandomPasswordDescription));
}

void MainWindow::EndRun() {
    if (endRequested_) {
        return;
    }
    endRequested_ = true;
    DropDocumentsToRun();
    SavePasswordNow();
    // Each box waiting for the user returns as its Esc would answer it, once this handler has
    // returned to the box's own event loop.
    for (int box = 0; box < kMostNestedBoxes; ++box) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == this || !modal->close()) {
            break;
        }
    }
    if (flowRunner_->IsRunning()) {
        flowRunner_->Cancel();
        closeRequested_ = true;  // carried out when the flow has stopped
        return;
    }
    close();
}

void MainWindow::SetStatus(const QString& text) {
    ui_->statusLabel->setText(FittedStatus(*ui_->statusLabel, text));
    ui_->statusLabel->setToolTip(text);
    // A screen reader reads the whole text, not the cut one.
    ui_->statusLabel->setAccessibleName(text);
    // A new status reports no copy until OfferCopy says it does.
    copyFolder_.clear();
    ui_->statusLabel->unsetCursor();
    ui_->statusLabel->repaint();
}

void MainWindow::OnFunctionTabClicked(int index) {
    switch (index) {
        case kWelcomePage:
            setWindowTitle(Translate(wording::Text::WelcomeTitle));
            break;
        case kEncryptionPage:
            decryptionTarget_->Disarm();
            encryptionTarget_->Arm(dropZone_);
            setWindowTitle(Translate(wording::Text::EncryptionChosen));
            break;
        case kDecryptionPage:
            encryptionTarget_->Disarm();
            decryptionTarget_->Arm(dropZone_);
            setWindowTitle(Translate(wording::Text::DecryptionChosen));
            break;
        case kSettingsPage:
            setWindowTitle(Translate(wording::Text::SettingsChosen));
            break;
        default:
            return;
    }
    SetStatus(Translate(wording::Text::Ready));
}

void MainWindow::RunDocuments(documents::Operation operation, const std::vector<std::string>& paths,
                              Turn turn) {
    const bool othersFirst =
        !documentsToRun_.empty() || nextDocument_.isActive() || flowRunner_->IsRunning();
    std::deque<DocumentToRun> given;
    for (const std::string& path : paths) {
        given.push_back({operation, path});
    }
    const auto place = turn == Turn::BeforeOthers ? documentsToRun_.begin() : documentsToRun_.end();
    documentsToRun_.insert(place, given.begin(), given.end());
    // A running flow starts the next document when it ends.
    if (!othersFirst) {
        RunNextDocument();
    }
}

void MainWindow::RunNextDocument() {
    if (documentsToRun_.empty()) {
        return;
    }
    // A question or a message is open: the documents wait until it is answered.
    if (QApplication::activeModalWidget() != nullptr) {
        nextDocument_.start();
        return;
    }
    DocumentToRun next = std::move(documentsToRun_.front());
    documentsToRun_.pop_front();
    const bool encrypting = next.operation == documents::Operation::Encryption;
    const int page = encrypting ? kEncryptionPage : kDecryptionPage;
    if (ui_->functionTabs->currentIndex() != page) {
        ui_->functionTabs->Choose(page);
    }
    // Each document on its own, as if it alone had been dropped: the window's rule of one
    // document per drop holds, and the drop's own way runs it.
    emit(encrypting ? encryptionTarget_ : decryptionTarget_)->filesDropped({next.path});
}

void MainWindow::SetDropFlows(FlowRunner::Flow encrypt, FlowRunner::Flow decrypt) {
    encryptFlow_ = std::move(encrypt);
    decryptFlow_ = std::move(decrypt);
}

void MainWindow::SetCopyProbes(CopyProbe encrypt, CopyProbe decrypt) {
    encryptedCopyToReplace_ = std::move(encrypt);
    decryptedCopyToReplace_ = std::move(decrypt);
}

void MainWindow::SetDocumentChooser(DocumentChooser chooser) {
    chooseDocument_ = std::move(chooser);
}

void MainWindow::OpenChosenDocument(wording::Text title) {
    // Nothing is asked that a drop would not take: while no target is armed or a flow runs,
    // or while an own password is typed (which is said before the choosing, not after it).
    if (!dropZone_.IsOpen() || RefusedWhileEnteringPassword()) {
        return;
    }
    const QUrl chosen = chooseDocument_(*this, Translate(title));
    if (!chosen.isLocalFile()) {
        return;
    }
    dropZone_.Deliver({DroppedPath(chosen)});
}

bool MainWindow::RefusedForEmptyPassword(documents::Operation operation,
                                         const std::string& password) {
    // The empty password keys DES with zeros: a copy made so protects nothing. Decrypting with
    // it stays open, for copies others made so.
    if (operation != documents::Operation::Encryption || !password.empty()) {
        return false;
    }
    RefuseEncryption(wording::Text::EncryptionNeedsPassword);
    return true;
}

bool MainWindow::RefusedForStrongEncryption(documents::Operation operation,
                                            const std::string& password) {
    if (operation != documents::Operation::Encryption || !Strong()) {
        return false;
    }
    // The default password stands in every copy of the program: a strong copy under it would
    // be strong against nobody.
    std::optional<wording::Text> why;
    // Its full-width spelling keys alike, and is as well known.
    if (documents::KeysAlike(password, password::kBuiltInDefaultPassword) ||
        documents::KeysAlike(password, DefaultPassword())) {
        why = wording::Text::StrongNeedsOwnPassword;
    } else {
        why = wording::StrongPasswordWords(documents::StrongPasswordBytes(password).refusal);
    }
    if (!why) {
        return false;
    }
    RefuseEncryption(*why);
    return true;
}

void MainWindow::RefuseEncryption(wording::Text why) {
    DropDocumentsToRun();
    ShowWarning(Translate(why), Translate(wording::Text::EmptyPasswordTitle));
    ui_->functionTabs->Choose(kSettingsPage);
}

std::string MainWindow::DefaultPassword() const {
    const std::optional<std::string>& path = keeper_.SettingsPath();
    return path ? password::DefaultPassword(*path) : std::string(password::kBuiltInDefaultPassword);
}

bool MainWindow::RefusedWhileEnteringPassword() {
    // While an own password is being typed, the box holds none or half of one: a document
    // encrypted with it could not be decrypted by the password the user means to save.
    if (!passwordControls_.entering) {
        return false;
    }
    ShowWarning(Translate(wording::Text::SaveOwnPasswordFirst),
                Translate(wording::Text::RefusalTitle));
    return true;
}

void MainWindow::SetFolderOpener(FolderOpener opener) {
    openFolder_ = std::move(opener);
}

void MainWindow::RunDropFlow(documents::Operation operation, const FlowRunner::Flow& flow,
                             const CopyProbe& copyToReplace, const QCheckBox& deleteOption,
                             const std::vector<std::string>& paths) {
    if (paths.size() != 1) {
        RefuseSeveralDocuments(operation, paths);
        return;
    }
    FlowRunner::Request request;
    request.path = paths.front();
    // The boxes show what was dropped before anything is asked or written, and keep it while
    // a long flow runs.
    ShowNameParts(request.path);
    request.password = Password();
    if (RefusedForEmptyPassword(operation, request.password) ||
        RefusedForStrongEncryption(operation, request.password)) {
        return;
    }
    const bool strongEncryption = operation == documents::Operation::Encryption && Strong();
    request.options.format =
        strongEncryption ? documents::Format::Strong : documents::Format::Exchange;
    request.options.deleteOriginal = deleteOption.isChecked();
    // The password that encrypts a document is saved before the document may go: a document
    // is deleted only where its password can be found again.
    deletionWithheld_ = false;
    if (operation == documents::Operation::Encryption && !PasswordKept(request.password) &&
        request.options.deleteOriginal) {
        request.options.deleteOriginal = false;
        deletionWithheld_ = true;
    }
    // Asked before anything is written. Without the user's 是 the flow leaves the file alone
    // and reports that it did.
    if (const std::optional<std::string> copy = copyToReplace(request.path)) {
        request.options.replaceExisting = MayReplace(*copy);
    }
    // The run ended while the question waited: nothing more is started.
    if (endRequested_) {
        return;
    }
    // The window keeps drawing while the flow runs, but takes no input and no drop until its
    // outcome is shown.
    SetBusy(true);
    runningOperation_ = operation;
    runningStrong_ = strongEncryption;
    runningDocument_ = FileName(request.path);
    flowRunner_->Start(flow, std::move(request));
}

void MainWindow::OnFlowFinished(const documents::DocumentOutcome& outcome) {
    // Cancelling stops the run, not only its current document: CancelRun has dropped the rest.
    // Documents still to come keep the window busy while this outcome is shown.
    const bool moreToRun = !documentsToRun_.empty() && !closeRequested_;
    SetBusy(moreToRun);
    wording::OutcomeWords words = wording::WordsFor(outcome);
    if (deletionWithheld_ && outcome.end == documents::FlowEnd::CopyWritten) {
        words.statuses.push_back(wording::Text::OriginalNotDeleted);
        words.reason = wording::Text::PasswordNotSavedOriginalKept;
    }
    deletionWithheld_ = false;
    // The outcome, message boxes included, is shown here on the window's own thread.
    ShowWords(words, runningDocument_);
    if (outcome.end == documents::FlowEnd::CopyWritten) {
        OfferCopy(outcome.copyPath);
    }
    if (closeRequested_) {
        close();
        return;
    }
    if (moreToRun) {
        nextDocument_.start();
    }
}

void MainWindow::DropDocumentsToRun() {
    documentsToRun_.clear();
    nextDocument_.stop();
}

void MainWindow::CancelRun() {
    // Between two documents no flow runs: the window is only busy because more were to come.
    const bool betweenDocuments = nextDocument_.isActive();
    DropDocumentsToRun();
    if (betweenDocuments) {
        SetBusy(false);
        return;
    }
    flowRunner_->Cancel();
}

void MainWindow::ShowProgress(int percent) {
    // Nothing of a strong encryption is done while its key is derived from the password, the
    // first time the password is used: a second or so.
    if (runningStrong_ && percent == 0) {
        SetStatus(Translate(wording::Text::DerivingKey));
        return;
    }
    const QString words = Translate(wording::RunningWords(runningOperation_));
    const QString done = QString::number(percent);
    SetStatus(ProgressLine(*ui_->statusLabel, words, runningDocument_, done));
    ui_->statusLabel->setToolTip(words.arg(runningDocument_, done));
}

void MainWindow::OfferCopy(const std::string& copyPath) {
    const QFileInfo copy(PathText(copyPath));
    copyFolder_ = copy.absolutePath();
    ui_->statusLabel->setToolTip(ui_->statusLabel->toolTip() + u'\n' +
                                 QDir::toNativeSeparators(copy.absoluteFilePath()));
    ui_->statusLabel->setCursor(Qt::PointingHandCursor);
}

void MainWindow::SetBusy(bool busy) {
    // Disabling the focused control would leave the keyboard nowhere, and it would stay there
    // after the flow.
    if (busy) {
        focusBeforeBusy_ = focusWidget();
    }
    ui_->functionTabs->setEnabled(!busy);
    ui_->nameEdit->setEnabled(!busy);
    dropZone_.SetBusy(busy);
    if (!busy && focusBeforeBusy_ != nullptr && focusBeforeBusy_->isVisible()) {
        focusBeforeBusy_->setFocus(Qt::OtherFocusReason);
    }
    cancelShortcut_->setEnabled(busy);
}

// One document at a time. The name boxes and the name rules see the list as one text, so the
// boxes show the last name with the list's line end, and a last name the rules refuse is
// refused as a single one would be.
void MainWindow::RefuseSeveralDocuments(documents::Operation operation,
                                        const std::vector<std::string>& paths) {
    const std::string listText = ListText(paths);
    ShowNameParts(listText);
    const documents::CopyPlan plan =
        documents::PlanCopy(operation, listText, platform::NativePathStyle());
    if (plan.refusal != documents::NameRefusal::None) {
        documents::DocumentOutcome refused;
        refused.operation = operation;
        refused.end = documents::FlowEnd::Refused;
        refused.refusal = plan.refusal;
        ShowWords(wording::WordsFor(refused));
        return;
    }
    ShowWords(wording::SeveralDocumentsWords(operation));
}

bool MainWindow::MayReplace(const std::string& copyPath) {
    const QString name = FileName(copyPath);
    const MessageBoxRequest question{
        .text = Translate(wording::Text::ReplaceQuestion).arg(name),
        .title = Translate(wording::Text::ReplaceTitle),
        .icon = MessageBoxRequest::Icon::Question,
        .buttons = MessageBoxRequest::Buttons::YesNo,
        .owner = this,
    };
    return presenter_(question) == MessageBoxAnswer::Yes;
}

void MainWindow::ShowNameParts(const std::string& path) {
    const platform::PathStyle style = platform::NativePathStyle();
    ui_->nameEdit->setText(PathText(documents::GetBaseName(path, style)));
    ui_->extensionEdit->setText(PathText(documents::GetExtension(path, style)));
}

void MainWindow::ShowWords(const wording::OutcomeWords& words, const QString& document) {
    if (words.refusal) {
        ShowWarning(Translate(*words.refusal), Translate(wording::Text::RefusalTitle));
        return;
    }
    // Why the copy was not made or the document not deleted stands beside the last text, so
    // that the user can act on it.
    for (const std::string& status :
         wording::StatusLines(words, &language::Translate, document.toStdString())) {
        SetStatus(FromUtf8(status));
    }
}

std::string MainWindow::Password() const {
    return platform::Utf8ToGb18030(ui_->passwordEdit->text().toStdString()).value_or(std::string());
}

void MainWindow::SetPassword(const std::string& bytes) {
    const QString password = PasswordFromGb18030(bytes);
    typingLimit_->Follow(password);
    ui_->passwordEdit->setText(password);
}

void MainWindow::OnRandomPasswordClicked() {
    if (!passwordControls_.MayDrawRandom()) {
        return;
    }
    // The system source does not fail on a working system; if it ever does, the box keeps
    // its password rather than receiving a weak one.
    const std::optional<std::string> password =
        Strong() ? password::MakeStrongRandomPassword() : password::MakeRandomPassword();
    if (password) {
        SetPassword(*password);
        KeepChosenPassword();
    }
}

void MainWindow::OnShowPasswordClicked() {
    if (password::ToggleMask(passwordControls_)) {
        RenderPasswordControls();
    }
}

void MainWindow::OnOwnPasswordClicked() {
    switch (password::ToggleEntry(passwordControls_, ui_->passwordEdit->text().isEmpty())) {
        case password::EntryStep::Started:
            passwordBeforeEntry_ = Password();
            SetPassword({});
            break;
        case password::EntryStep::RefusedEmpty:
            ShowWarning(Translate(wording::Text::EmptyPassword),
                        Translate(wording::Text::EmptyPasswordTitle));
            return;
        case password::EntryStep::Ended:
            RenderPasswordControls();
            KeepChosenPassword();
            return;
        case password::EntryStep::NotAllowed:
            return;
    }
    RenderPasswordControls();
}

void MainWindow::OnLockClicked() {
    if (password::ToggleLock(passwordControls_)) {
        RenderPasswordControls();
    }
}

void MainWindow::RenderPasswordControls() {
    const password::PasswordControls& state = passwordControls_;
    ui_->passwordEdit->setEchoMode(state.masked ? QLineEdit::Password : QLineEdit::Normal);
    QPalette palette;
    if (state.entering) {
        palette.setColor(QPalette::Text, kEntryTextColour);
    }
    // A palette that sets nothing hands the box back to the theme's.
    ui_->passwordEdit->setPalette(palette);
    ui_->passwordCoverLabel->setVisible(!state.entering);
    ui_->ownPasswordHintLabel->setVisible(state.entering);

    ui_->randomPasswordButton->setEnabled(state.MayDrawRandom());
    ui_->showPasswordButton->setEnabled(state.MayToggleMask());
    ui_->ownPasswordButton->setEnabled(state.MayToggleEntry());
    ui_->lockButton->setEnabled(state.MayToggleLock());
    ui_->showPasswordButton->setText(
        Translate(state.masked ? wording::Text::ShowPassword : wording::Text::HidePassword));
    ui_->ownPasswordButton->setText(
        Translate(state.entering ? wording::Text::SaveOwnPassword : wording::Text::OwnPassword));
    ui_->lockButton->setText(Translate(state.locked ? wording::Text::Unlock : wording::Text::Lock));
    RenderStrongChoice();
}

void MainWindow::ShowWarning(const QString& text, const QString& title) {
    presenter_(
        {.text = text, .title = title, .icon = MessageBoxRequest::Icon::Warning, .owner = this});
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Styles draw the focus only once Tab has moved it, and showing a window forgets that; the
    // window shows where the keyboard is from the start, whichever way the focus got there.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

bool MainWindow::AsksToCancelFlow() {
    const MessageBoxRequest question{
        .text = Translate(wording::Text::CloseDuringFlowQuestion),
        .title = Translate(wording::Text::CloseDuringFlowTitle),
        .icon = MessageBoxRequest::Icon::Question,
        .buttons = MessageBoxRequest::Buttons::YesNo,
        .owner = this,
    };
    return presenter_(question) == MessageBoxAnswer::Yes;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A flow is never abandoned with its copy half-written: the window closes once it has
    // ended, or, when the user cancels it, once it has stopped and dropped its copy.
    if (flowRunner_->IsRunning()) {
        const bool cancel = endRequested_ || AsksToCancelFlow();
        // The flow may have ended while the user was asked; the window then closes at once.
        if (flowRunner_->IsRunning()) {
            if (cancel) {
                flowRunner_->Cancel();
            }
            closeRequested_ = true;
            event->ignore();
            return;
        }
    }
    DropDocumentsToRun();
    // Closing cannot be refused; the password is saved while the controls still exist. A
    // failure was told when the password was chosen; the next start restores what the file
    // held.
    if (!passwordSaved_) {
        SavePasswordNow();
        passwordSaved_ = true;
    }
    event->accept();
    emit closed();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->statusLabel && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !copyFolder_.isEmpty()) {
        openFolder_(QUrl::fromLocalFile(copyFolder_));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    dropZone_.DragEnter(*event);
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    dropZone_.DragMove(*event);
}

void MainWindow::dropEvent(QDropEvent* event) {
    if (dropZone_.Takes(*event) && RefusedWhileEnteringPassword()) {
        WindowDropZone::Refuse(*event);
        return;
    }
    dropZone_.Drop(*event);
}

}  // namespace ruvo::app
