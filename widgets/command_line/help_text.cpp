/*
 * Breaks help texts into lines and decides which common options a command's help lists. wrapText
 * gets its words from wordsOf, measures them with columns and keeps a running column as it appends
 * them. commonOptionsOf turns a command's bit mask into option entries, which optionLabel can
 * write out with their values.
 */
#include "widgets/command_line/help_text.h"

namespace {

// Columns a text takes: its code points (the help texts hold no wide characters).
std::size_t columns(std::string_view text) {
    std::size_t n = 0;
    for (char c : text) {
        // UTF-8 continuation bytes have the top bits 10 and are skipped, so a two-byte letter such
        // as é counts as one column.
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

// The words of `text`: runs between spaces, a bracketed group taken whole.
std::vector<std::string_view> wordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t start = std::string_view::npos;
    int depth = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // The pass at i == size reads as a space, so a word that ends with the text is pushed as
        // well.
        const char c = i < text.size() ? text[i] : ' ';
        const bool space = c == ' ' || c == '\n';
        if (space && depth <= 0) {
            if (start != std::string_view::npos) {
                words.push_back(text.substr(start, i - start));
                start = std::string_view::npos;
            }
            // A stray closing bracket leaves the depth at -1. Without this reset the next group
            // would open at 0 and be split at its spaces.
            depth = 0;
            continue;
        }
        if (start == std::string_view::npos) {
            start = i;
        }
        depth += c == '[' ? 1 : c == ']' ? -1 : 0;
    }
    return words;
}

constexpr CommandOption nowOption{"--now", "INSTANT",
                                  "the moment of the request, RFC 3339, such as "
                                  "2026-12-31T09:30:00Z (default: the clock)"};
constexpr CommandOption snapshotOption{"--snapshot", "FILE",
                                       "read the snapshot from FILE instead of the container"};
constexpr CommandOption sampleOption{"--sample", "",
                                     "use the sample snapshot instead of the container"};
constexpr CommandOption extensionOption{"--extension", "PATH",
                                        "the widget extension to ask (default: the bundle's "
                                        "PlugIns, or the build tree)"};
constexpr CommandOption helpOption{"-h, --help", "", "show this help and run nothing"};

} // namespace

std::string wrapText(std::string_view text, std::size_t column, std::size_t indent,
                     std::size_t width) {
    std::string out;
    bool lineHasWord = false;
    for (std::string_view word : wordsOf(text)) {
        const std::size_t size = columns(word);
        // The 1 is the space before the word. At column 70 with width 80, a word of 9 fits exactly
        // and one of 10 moves to the next line. The first word on a line skips this test, so an
        // overlong word causes no empty line.
        if (lineHasWord && column + 1 + size > width) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
            lineHasWord = false;
        }
        if (lineHasWord) {
            out += ' ';
            ++column;
        }
        out += word;
        column += size;
        lineHasWord = true;
    }
    return out;
}

std::string optionLabel(const CommandOption& option) {
    std::string label(option.option);
    if (!option.value.empty()) {
        label += ' ';
        label += option.value;
    }
    return label;
}

std::vector<CommandOption> commonOptionsOf(const Program& program, const Command* command) {
    // A null command selects the whole mask.
    const unsigned common = command ? command->common : takesEveryCommonOption;
    std::vector<CommandOption> options;
    if (common & takesNow) {
        options.push_back(nowOption);
    }
    if (common & takesSource) {
        options.push_back(snapshotOption);
        options.push_back(sampleOption);
    }
    // This depends on the program, not the mask, so a command that takes no common option still
    // lists --extension and --help.
    if (program.takesExtension) {
        options.push_back(extensionOption);
    }
    options.push_back(helpOption);
    return options;
}
