/*
 * Builds manual page sections as roff source from a program's command table. manualSection picks a
 * builder by name; the builders write the macros themselves and pass the table's words through
 * roffSynopsis, roffText or escaped. Text must go through exactly one of these, since a second
 * pass would escape the backslashes added by the first.
 */
#include "widgets/command_line/manual_page.h"

#include "widgets/command_line/help_text.h"

namespace {

// The characters between the words of a synopsis.
bool separates(char c) {
    return c == ' ' || c == '[' || c == ']' || c == '|';
}

// A single pass over the input, so added backslashes are not escaped again: a\b-c becomes a\eb\-c.
std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    return out;
}

// One tagged paragraph: the tag (a synopsis) and its text.
std::string taggedParagraph(std::string_view tag, std::string_view text) {
    return ".TP\n" + roffSynopsis(tag) + "\n" + roffText(text) + "\n";
}

std::string synopsis(const Program& program) {
    std::string out = ".SH SYNOPSIS\n";
    const std::string name = escaped(program.name);
    for (const Command& command : program.commands) {
        std::string words(command.arguments);
        words += words.empty() ? "" : " ";
        // Both words begin with a capital, so roffSynopsis sets them in italics like placeholders.
        // A command without arguments shows this group alone.
        words += "[COMMON OPTIONS]";
        out += ".SY " + name + "\n.B " + escaped(command.name) + "\n" + roffSynopsis(words) +
               "\n.YS\n";
    }
    out += ".SY " + name + "\n.B \\-\\-version\n.YS\n";
    return out;
}

std::string commands(const Program& program) {
    std::string out = ".SH COMMANDS\n";
    for (const Command& command : program.commands) {
        // The full stop is added here, so summaries in the table go without one; descriptions are
        // printed as they stand.
        out += ".TP\n.B " + escaped(command.name) + "\n" + roffText(command.summary) + ".\n";
        if (!command.description.empty()) {
            out += ".IP\n" + roffText(command.description) + "\n";
        }
        if (!command.options.empty()) {
            // .RS and .RE indent the command's own options beneath it and must stay paired.
            out += ".RS\n";
            for (const CommandOption& option : command.options) {
                out += taggedParagraph(optionLabel(option), option.help);
            }
            out += ".RE\n";
        }
    }
    return out;
}

std::string commonOptions(const Program& program) {
    std::string out = ".SH COMMON OPTIONS\n";
    for (const CommandOption& option : commonOptionsOf(program, nullptr)) {
        std::string text(option.help);
        // The commands this option is not for, when there are any.
        std::string without;
        // An option counts as taken when its name is in the command's own list, so this follows
        // the same rules as the help. For a command with just takesNow, --snapshot and --sample
        // get "not for" and --now does not.
        for (const Command& command : program.commands) {
            bool takes = false;
            for (const CommandOption& taken : commonOptionsOf(program, &command)) {
                takes = takes || taken.option == option.option;
            }
            if (!takes) {
                without += (without.empty() ? "" : ", ") + std::string(command.name);
            }
        }
        // The entry is recognised by its exact spelling in the option table; changing it there
        // alone would bring back the short help text here.
        if (option.option == "-h, --help") {
            text = "show the command's help (with no command, the program's) and run nothing";
        }
        if (!without.empty()) {
            text += "; not for " + without;
        }
        out += taggedParagraph(optionLabel(option), text);
    }
    return out;
}

} // namespace

std::string roffText(std::string_view text) {
    std::string out = escaped(text);
    // \& has no width but keeps the dot or quote from being first on the line. A leading hyphen
    // needs no guard, as it already starts with a backslash.
    if (out.starts_with('.') || out.starts_with('\'')) {
        out.insert(0, "\\&");
    }
    return out;
}

// Copies separators as they are and wraps each run between them in a font change that ends with
// \fR, so no font leaks into the next word. "--kind K" becomes \fB\-\-kind\fR \fIK\fR.
std::string roffSynopsis(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (separates(text[i])) {
            out += text[i];
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !separates(text[end])) {
            ++end;
        }
        const std::string_view word = text.substr(i, end - i);
        // A word made of dots alone, as after "[DAY]", is a repetition mark and keeps the roman
        // font.
        if (word.find_first_not_of('.') == std::string_view::npos) {
            out += word;
        } else {
            // The first letter decides for the whole word, so FILE.png is italic throughout. The
            // word cannot be empty here, because text[i] was not a separator.
            const bool placeholder = word[0] >= 'A' && word[0] <= 'Z';
            out += (placeholder ? "\\fI" : "\\fB") + escaped(word) + "\\fR";
        }
        i = end;
    }
    if (out.starts_with('.') || out.starts_with('\'')) {
        out.insert(0, "\\&");
    }
    return out;
}

// These names are repeated in manualSectionNames, so a new section has to be added in both places.
std::optional<std::string> manualSection(const Program& program, std::string_view name) {
    if (name == "synopsis") {
        return synopsis(program);
    }
    if (name == "commands") {
        return commands(program);
    }
    if (name == "common-options") {
        return commonOptions(program);
    }
    return std::nullopt;
}
