// Writes the names the Windows installer gives its Start-menu shortcut and Explorer's entries, and
// what the installer and uninstaller ask, in Chinese from the wording table and in English from
// the English catalogue, as NSIS defines:
//   installer_words_generator <catalogue.ts> <output.nsh>
// It runs on the build machine while the installer is made, so it is plain C++ without Qt.
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "ruvo/wording/text.h"

namespace {

using ruvo::wording::Text;

struct Entry {
    Text text;
    std::string_view define;
    bool file_name;  // The words name a file (the shortcut), so they follow file-name rules.
};

constexpr std::array kEntries = {
    Entry{Text::StartMenuEntry, "RUVO_START_MENU_ENTRY", true},
    Entry{Text::ExplorerEncrypt, "RUVO_EXPLORER_ENCRYPT", false},
    Entry{Text::ExplorerDecrypt, "RUVO_EXPLORER_DECRYPT", false},
    Entry{Text::InstallerRuvoRunning, "RUVO_INSTALLER_RUNNING", false},
    Entry{Text::InstallerKeepSettings, "RUVO_INSTALLER_KEEP_SETTINGS", false},
    Entry{Text::InstallerAllUsersNeedAdmin, "RUVO_INSTALLER_ALL_USERS_NEED_ADMIN", false},
};

// The characters Windows refuses in a file name; each is written as its full-width form
// (U+FF01..U+FF5E stand for U+0021..U+007E), which reads the same in a Chinese name.
constexpr std::string_view kForbiddenInFileNames = "\\/:*?\"<>|";
constexpr unsigned kFullWidthOffset = 0xFEE0;

std::string FullWidth(char c) {
    const unsigned code = static_cast<unsigned char>(c) + kFullWidthOffset;
    // Three UTF-8 bytes: every full-width form lies in U+0800..U+FFFF.
    return {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
            static_cast<char>(0x80 | (code & 0x3F))};
}

std::string AsFileName(std::string_view words) {
    std::string name;
    for (const char c : words) {
        name += kForbiddenInFileNames.find(c) == std::string_view::npos ? std::string(1, c)
                                                                        : FullWidth(c);
    }
    return name;
}

// Inside an NSIS string in double quotes, '$' starts a variable and '"' ends the string.
std::string NsisQuoted(std::string_view words) {
    std::string quoted = "\"";
    for (const char c : words) {
        if (c == '$') {
            quoted += "$$";
        } else if (c == '"') {
            quoted += "$\\\"";
        } else if (c == '\n') {
            quoted += "$\\r$\\n";
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string XmlText(std::string_view escaped) {
    constexpr std::array<std::pair<std::string_view, char>, 5> kEntities = {{
        {"&amp;", '&'},
        {"&lt;", '<'},
        {"&gt;", '>'},
        {"&quot;", '"'},
        {"&apos;", '\''},
    }};
    std::string text;
    for (std::size_t at = 0; at < escaped.size(); ++at) {
        bool replaced = false;
        for (const auto& [entity, character] : kEntities) {
            if (escaped.substr(at, entity.size()) == entity) {
                text += character;
                at += entity.size() - 1;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            text += escaped[at];
        }
    }
    return text;
}

std::optional<std::string_view> Between(std::string_view text, std::size_t from,
                                        std::string_view open, std::string_view close,
                                        std::size_t* end) {
    const std::size_t start = text.find(open, from);
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t stop = text.find(close, start + open.size());
    if (stop == std::string_view::npos) {
        return std::nullopt;
    }
    *end = stop + close.size();
    return text.substr(start + open.size(), stop - start - open.size());
}

// The catalogue's finished translation of a source text: the <translation> of the <message>
// whose <source> it is. One marked unfinished or obsolete (a type attribute) counts as none.
std::optional<std::string> Translation(std::string_view catalogue, std::string_view source) {
    constexpr std::string_view kMessageEnd = "</message>";
    constexpr std::string_view kTranslationTag = "<translation";
    std::size_t at = 0;
    std::size_t end = 0;
    while (const auto found = Between(catalogue, at, "<source>", "</source>", &end)) {
        at = end;
        if (XmlText(*found) != source) {
            continue;
        }
        const std::string_view message =
            catalogue.substr(end, catalogue.find(kMessageEnd, end) - end);
        const std::size_t tag = message.find(kTranslationTag);
        const std::size_t tag_end = message.find('>', tag);
        if (tag == std::string_view::npos || tag_end == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view attributes =
            message.substr(tag + kTranslationTag.size(), tag_end - tag - kTranslationTag.size());
        const std::size_t text_end = message.find("</translation>", tag_end);
        if (!attributes.empty() || text_end == std::string_view::npos || text_end == tag_end + 1) {
            return std::nullopt;
        }
        return XmlText(message.substr(tag_end + 1, text_end - tag_end - 1));
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: installer_words_generator <catalogue.ts> <output.nsh>\n";
        return 2;
    }
    std::ifstream catalogue_file(argv[1], std::ios::binary);
    std::stringstream catalogue;
    catalogue << catalogue_file.rdbuf();
    if (!catalogue_file) {
        std::cerr << argv[1] << ": cannot read the catalogue\n";
        return 1;
    }

    std::ostringstream nsh;
    nsh << "; Written at build time from the wording table and the English catalogue.\n";
    for (const Entry& entry : kEntries) {
        const std::string_view chinese = ruvo::wording::Source(entry.text);
        const std::optional<std::string> english = Translation(catalogue.str(), chinese);
        // An installer with a missing English name would make an entry without a caption.
        if (!english) {
            std::cerr << argv[1] << ": no English for \"" << chinese << "\"\n";
            return 1;
        }
        const auto shown = [&](std::string_view words) {
            return entry.file_name ? AsFileName(words) : std::string(words);
        };
        nsh << "!define " << entry.define << "_ZH " << NsisQuoted(shown(chinese)) << "\n"
            << "!define " << entry.define << "_EN " << NsisQuoted(shown(*english)) << "\n";
    }

    std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
    output << nsh.str();
    output.close();
    if (!output) {
        std::cerr << argv[2] << ": cannot write\n";
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
