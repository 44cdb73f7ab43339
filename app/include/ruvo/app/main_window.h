#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ruvo/app/flow_runner.h"
#include "ruvo/app/message_box.h"
#include "ruvo/app/window_drop_zone.h"
#include "ruvo/password/password_controls.h"
#include "ruvo/password/password_store.h"
#include "ruvo/wording/outcome_words.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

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
    // header click), the password of the last run restored.
    void OnMainWindowCreated();

    // Replaces the status line's text and draws it at once.
    void SetStatus(const QString& text);

    // A click on a page header: retitles the window, resets the status line and, for the
    // encryption and decryption pages, arms that page's drop target and disarms the other.
    void OnFunctionTabClicked(int index);

    // The password box's text as GB18030 bytes, its real characters also while masked.
    [[nodiscard]] std::string Password() const;
    void SetPassword(const std::string& bytes);

    // The document flows the two drop targets run; tests put flows of their own in place.
    void SetDropFlows(FlowRunner::Flow encrypt, FlowRunner::Flow decrypt);

    // The path of the user's file a drop's copy would replace, if any; the user is asked
    // before such a drop goes on. Tests put probes of their own in place.
    using CopyProbe = std::function<std::optional<std::string>(const std::string& path)>;
    void SetCopyProbes(CopyProbe encrypt, CopyProbe decrypt);

signals:
    // After the password has been saved on closing.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void UseWindowFonts();
    void SetUpPictures();
    void SetUpPasswordBox();
    void ConnectHandlers();
    // Says why the saved password was passed over or why nothing will be saved, if either.
    void WarnAboutSettingsPlace(password::SavedPasswordStatus status);

    void RunDropFlow(documents::Operation operation, const FlowRunner::Flow& flow,
                     const CopyProbe& copyToReplace, const QCheckBox& deleteOption,
                     const std::vector<std::string>& paths);
    void RefuseSeveralDocuments(documents::Operation operation,
                                const std::vector<std::string>& paths);
    void OnFlowFinished(const documents::DocumentOutcome& outcome);
    // Disables the controls and drops while a flow runs.
    void SetBusy(bool busy);
    [[nodiscard]] bool MayReplace(const std::string& copyPath);
    // The path's base name and extension in the name boxes.
    void ShowNameParts(const std::string& path);
    void ShowWords(const wording::OutcomeWords& words);

    void OnRandomPasswordClicked();
    void OnShowPasswordClicked();
    void OnOwnPasswordClicked();
    void OnLockClicked();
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
    FlowRunner::Flow encryptFlow_;
    FlowRunner::Flow decryptFlow_;
    CopyProbe encryptedCopyToReplace_ = &documents::EncryptedCopyToReplace;
    CopyProbe decryptedCopyToReplace_ = &documents::DecryptedCopyToReplace;
    bool passwordSaved_ = false;
    bool closeRequested_ = false;  // during a flow; carried out when it ends
};

}  // namespace ruvo::app
