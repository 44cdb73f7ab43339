/*
 * Maps the statuses of reading a saved password, and the outcomes of keeping one, to the Text
 * shown for each, through two constant tables keyed by enumeration value. A row whose text is
 * empty means nothing is shown, so callers get an empty optional for Found, Saved and AlreadyHeld.
 * Build-time checks tie each table to its enumeration and tie the settings-file size limit to the
 * row that states it.
 */
#include "ruvo/wording/saved_password_words.h"

#include "ruvo/platform/settings_file.h"
#include "ruvo/table_row.h"

namespace ruvo::wording {
namespace {

using Status = password::SavedPasswordStatus;

struct StatusWords {
    Status status;
    std::optional<Text> text;
};

constexpr StatusWords kStatusWords[] = {
    {Status::Found, {}},
    {Status::Missing, Text::SavedPasswordMissing},
    {Status::Unreadable, Text::SettingsUnreadable},
    {Status::IsFolder, Text::SettingsIsFolder},
    {Status::IsFifo, Text::SettingsIsFifo},
    {Status::IsDevice, Text::SettingsIsDevice},
    {Status::NotRegular, Text::SettingsNotRegular},
    {Status::TooLarge, Text::SettingsTooLarge},
    {Status::Corrupt, Text::SettingsCorrupt},
    {Status::NoValue, Text::SavedPasswordEmpty},
    {Status::FileNotOwned, Text::SettingsFileNotOwned},
    {Status::FileWritableByOthers, Text::SettingsFileWritableByOthers},
    {Status::FolderNotOwned, Text::SettingsFolderNotOwned},
    {Status::FolderWritableByOthers, Text::SettingsFolderWritableByOthers},
};

// The build stops if HasRowPerValue rejects kStatusWords as keyed by its status field.
static_assert(HasRowPerValue(kStatusWords, &StatusWords::status));

struct KeepWords {
    password::KeepOutcome outcome;
    std::optional<Text> text;
};

constexpr KeepWords kKeepWords[] = {
    {password::KeepOutcome::Saved, {}},
    {password::KeepOutcome::AlreadyHeld, {}},
    {password::KeepOutcome::Failed, Text::PasswordNotSaved},
    {password::KeepOutcome::Overtaken, Text::PasswordSavedByOtherWindow},
};

static_assert(HasRowPerValue(kKeepWords, &KeepWords::outcome));

// The text of a settings file too large to read names the limit.
static_assert(platform::kSettingsFileSizeLimit == 64 * 1024);

}  // namespace

// Gives an empty optional for Status::Found, and the row's Text for every other status listed in
// kStatusWords.
std::optional<Text> SavedPasswordWords(Status status) {
    return RowOf(kStatusWords, status).text;
}

std::optional<Text> NotKeptWords(password::KeepOutcome outcome) {
    return RowOf(kKeepWords, outcome).text;
}

}  // namespace ruvo::wording
