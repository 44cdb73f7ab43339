#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ruvo/app/document_chooser.h"
#include "ruvo/app/flow_runner.h"
#include "ruvo/app/message_box.h"
#include "ruvo/app/window_drop_zone.h"
#include "ruvo/password/password_controls.h"
#include "ruvo/password/password_keeper.h"
#include "ruvo/password/password_store.h"
#include "ruvo/password/secret_keeper.h"
#include "ruvo/platform/secret_store.h"
#include "ruvo/wording/outcome_words.h"

class QCheckBox;
class QLockFile;
class QLabel;
class QLineEdit;
class QPushButton;
class QShortcut;
class QUrl;

namespace Ui {
class MainWindow;
}

namespace ruvo::app {

class DropTarget;
class FunctionTabWidget;
class TypingLimit;

// The one window of the program: the function tabs, the name box, the status line, the two
// drop targets and the password controls of the settings page. Built hidden; the start-up
// handler runs before it is first shown.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(MessagePresenter presenter = ShowMessageBox, QWidget* parent = nullptr);
    ~MainWindow() override;

    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Start-up while still hidden: the welcome notice, the first page selected from code (no
    // header click), the password of the last run restored and kept, and what the user should
    // know of the settings file and of another window that shares it.
    void OnMainWindowCreated();

    // Ends the run as a logout, a shutdown or a signal asks: the password is saved, no question
    // waits for an answer (each gets its Esc answer), a running flow is cancelled and its copy
    // dropped, and the window closes as soon as it has stopped. Documents not yet started are
    // left alone.
    void EndRun();
    // Whether EndRun was asked: the window is then never shown again.
    [[nodiscard]] bool Ending() const { return endRequested_; }
    // Saves the password in use where the settings file allows it, saying nothing: what a
    // session that is about to end asks for. During own-password entry that is the password
    // from before it began.
    void SavePasswordNow();

    // Replaces the status line's text and draws it at once.
    void SetStatus(const QString& text);

    // A click on a page header: retitles the window, resets the status line and, for the
    // encryption and decryption pages, arms that page's drop target and disarms the other.
    void OnFunctionTabClicked(int index);

    // The password box's text as GB18030 bytes, its real characters also while masked.
    [[nodiscard]] std::string Password() const;
    void SetPassword(const std::string& bytes);

    // Chooses the operation's page as a click on its header does, then runs the documents one
    // after another, each as a drop of it alone: each outcome stays shown for a moment before
    // the next document starts, and the window takes no other drop or click meanwhile.
    // Closing the window leaves the documents not yet started alone. Documents given while
    // others run, or while a dialog is open, wait for them and then run on their own page;
    // those of the program's own command line go before any a later start handed over while
    // the window was starting.
    enum class Turn { AfterOthers, BeforeOthers };
    void RunDocuments(documents::Operation operation, const std::vector<std::string>& paths,
                      Turn turn = Turn::AfterOthers);

    // The document flows the two drop targets run; tests put flows of their own in place.
    void SetDropFlows(FlowRunner::Flow encrypt, FlowRunner::Flow decrypt);

    // The path of the user's file a drop's copy would replace, if any; the user is asked
    // before such a drop goes on. Tests put probes of their own in place.
    using CopyProbe = std::function<std::optional<std::string>(const std::string& path)>;
    void SetCopyProbes(CopyProbe encrypt, CopyProbe decrypt);

    // The chooser a drop area opens on Enter, Space or Ctrl+O; tests put one of their own in
    // place.
    void SetDocumentChooser(DocumentChooser chooser);
    // Opens a folder in the desktop's file manager; tests put one of their own in place.
    using FolderOpener = std::function<void(const QUrl& folder)>;
    void SetFolderOpener(FolderOpener opener);

signals:
    // After the password has been saved on closing.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void UseWindowFonts();
    void SetUpPictures();
    void SetUpPasswordBox();
    void ConnectHandlers();
    // What a screen reader says of the controls whose captions do not say it all.
    void SetUpAccessibleTexts();
    // Says why the saved password was passed over or not restored, or why the password in use
    // will not be saved, if any of these: one warning at most.
    void WarnAboutSettings(const password::SavedPassword& saved,
                           const std::optional<password::KeepResult>& startKeep);
    // Says so when another window of this user's runs; this one holds the sign for later ones.
    void WarnAboutOtherWindow();
    // The settings file's path, as the user reads it, after a warning's text.
    [[nodiscard]] QString WithSettingsPath(wording::Text why) const;

    void RunDropFlow(documents::Operation operation, const FlowRunner::Flow& flow,
                     const CopyProbe& copyToReplace, const QCheckBox& deleteOption,
                     const std::vector<std::string>& paths);
    // The chosen document goes where a drop of it would go. The chooser's title is the text.
    void OpenChosenDocument(wording::Text title);
    // True, after telling the user, while an own password is being typed: no document is
    // taken then.
    [[nodiscard]] bool RefusedWhileEnteringPassword();
    // True, after telling the user, when there is no password to encrypt with: nothing is
    // written, the documents still to come are dropped, and the settings page is shown.
    [[nodiscard]] bool RefusedForEmptyPassword(documents::Operation operation,
                                               const std::string& password);
    // The same for a strong encryption with the default password, which anyone can look up,
    // or with a password the strong format cannot key with.
    [[nodiscard]] bool RefusedForStrongEncryption(documents::Operation operation,
                                                  const std::string& password);
    // Says why no document is encrypted, drops the documents still to come and shows the
    // settings page, where the password is chosen.
    void RefuseEncryption(wording::Text why);
    // Whether strong encryption is chosen on the settings page.
    [[nodiscard]] bool Strong() const;
    // The default password as the settings file names it, or the built-in one.
    [[nodiscard]] std::string DefaultPassword() const;
    void RefuseSeveralDocuments(documents::Operation operation,
                                const std::vector<std::string>& paths);
    void OnFlowFinished(const documents::DocumentOutcome& outcome);
    // Hands the next of RunDocuments' documents to its page's drop target.
    void RunNextDocument();
    // The command line's documents not yet started stay as they are.
    void DropDocumentsToRun();
    // Esc: the running flow stops, and so does the rest of a command line's documents.
    void CancelRun();
    // What the running flow is doing, with the percentage done.
    void ShowProgress(int percent);
    // After a copy was written: its full path in the status line's tooltip, and its folder a
    // click on the status line away.
    void OfferCopy(const std::string& copyPath);
    // Whether the user, closing the window during a flow, wants it cancelled.
    [[nodiscard]] bool AsksToCancelFlow();
    // Disables the controls and drops while a flow runs.
    void SetBusy(bool busy);
    [[nodiscard]] bool MayReplace(const std::string& copyPath);
    // The path's base name and extension in the name boxes.
    void ShowNameParts(const std::string& path);
    // The document's name, UTF-8, fills the place a status keeps for it.
    void ShowWords(const wording::OutcomeWords& words, const QString& document = {});

    void OnRandomPasswordClicked();
    void OnShowPasswordClicked();
    void OnOwnPasswordClicked();
    void OnLockClicked();
    // Saves the password in use, unless the settings file holds it or another window's.
    [[nodiscard]] password::KeepResult KeepPassword();
    // Keeps the password where the strong choice says: the settings file, or with strong
    // encryption the system's secret store. Whether it can be found again.
    [[nodiscard]] bool PasswordKept(const std::string& password);
    // With strong encryption: the password in the secret store, and nothing of it in the
    // settings file, which holds the default password's form instead.
    [[nodiscard]] password::SecretKeepResult KeepInSecretStore(const std::string& password);
    // The same, telling the user when another window's password there was left in its place.
    void KeepInSecretStoreTelling(const std::string& password);
    // The same for a password the user has just chosen, telling the user when it was not kept.
    void KeepChosenPassword();
    // The password in use: during own-password entry, the one from before it began.
    [[nodiscard]] std::string PasswordInUse() const;
    // At start with strong encryption on: the password the secret store keeps, if any.
    void RestoreKeptPassword();
    void OnStrongChoiceToggled(bool strong);
    // The settings page's line under the password box, shown while strong encryption is on and
    // no secret store keeps the password (the entry hint takes its place during entry), and
    // the random password button's description.
    void RenderStrongChoice();
    // Shows the password controls as their state says.
    void RenderPasswordControls();
    // UTF-8 texts.
    void ShowWarning(const QString& text, const QString& title);

    std::unique_ptr<Ui::MainWindow> ui_;
    MessagePresenter presenter_;
    WindowDropZone dropZone_;
    DropTarget* encryptionTarget_ = nullptr;
    DropTarget* decryptionTarget_ = nullptr;
    FlowRunner* flowRunner_ = nullptr;
    TypingLimit* typingLimit_ = nullptr;
    password::PasswordControls passwordControls_;
    password::PasswordKeeper keeper_;
    password::SecretKeeper secretKeeper_{keeper_.SettingsPath()};
    // The password in use when own-password entry began, while it goes on.
    std::string passwordBeforeEntry_;
    // Held while this window runs, so that another one started meanwhile can tell.
    std::unique_ptr<QLockFile> windowSign_;
    FlowRunner::Flow encryptFlow_;
    FlowRunner::Flow decryptFlow_;
    CopyProbe encryptedCopyToReplace_ = &documents::EncryptedCopyToReplace;
    CopyProbe decryptedCopyToReplace_ = &documents::DecryptedCopyToReplace;
    // The documents RunDocuments has still to run, each with its page's operation.
    struct DocumentToRun {
        documents::Operation operation;
        std::string path;
    };
    std::deque<DocumentToRun> documentsToRun_;
    QTimer nextDocument_;
    DocumentChooser chooseDocument_ = &ChooseDocument;
    FolderOpener openFolder_;
    QShortcut* cancelShortcut_ = nullptr;
    // The running flow's operation and the name of its document, and whether it is a strong
    // encryption, whose key derivation shows no progress while it runs.
    documents::Operation runningOperation_ = documents::Operation::Encryption;
    bool runningStrong_ = false;
    // What the secret store answered last, while strong encryption is on.
    std::optional<platform::SecretStatus> secretStatus_;
    QString runningDocument_;
    // The folder of the copy the status line reports; empty when it reports none.
    QString copyFolder_;
    bool passwordSaved_ = false;
    bool endRequested_ = false;
    // The running flow was to delete its document, but the password is not saved: it keeps it.
    bool deletionWithheld_ = false;
    bool closeRequested_ = false;  // during a flow; carried out when it ends
    // Where the keyboard was when a flow began; it goes back there when the flow ends.
    QPointer<QWidget> focusBeforeBusy_;
};

}  // namespace ruvo::app
